#include "PresetsCommand.h"

#include "CliArgs.h"
#include "presets/PresetListing.h"
#include "presets/UserPresetFolder.h"

namespace kv::cli
{
int runPresetsCommand (const juce::StringArray& words)
{
    CliArgs args (words);
    const bool json = args.takeFlag ("--json");
    if (! args.positional().isEmpty() || ! args.ok())
    {
        printError ("kestravo presets: " + (args.ok() ? juce::String ("unexpected argument") : args.errorText()));
        printError ("usage: kestravo presets [--json]");
        return 2;
    }

    // Listing only reads: the user folder is scanned where it is, never created.
    const auto userPresets = scanUserPresetFolder (userPresetFolderLocation());
    const auto listing = json ? describePresetsAsJson (userPresets) : describePresetsAsText (userPresets);
    printLine (listing.trimEnd());
    return 0;
}
} // namespace kv::cli
