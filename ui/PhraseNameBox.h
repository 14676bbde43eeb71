#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <optional>

namespace kv
{
// The box beside LOCK and RANDOM that names the playing fill, or the phrase seed the fills come
// from, and flashes briefly when either button is pressed.

// The flash's opacity `elapsedMs` after the press: 0.35 at once, fading to nothing over half a
// second; nothing once the half second is over.
std::optional<float> phraseFlashAlpha (uint32_t elapsedMs) noexcept;

// The playing fill's archetype name while one plays (0..11), else "FILLS #" and the seed in four digits.
juce::String phraseNameText (int playingFill, int phraseSeed);

void paintPhraseNameBox (juce::Graphics& g, juce::Rectangle<int> box, int playingFill, int phraseSeed, std::optional<float> flashAlpha);
} // namespace kv
