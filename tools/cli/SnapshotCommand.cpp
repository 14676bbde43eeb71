/*
 * Builds a processor at a fixed 48 kHz rate and 512-sample block and applies the sound arguments.
 * It optionally plays a MIDI file up to a moment and sets the solo mask. It then constructs the
 * editor and paints it offscreen into a PNG. Argument checks run first, so a bad --solo or --at
 * throws UsageError before anything is built; an unknown --hover name only warns.
 */
#include "tools/cli/SnapshotCommand.h"

#include "plugin/KestravoAudioProcessor.h"
#include "tools/cli/ArgumentNumbers.h"
#include "tools/cli/ConsoleOutput.h"
#include "tools/cli/MidiTimeline.h"
#include "tools/cli/OfflineRenderer.h"
#include "tools/cli/PngFile.h"
#include "tools/cli/SoundSetup.h"
#include "tools/cli/UsageError.h"
#include "ui/EditorLayout.h"
#include "ui/KestravoAudioProcessorEditor.h"

#include <CLI/CLI.hpp>

namespace kv::cli
{
namespace
{
constexpr double snapshotRate = 48000.0;
constexpr int snapshotBlock = 512;
// Largest --solo mask accepted: all seven bits listed in the option's help, set together.
constexpr int allSoloBits = 0x7f;
constexpr double maxSnapshotSeconds = 600.0;

struct SnapshotArguments
{
    std::string out;
    SoundArguments sound;
    std::optional<std::string> solo, hover, midi, at;
};

// Paints the editor and all its children into a cleared opaque image of the editor's current size,
// with no window involved.
juce::Image drawEditor (KestravoAudioProcessorEditor& editor)
{
    juce::Image image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    editor.paintEntireComponent (g, false);
    return image;
}

int snapshot (const SnapshotArguments& args)
{
    const int soloMask = args.solo ? readWholeNumber (*args.solo, "--solo", 0, allSoloBits) : 0;
    // An unknown --hover name is only a warning: the snapshot is still drawn, with the info bar
    // given that name.
    if (args.hover && ! findEditorChild (juce::String (*args.hover)))
        printError ("kestravo snapshot: warning: the editor has no control named " + juce::String (*args.hover));

    if (args.at && ! args.midi)
        throw UsageError ("--at needs --midi");
    // -1 marks that no --at was given, meaning play the whole timeline; a given value is always at
    // least 0.
    const auto at = args.at ? readNumber (*args.at, "--at", 0.0, maxSnapshotSeconds) : -1.0;

    const auto output = fileFromArgument (args.out);
    if (! output.getParentDirectory().isDirectory())
    {
        printError ("kestravo snapshot: the folder of " + output.getFullPathName() + " does not exist");
        return 1;
    }

    KestravoAudioProcessor processor;
    // Prepared at the fixed rate before the sound arguments are applied; runDeferredTaskNow then
    // runs the processor's deferred work at once instead of leaving it pending.
    processor.setRateAndBufferSizeDetails (snapshotRate, snapshotBlock);
    processor.prepareToPlay (snapshotRate, snapshotBlock);
    if (! applySoundArguments (processor, args.sound, "snapshot"))
        return 1;
    processor.runDeferredTaskNow();

    if (args.midi)
    {
        // Played as a host plays it, up to the moment drawn: meters, lights and the playing fill
        // show what they would show then.
        juce::String error;
        const auto timeline = MidiTimeline::load (fileFromArgument (*args.midi), error);
        if (! timeline)
        {
            printError ("kestravo snapshot: " + error);
            return 1;
        }
        RenderOptions options;
        options.sampleRate = snapshotRate;
        options.blockSize = snapshotBlock;
        // Plays to the --at time, or, when at is -1, to the timeline's lengthSeconds, with the
        // same deferred-task callback render uses.
        playTimelineUntil (processor, *timeline, options, at >= 0.0 ? at : timeline->lengthSeconds(),
                           [&processor] { processor.runDeferredTaskNow(); });
    }
    // Stored after playing and before the editor exists, so the editor is built against the final
    // mask.
    processor.getEditorLink().soloMask.store (soloMask);

    KestravoAudioProcessorEditor editor (processor);
    if (args.hover)
        editor.getEditor().getInfoBar().setHoveredName (juce::String (*args.hover));

    const auto image = drawEditor (editor);
    const bool written = writePngFile (output, image);
    if (! written)
    {
        printError ("kestravo snapshot: cannot write " + output.getFullPathName());
        return 1;
    }
    printLine (output.getFullPathName());
    return 0;
}
} // namespace

ToolCommand addSnapshotCommand (CLI::App& tool)
{
    auto args = std::make_shared<SnapshotArguments>();
    auto* command = tool.add_subcommand ("snapshot", "draw the whole editor into a PNG file, without a window");
    command->add_option ("--out", args->out, "the PNG file to write")->type_name ("FILE.png")->required();
    addSoundOptions (*command, args->sound);
    command->add_option ("--solo", args->solo, "the solo mask: 1, 2, 4 toms 1-3; 8 BODY, 16 SKIN, 32 STICK, 64 SAMPLE (sum them)")
        ->type_name ("MASK");
    command->add_option ("--midi", args->midi, "play a Standard MIDI File through the instrument before drawing")->type_name ("IN.mid");
    command->add_option ("--at", args->at, "how far to play it (default: to its end)")->type_name ("SECONDS");
    command->add_option ("--hover", args->hover, "the control under the mouse: the info bar shows its text")->type_name ("NAME");
    return { command, [args] { return snapshot (*args); } };
}
} // namespace kv::cli
