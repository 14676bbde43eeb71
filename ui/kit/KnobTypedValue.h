#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vellumark
{
// Reads the number a text typed into a knob's text box begins with. Leading white space is skipped;
// then an optional sign, digits with an optional decimal point ("5", "-3", "+5", ".5", "2."), and an
// optional exponent ("1e3"); whatever follows is ignored ("200 Hz", "1.5s"). The decimal point is
// always ".", whatever the locale.
// Nothing when the text does not begin with a number ("abc", "", "Hz 200", "inf", "nan") or when
// the number is beyond what a double holds ("1e999"): the knob then keeps its value.
std::optional<double> parseTypedKnobValue (const juce::String& text);
} // namespace vellumark
