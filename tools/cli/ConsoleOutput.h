#pragma once

#include <juce_core/juce_core.h>

namespace kv::cli
{
// Results go to standard output, complaints to standard error, one line each, so that a
// command's output can be piped while its warnings still reach the terminal.
void printLine (const juce::String& text);
void printError (const juce::String& text);
} // namespace kv::cli
