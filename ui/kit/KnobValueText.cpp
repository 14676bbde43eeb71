#include "ui/kit/KnobValueText.h"

#include <algorithm>
#include <cmath>

namespace vellumark
{
namespace
{
constexpr double integerSnap = 0.05;
constexpr double emptyRange = 1.0e-9;

// Beyond this a double no longer holds every integer; nothing a knob shows comes near it.
constexpr double largestShownInteger = 1.0e15;

// Rounded, halves away from zero; never "-0".
juce::String roundedInteger (double value)
{
    if (! std::isfinite (value))
        value = std::isnan (value) ? 0.0 : std::copysign (largestShownInteger, value);

    const auto rounded = std::round (std::clamp (value, -largestShownInteger, largestShownInteger));
    return juce::String ((juce::int64) rounded);
}

juce::String percentOfRange (double value, double minimum, double maximum)
{
    const auto span = maximum - minimum;
    if (! (span > emptyRange))
        return "0%";

    return roundedInteger ((value - minimum) / span * 100.0) + "%";
}

// Each side of zero is a percentage of its own end of the range, so an asymmetric range still
// reads -100% and +100% at its ends.
juce::String bipolarPercent (double value, double minimum, double maximum)
{
    double percent = 0.0;
    if (value >= 0.0 && maximum > emptyRange)
        percent = value / maximum * 100.0;
    else if (value < 0.0 && minimum < -emptyRange)
        percent = value / std::abs (minimum) * 100.0;

    const auto rounded = std::round (percent);
    return (rounded >= 1.0 ? "+" : "") + roundedInteger (rounded) + "%";
}
} // namespace

juce::String formatPlainKnobValue (double value)
{
    const auto nearestInteger = std::round (value);
    if (std::abs (value - nearestInteger) < integerSnap || ! std::isfinite (value))
        return roundedInteger (value);

    return juce::String (std::round (value * 10.0) / 10.0, 1);
}

juce::String formatKnobValue (double value, KnobValueStyle style, double minimum, double maximum)
{
    switch (style)
    {
        case KnobValueStyle::Percent: return roundedInteger (value) + " %";
        case KnobValueStyle::RangePercent: return percentOfRange (value, minimum, maximum);
        case KnobValueStyle::BipolarPercent: return bipolarPercent (value, minimum, maximum);
        case KnobValueStyle::Plain:
        case KnobValueStyle::Time:
        case KnobValueStyle::Decibel:
        case KnobValueStyle::Frequency: break;
    }

    return formatPlainKnobValue (value);
}
} // namespace vellumark
