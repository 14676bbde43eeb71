#pragma once

#include <juce_core/juce_core.h>

// kestravo presets [--json]: lists the factory presets and the user's presets with their indices;
// with --json, every value of every preset as well. `args` holds the words after the command.
int runPresetsCommand (const juce::StringArray& args);
