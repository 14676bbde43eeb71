#pragma once

#include "presets/KvPresetManager.h"

namespace kv
{
// Applies the preset a command line names, through `manager`, to its tree. The reference is tried
// as, in order: a preset index (digits only, 0 to getNumPresets() - 1), a preset name (letter case
// ignored; factory presets first, then user presets), a path to a preset file (relative paths
// resolve against `workingDirectory`). A file is applied the way an import is. The failure message
// says what was wrong; on failure nothing has changed.
juce::Result applyPresetReference (KvPresetManager& manager, const juce::String& reference,
                                   const juce::File& workingDirectory = juce::File::getCurrentWorkingDirectory());
} // namespace kv
