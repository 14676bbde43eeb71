#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace kv
{
// Reads text from outside (a state, a preset file, the command line) as a number: the whole
// trimmed text must be one decimal number (an optional sign, digits, a fraction, an exponent), and
// finite. Nothing otherwise, so "loud", "1.2.3", "nan" and "inf" never become values.
std::optional<double> parseFiniteNumber (const juce::String& text);
} // namespace kv
