/*
 * Formats the tom readouts. Pan is a signed fraction, so -0.35 reads "L 35", and anything under
 * half a percent, such as 0.004, rounds to "C".
 */
#include "ui/TomReadouts.h"

#include <cmath>

namespace kv
{
namespace
{
constexpr double silentLevelReadout = -59.9;
}

juce::String formatTomLevelReadout (double decibels)
{
    if (decibels <= silentLevelReadout)
        return "-inf";
    return juce::String (juce::roundToInt (decibels)) + " dB";
}

juce::String formatTomPanReadout (double pan)
{
    const auto percent = juce::roundToInt (std::abs (pan) * 100.0);
    if (percent == 0)
        return "C";
    return juce::String (pan < 0.0 ? "L " : "R ") + juce::String (percent);
}
} // namespace kv
