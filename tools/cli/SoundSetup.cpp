/*
 * Shared by the commands that build an instrument. addSoundOptions binds --state, --preset,
 * --sample and --set to a SoundArguments struct. applySoundArguments applies them to a fresh
 * processor in a fixed order and stops at the first failure, with a message prefixed by the
 * command's name.
 */
#include "tools/cli/SoundSetup.h"

#include "plugin/KestravoAudioProcessor.h"
#include "presets/PresetReference.h"
#include "tools/cli/ConsoleOutput.h"
#include "tools/cli/ParameterSetting.h"

#include <CLI/CLI.hpp>

namespace kv::cli
{
namespace
{
// A saved state is a few kilobytes, a few hundred with an embedded sample; nothing near this.
constexpr juce::int64 maxStateFileBytes = 64 * 1024 * 1024;

// Refuses a missing file, one over maxStateFileBytes or an empty one before restoreState is
// called; the size cap also keeps the cast to int in range.
bool restoreStateFile (KestravoAudioProcessor& processor, const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxStateFileBytes)
        return false;

    juce::MemoryBlock block;
    if (! file.loadFileAsData (block) || block.getSize() == 0)
        return false;

    return processor.restoreState (block.getData(), (int) block.getSize());
}
} // namespace

juce::File fileFromArgument (const std::string& path)
{
    // Relative paths resolve against the working folder; JUCE's getChildFile returns an absolute
    // path unchanged.
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
}

void addSoundOptions (CLI::App& command, SoundArguments& args)
{
    command.add_option ("--state", args.state, "start from a state saved by a host or by --save-state")->type_name ("FILE");
    command.add_option ("--preset", args.preset, "start from a factory or user preset, by name, index or .kstrv file")
        ->type_name ("NAME|INDEX|FILE");
    command.add_option ("--sample", args.sample, "load an audio file as the sample layer")->type_name ("FILE");
    // allow_extra_args(false) makes each --set take a single ID=VALUE, so several settings need
    // the option repeated; they are kept in command-line order.
    command.add_option ("--set", args.settings, "set a parameter in its own units, clamped to its range (repeatable)")
        ->type_name ("ID=VALUE")
        ->allow_extra_args (false);
}

bool applySoundArguments (KestravoAudioProcessor& processor, const SoundArguments& args, const juce::String& commandName)
{
    const auto fail = [&commandName] (const juce::String& message)
    {
        printError ("kestravo " + commandName + ": " + message);
        return false;
    };

    if (args.state && ! restoreStateFile (processor, fileFromArgument (*args.state)))
        return fail ("cannot restore a state from " + fileFromArgument (*args.state).getFullPathName());

    if (args.preset)
    {
        // The preset sets the sound; --set then adjusts it.
        if (const auto applied = kv::applyPresetReference (processor.getPresetManager(), juce::String (*args.preset)); applied.failed())
            return fail (applied.getErrorMessage());
    }

    if (args.sample && ! processor.loadSample (fileFromArgument (*args.sample)))
        return fail ("cannot load the sample " + fileFromArgument (*args.sample).getFullPathName());

    // Settings apply in order, so a later --set of the same ID wins. An error stops at that
    // setting, while a warning is printed and the rest continue.
    for (const auto& setting : args.settings)
    {
        juce::String error, warning;
        if (! applyParameterSetting (processor.getParameterTree(), juce::String (setting), error, warning))
            return fail (error);
        if (warning.isNotEmpty())
            printError ("kestravo " + commandName + ": warning: " + warning);
    }
    return true;
}
} // namespace kv::cli
