#pragma once

#include "ui/kit/KnobValueText.h"

#include <functional>

namespace vellumark
{
// The value texts a knob cell installs for its time, frequency and level knobs. They round to the
// nearest, halves to even (1250 ms reads 1.2 s, 2.5 dB reads 2 dB).

// Milliseconds: "720 ms" below a second, "1.5 s" from one second up.
juce::String formatTimeValue (double milliseconds);

// Hertz: "98 Hz" below a kilohertz, "3.5k" from one kilohertz up.
juce::String formatFrequencyValue (double hertz);

// Decibels: "-8 dB"; "-inf" at -60 dB and below.
juce::String formatDecibelValue (double decibels);

// The formatter a cell installs for a style; empty for the styles the knob formats itself.
std::function<juce::String (double)> cellFormatterFor (KnobValueStyle style);
} // namespace vellumark
