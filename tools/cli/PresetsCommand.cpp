/*
 * Registers the presets subcommand and, when run, scans the user preset folder where it is and
 * prints the factory and user presets, as text or, with --json, as JSON. The parsed flag lives in
 * a shared struct held by both the option binding and the run callback.
 */
#include "tools/cli/PresetsCommand.h"

#include "presets/PresetListing.h"
#include "presets/UserPresetFolder.h"
#include "tools/cli/ConsoleOutput.h"

#include <CLI/CLI.hpp>

namespace kv::cli
{
namespace
{
struct PresetsArguments
{
    bool json = false;
};

int listPresets (const PresetsArguments& args)
{
    // Listing only reads: the user folder is scanned where it is, never created.
    const auto userPresets = scanUserPresetFolder (userPresetFolderLocation());
    const auto listing = args.json ? describePresetsAsJson (userPresets) : describePresetsAsText (userPresets);
    printLine (listing.trimEnd());
    return 0;
}
} // namespace

ToolCommand addPresetsCommand (CLI::App& tool)
{
    auto args = std::make_shared<PresetsArguments>();
    auto* command = tool.add_subcommand ("presets", "list the factory and user presets with their indices");
    command->add_flag ("--json", args->json, "print JSON, with every value of every preset");
    return { command, [args] { return listPresets (*args); } };
}
} // namespace kv::cli
