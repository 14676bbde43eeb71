#include "PresetsCommand.h"

#include "presets/PresetListing.h"
#include "presets/UserPresetFolder.h"

#include <iostream>

int runPresetsCommand (const juce::StringArray& args)
{
    bool asJson = false;

    for (const auto& arg : args)
    {
        if (arg == "--json")
        {
            asJson = true;
            continue;
        }

        std::cerr << "presets: unknown argument \"" << arg.toStdString() << "\"\n"
                  << "usage: kestravo presets [--json]\n";
        return 1;
    }

    // Listing only reads: the user folder is scanned where it is, never created.
    const auto userPresets = kv::scanUserPresetFolder (kv::userPresetFolderLocation());
    const auto listing = asJson ? kv::describePresetsAsJson (userPresets) : kv::describePresetsAsText (userPresets);

    std::cout << listing.toStdString();
    if (! listing.endsWith ("\n"))
        std::cout << "\n";

    return 0;
}
