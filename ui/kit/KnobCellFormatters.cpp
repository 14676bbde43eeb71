#include "ui/kit/KnobCellFormatters.h"

#include <algorithm>
#include <cmath>

namespace vellumark
{
namespace
{
constexpr double thousand = 1000.0;
constexpr double silenceDecibels = -60.0;

// Beyond this a double no longer holds every integer; nothing a knob shows comes near it.
constexpr double largestShownInteger = 1.0e15;

// Written out rather than left to the floating-point environment, which a host may have changed.
double roundHalfToEven (double value)
{
    const auto nearest = std::round (value);
    if (std::abs (value - std::trunc (value)) == 0.5)
        return 2.0 * std::round (value / 2.0);

    return nearest;
}

double shownRange (double value)
{
    if (std::isnan (value))
        return 0.0;

    return std::clamp (value, -largestShownInteger, largestShownInteger);
}

// Never "-0".
juce::String integerText (double value)
{
    return juce::String ((juce::int64) roundHalfToEven (shownRange (value)));
}

// The value in thousands with one decimal: the tenths are what gets rounded.
juce::String thousandsText (double value)
{
    return juce::String (roundHalfToEven (shownRange (value) / (thousand / 10.0)) / 10.0, 1);
}
} // namespace

juce::String formatTimeValue (double milliseconds)
{
    if (milliseconds >= thousand)
        return thousandsText (milliseconds) + " s";

    return integerText (milliseconds) + " ms";
}

juce::String formatFrequencyValue (double hertz)
{
    if (hertz >= thousand)
        return thousandsText (hertz) + "k";

    return integerText (hertz) + " Hz";
}

juce::String formatDecibelValue (double decibels)
{
    if (decibels <= silenceDecibels)
        return "-inf";

    return integerText (decibels) + " dB";
}

std::function<juce::String (double)> cellFormatterFor (KnobValueStyle style)
{
    switch (style)
    {
        case KnobValueStyle::Time: return formatTimeValue;
        case KnobValueStyle::Frequency: return formatFrequencyValue;
        case KnobValueStyle::Decibel: return formatDecibelValue;
        case KnobValueStyle::Plain:
        case KnobValueStyle::Percent:
        case KnobValueStyle::RangePercent:
        case KnobValueStyle::BipolarPercent: break;
    }

    return {};
}
} // namespace vellumark
