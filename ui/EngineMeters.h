#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

namespace kv
{
// The regions that show what the engine is doing rather than a parameter.

// Three bars (toms 1, 2, 3; each 0..1) of how much the other toms are being stirred, with the
// threshold line (`sympathy_thresh` in dB, -40..0; none when absent).
void paintSympathyMeter (juce::Graphics& g, juce::Rectangle<int> area, const std::array<float, 3>& meter, std::optional<float> thresholdDb);

// One flux axis: its amount (0..1) as a bar, bright when the axis is set by hand, and the last
// hit's deviation on it as a mark.
struct FluxBarState
{
    const char* label;
    float amount;
    bool manual;
    float lastDeviation;
};
void paintFluxBar (juce::Graphics& g, juce::Rectangle<int> area, const FluxBarState& bar);

// Dims the repeat-mode box while the host's transport is stopped: flux and repeat follow the
// song position, which a stopped host does not give.
void paintTransportWarning (juce::Graphics& g, juce::Rectangle<int> area);
} // namespace kv
