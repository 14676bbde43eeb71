#pragma once

#include <juce_core/juce_core.h>

namespace kv::cli
{
// kestravo params [--json]
int runParamsCommand (const juce::StringArray& args);
} // namespace kv::cli
