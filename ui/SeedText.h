#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace kv
{
inline constexpr int maximumSeed = 9999;

// The seed a typed text asks for: digits only (leading zeros allowed), clamped to 9999. Anything
// else (empty, a sign, a space, a letter) asks for nothing and the field shows the seed again.
std::optional<int> parseSeedText (const juce::String& text);

// A seed as the field shows it: four digits, zero-padded (42 shows as 0042).
juce::String formatSeed (double seed);
} // namespace kv
