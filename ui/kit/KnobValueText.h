#pragma once

#include <juce_core/juce_core.h>

namespace vellumark
{
// What a knob shows inside its dial. Time, Decibel and Frequency read through the formatter their
// cell installs (KnobCellFormatters.h); the knob formats the others itself.
enum class KnobValueStyle : int
{
    Plain = 0,
    Time = 1,
    Percent = 2,
    Decibel = 3,
    Frequency = 4,
    RangePercent = 7,
    BipolarPercent = 8
};

// The text a knob shows for a value of its range [minimum, maximum]. Rounds to the nearest integer,
// halves away from zero. Styles without a text of the knob's own (Time, Decibel, Frequency without
// their cell's formatter) read as Plain.
juce::String formatKnobValue (double value, KnobValueStyle style, double minimum, double maximum);

// The value as an integer when it lies within 0.05 of one, else with one decimal; no unit. Also the
// text the knob's text box opens with.
juce::String formatPlainKnobValue (double value);
} // namespace vellumark
