#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace kv::cli
{
// Numbers given on the command line, read through the instrument's own reading of outside text
// so that "12abc", "nan" or "1e999" never slip through as values. Both throw UsageError naming
// `what` when the text is no such number or lies outside [lo, hi].
int readWholeNumber (const std::string& text, const juce::String& what, int lo, int hi);
double readNumber (const std::string& text, const juce::String& what, double lo, double hi);
} // namespace kv::cli
