#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace kv
{
// What the editor's background shows of the instrument's state, read once per paint.
struct EditorBackgroundState
{
    std::array<float, 3> tomFlash {}; // tom 1..3: 1 at a hit, fading to 0 over 200 ms
    int32_t soloMask = 0;
    std::array<double, 3> tomLevelDb {}; // tom 1..3
    std::array<double, 3> tomPan {};     // tom 1..3, -1 (left) .. 1 (right)
    juce::Rectangle<int> seedField;
};

// The parts of the editor drawn beneath its controls, in the order they are drawn. The panels with
// content of their own (waveform, meter, flux bars, keybed, phrase name) draw between these steps.
void paintPanelsAndTitles (juce::Graphics& g);
void paintTomLeds (juce::Graphics& g, const EditorBackgroundState& state);
void paintLogo (juce::Graphics& g);
void paintSoloRegions (juce::Graphics& g, const EditorBackgroundState& state);
void paintTomReadouts (juce::Graphics& g, const EditorBackgroundState& state);
void paintSeedLabel (juce::Graphics& g, const EditorBackgroundState& state);
} // namespace kv
