#pragma once

#include "presets/UserPresetFolder.h"

#include <vector>

namespace kv
{
// The preset library as a command line shows it: every factory preset, then the given user
// presets, each with its index in the one index space.

// One line per preset: index, name and, for a user preset, its file.
juce::String describePresetsAsText (const std::vector<UserPreset>& userPresets);

// A JSON array with one object per preset: "index", "name", "kind" ("factory" or "user"), for a
// user preset "file", and "values", an object of every value the preset sets keyed by parameter ID
// (null for a user file that cannot be read).
juce::String describePresetsAsJson (const std::vector<UserPreset>& userPresets);
} // namespace kv
