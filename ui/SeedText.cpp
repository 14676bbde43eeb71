#include "ui/SeedText.h"

#include <cmath>

namespace kv
{
std::optional<int> parseSeedText (const juce::String& text)
{
    if (text.isEmpty() || ! text.containsOnly ("0123456789"))
        return std::nullopt;

    // Accumulating with a ceiling keeps any number of digits from overflowing.
    int value = 0;
    for (auto c : text)
        value = std::min (value * 10 + (int) (c - '0'), maximumSeed + 1);
    return std::min (value, maximumSeed);
}

juce::String formatSeed (double seed)
{
    return juce::String (juce::jlimit (0, maximumSeed, (int) std::lround (seed))).paddedLeft ('0', 4);
}
} // namespace kv
