#pragma once

#include <juce_core/juce_core.h>

namespace kv
{
// The readouts over each tom's level and pan sliders.

// "-inf" at -59.9 dB and below, else whole decibels: "-12 dB", "3 dB".
juce::String formatTomLevelReadout (double decibels);

// "C" for the centre, else the side and the percentage: "L 35", "R 100".
juce::String formatTomPanReadout (double pan);
} // namespace kv
