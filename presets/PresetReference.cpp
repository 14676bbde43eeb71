/*
 * Resolves a command-line preset reference by trying it, in turn, as an index, as a name and as a
 * file path; the first kind that matches decides. Indexes and names are applied through
 * applyIndex, and files through importPreset. Every outcome comes back as a juce::Result whose
 * message names the reference.
 */
#include "presets/PresetReference.h"

namespace kv
{
namespace
{
// More digits than this cannot be an index of any library and would overflow when read.
constexpr int maxIndexDigits = 9;

juce::Result applyIndex (KvPresetManager& manager, int index)
{
    if (manager.applyPreset (index))
        return juce::Result::ok();

    return juce::Result::fail ("preset " + juce::String (index) + " (" + manager.getPresetName (index) + ") could not be read");
}
} // namespace

juce::Result applyPresetReference (KvPresetManager& manager, const juce::String& reference, const juce::File& workingDirectory)
{
    const auto text = reference.trim();
    if (text.isEmpty())
        return juce::Result::fail ("no preset given");

    if (text.containsOnly ("0123456789"))
    {
        const auto lastIndex = manager.getNumPresets() - 1;
        // Past nine digits the text is not parsed; it is given lastIndex + 1, so "12345678901"
        // fails the range check instead of overflowing.
        const auto index = text.length() > maxIndexDigits ? juce::int64 (lastIndex) + 1 : text.getLargeIntValue();
        // Digits only, so the index is never negative; with no presets lastIndex is -1 and every
        // index fails.
        if (index > lastIndex)
            return juce::Result::fail ("preset index " + text + " is out of range (0 to " + juce::String (lastIndex) + ")");

        return applyIndex (manager, (int) index);
    }

    // A preset whose name is all digits is never matched here, since such text was taken as an
    // index above.
    for (int index = 0; index < manager.getNumPresets(); ++index)
        if (manager.getPresetName (index).equalsIgnoreCase (text))
            return applyIndex (manager, index);

    const auto file = workingDirectory.getChildFile (text);
    if (file.existsAsFile())
    {
        if (manager.importPreset (file))
            return juce::Result::ok();

        return juce::Result::fail ("not a readable preset file: " + file.getFullPathName());
    }

    return juce::Result::fail ("no preset, preset index or preset file named \"" + text + "\"");
}
} // namespace kv
