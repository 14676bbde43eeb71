#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace kv
{
// A user preset: the name shown for it and its file in the user preset folder.
struct UserPreset
{
    juce::String name;
    juce::File file;
};

// "Kestravo/Presets" inside the user's application-data folder, whether or not it exists yet.
juce::File userPresetFolderLocation();

// The user preset folder, created with its parent when missing; an empty File when it cannot be.
juce::File getUserPresetFolder();

// The preset files directly inside `folder`, sorted by full path ignoring letter case, each named
// after its file name without the extension. Empty when the folder does not exist.
std::vector<UserPreset> scanUserPresetFolder (const juce::File& folder);

// The file a preset saved as `name` goes to: the name trimmed, every "/" and "\" replaced by "_",
// plus the preset extension, always directly inside `folder`. Nothing when the name is empty after
// trimming or is one no supported platform can store as a file name (reserved characters or device
// names, control characters, too long).
std::optional<juce::File> userPresetFileForName (const juce::String& name, const juce::File& folder);
} // namespace kv
