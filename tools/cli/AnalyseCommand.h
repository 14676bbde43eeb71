#pragma once

#include <juce_core/juce_core.h>

namespace kv::cli
{
// kestravo analyse FILE [--rate HZ] [--json]
int runAnalyseCommand (const juce::StringArray& args);
} // namespace kv::cli
