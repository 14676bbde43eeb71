/*
 * Locates and creates the user preset folder, lists its preset files, and turns a preset name into
 * the file it is saved to. A name is refused when it cannot be stored portably. A name is also
 * refused if the resulting file would not sit directly inside the folder.
 */
#include "presets/UserPresetFolder.h"

#include "presets/PresetFile.h"

#include <algorithm>

namespace kv
{
namespace
{
constexpr const char* companyFolderName = "Kestravo";
constexpr const char* presetFolderName = "Presets";

// Path separators in a name become this, so a name can never point into another folder.
constexpr juce::juce_wchar separatorReplacement = '_';

// Characters a file name cannot hold on Windows; refused everywhere so that presets stay portable.
constexpr const char* reservedFileNameCharacters = "<>:\"|?*";

// Device names Windows reserves whatever extension follows them.
const juce::StringArray reservedDeviceNames {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

// The limit counts UTF-8 bytes of the whole file name, extension included, so multi-byte letters
// shorten the allowed name.
constexpr size_t maxFileNameBytes = 255;
constexpr juce::juce_wchar firstPrintableCharacter = 0x20;
constexpr juce::juce_wchar deleteCharacter = 0x7f;

bool hasUnstorableCharacter (const juce::String& name)
{
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // This refuses control characters below 0x20, DEL and each of the reserved characters.
        if (c < firstPrintableCharacter || c == deleteCharacter || juce::String (reservedFileNameCharacters).containsChar (c))
            return true;
    }
    return false;
}

bool isReservedDeviceName (const juce::String& name)
{
    // Only the part before the first dot counts, trimmed at its end and compared ignoring case:
    // "con.backup" and "COM1 .x" are both refused.
    return reservedDeviceNames.contains (name.upToFirstOccurrenceOf (".", false, false).trimEnd(), true);
}
} // namespace

juce::File userPresetFolderLocation()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (companyFolderName)
        .getChildFile (presetFolderName);
}

juce::File getUserPresetFolder()
{
    const auto folder = userPresetFolderLocation();
    // createDirectory is tried only when the folder is not already a directory, and it makes
    // missing parents as well.
    if (folder.isDirectory() || folder.createDirectory().wasOk())
        return folder;
    return {};
}

std::vector<UserPreset> scanUserPresetFolder (const juce::File& folder)
{
    std::vector<UserPreset> presets;
    if (! folder.isDirectory())
        return presets;

    auto files = folder.findChildFiles (juce::File::findFiles, false, presetFileWildcard);
    // Sorting gives a fixed order whatever order findChildFiles returns, and with it fixed user
    // preset indexes.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });

    for (const auto& file : files)
        presets.push_back ({ file.getFileNameWithoutExtension(), file });

    return presets;
}

std::optional<juce::File> userPresetFileForName (const juce::String& name, const juce::File& folder)
{
    // Separators are replaced before any check, so "drums/kick" is saved as "drums_kick.kstrv" in
    // the folder itself.
    const auto cleaned = name.trim().replaceCharacter ('/', separatorReplacement).replaceCharacter ('\\', separatorReplacement);

    if (cleaned.isEmpty() || hasUnstorableCharacter (cleaned) || isReservedDeviceName (cleaned))
        return {};

    const auto fileName = cleaned + presetFileExtension;
    if (fileName.getNumBytesAsUTF8() > maxFileNameBytes)
        return {};

    const auto file = folder.getChildFile (fileName);
    // The resolved file must lie directly in `folder` under exactly the built name; any name
    // getChildFile reads as a path is refused.
    if (file.getParentDirectory() != folder || file.getFileName() != fileName)
        return {};

    return file;
}
} // namespace kv
