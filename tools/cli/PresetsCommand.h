#pragma once

#include <juce_core/juce_core.h>

namespace kv::cli
{
// kestravo presets [--json]: the factory presets and the user's presets with their indices; with
// --json, every value of every preset as well.
int runPresetsCommand (const juce::StringArray& args);
} // namespace kv::cli
