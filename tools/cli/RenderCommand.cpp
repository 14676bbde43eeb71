/*
 * Defines the render subcommand. CLI11 parses the words into a RenderArguments struct, and
 * readRenderOptions turns its strings into checked RenderOptions. render then loads the MIDI file,
 * prepares a processor from the sound arguments and renders through renderTimeline with terminal
 * progress. It can save the processor's state, then prints a summary. Bad numbers or words throw
 * UsageError before any file is read; later failures print a message and return exit code 1.
 */
#include "tools/cli/RenderCommand.h"

#include "common/SafeFileWrite.h"
#include "plugin/KestravoAudioProcessor.h"
#include "tools/cli/ArgumentNumbers.h"
#include "tools/cli/ConsoleOutput.h"
#include "tools/cli/OfflineRenderer.h"
#include "tools/cli/SoundSetup.h"
#include "tools/cli/TerminalProgress.h"
#include "tools/cli/UsageError.h"

#include <CLI/CLI.hpp>

namespace kv::cli
{
namespace
{
// These limits are both the range checks and the bounds quoted in the help texts built in
// addRenderCommand, so the help and the checks agree.
constexpr double minRate = 8000.0, maxRate = 384000.0;
constexpr int maxBlockSize = 16384;
constexpr double maxTailSeconds = 600.0;
constexpr int minBits = 16, maxBits = 32;

// Numeric options stay unparsed strings until readRenderOptions reads them with its own range
// checks; an absent optional leaves the RenderOptions default in place.
struct RenderArguments
{
    std::string midi, out;
    std::optional<std::string> stems, rate, block, tail, bits;
    std::optional<std::string> saveState, hostPosition;
    SoundArguments sound;
    bool noTransport = false;
};

// Saves the state in the binary form getStateInformation gives a host, through writeFileSafely;
// false if the write fails.
bool writeStateFile (KestravoAudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return kv::writeFileSafely (file, [&block] (juce::OutputStream& out) { return out.write (block.getData(), block.getSize()); });
}

// The numbers and switches of the render, checked before anything is loaded.
RenderOptions readRenderOptions (const RenderArguments& args)
{
    RenderOptions options;
    if (args.rate)
        options.sampleRate = readNumber (*args.rate, "--rate", minRate, maxRate);
    if (args.block)
        options.blockSize = readWholeNumber (*args.block, "--block", 1, maxBlockSize);
    if (args.tail)
        options.tailSeconds = readNumber (*args.tail, "--tail", 0.0, maxTailSeconds);
    if (args.bits)
        options.bitsPerSample = readWholeNumber (*args.bits, "--bits", minBits, maxBits);
    // The range check admits anything from 16 to 32, so a value like 20 passes it and is refused
    // here; this also checks the default when --bits is absent.
    if (options.bitsPerSample != 16 && options.bitsPerSample != 24 && options.bitsPerSample != 32)
        throw UsageError ("--bits must be 16, 24 or 32");

    options.transportRunning = ! args.noTransport;
    if (args.hostPosition)
    {
        // "input" keeps the RenderOptions default; any word other than the two throws.
        if (*args.hostPosition == "lagged")
            options.hostPosition = HostPosition::lagged;
        else if (*args.hostPosition != "input")
            throw UsageError ("--host-position must be input or lagged");
    }
    options.output = fileFromArgument (args.out);
    if (args.stems)
        options.stemsDirectory = fileFromArgument (*args.stems);
    return options;
}

int render (const RenderArguments& args)
{
    const auto options = readRenderOptions (args);
    // Checked before the MIDI file is loaded and the processor built, so a wrong output path fails
    // at once instead of after a long render.
    if (! options.output.getParentDirectory().isDirectory())
    {
        printError ("kestravo render: the folder of " + options.output.getFullPathName() + " does not exist");
        return 1;
    }

    juce::String error;
    const auto timeline = MidiTimeline::load (fileFromArgument (args.midi), error);
    if (! timeline)
    {
        printError ("kestravo render: " + error);
        return 1;
    }

    KestravoAudioProcessor processor;
    if (! applySoundArguments (processor, args.sound, "render"))
        return 1;

    TerminalProgress progress ("rendering");
    const auto result = renderTimeline (
        processor, *timeline, options, [&progress] (double fraction) { progress.update (fraction); },
        [&processor] { processor.runDeferredTaskNow(); });
    // Finished before any error is printed, so a shown progress line gets its newline first.
    progress.finish();

    if (! result.ok)
    {
        printError ("kestravo render: " + result.error);
        return 1;
    }

    // Written after the render, from the processor as the render left it.
    if (args.saveState && ! writeStateFile (processor, fileFromArgument (*args.saveState)))
    {
        printError ("kestravo render: cannot write the state to " + fileFromArgument (*args.saveState).getFullPathName());
        return 1;
    }

    // The -150 floor only bounds the conversion; a peak of exactly 0 prints "silent" instead. A
    // peak of 0.5, for example, prints about -6.0 dBFS.
    const auto peakDb = juce::Decibels::gainToDecibels (result.peak, -150.0f);
    printLine ("rendered " + juce::String (result.seconds, 2) + " s at " + juce::String (options.sampleRate, 0) + " Hz, peak "
               + (result.peak > 0.0f ? juce::String (peakDb, 1) + " dBFS" : juce::String ("silent")) + " -> "
               + result.filesWritten.joinIntoString (", "));
    return 0;
}

std::string number (double value)
{
    return juce::String (value).toStdString();
}
} // namespace

ToolCommand addRenderCommand (CLI::App& tool)
{
    // A default RenderOptions supplies the default values quoted in the help texts.
    const RenderOptions defaults;
    // Shared by the option bindings, which CLI11 fills while parsing, and the run callback, so the
    // parsed values outlive this function.
    auto args = std::make_shared<RenderArguments>();
    auto* command = tool.add_subcommand ("render", "render a MIDI file through the instrument");
    command->add_option ("--midi", args->midi, "the Standard MIDI File to play")->type_name ("IN.mid")->required();
    command->add_option ("--out", args->out, "the WAV file of the main mix")->type_name ("OUT.wav")->required();
    command->add_option ("--stems", args->stems, "also write the tom outputs as DIR/LOW.wav, DIR/MID.wav, DIR/HIGH.wav")->type_name ("DIR");
    command
        ->add_option ("--rate", args->rate,
                      "sample rate, " + number (minRate) + " to " + number (maxRate) + " (default " + number (defaults.sampleRate) + ")")
        ->type_name ("HZ");
    command
        ->add_option ("--block", args->block,
                      "block size, 1 to " + number (maxBlockSize) + " (default " + number (defaults.blockSize) + ")")
        ->type_name ("N");
    command
        ->add_option ("--tail", args->tail,
                      "time rendered after the last event, up to " + number (maxTailSeconds) + " (default " + number (defaults.tailSeconds)
                          + ")")
        ->type_name ("SECONDS");
    command->add_option ("--bits", args->bits, "16- or 24-bit PCM, or 32-bit float (default " + number (defaults.bitsPerSample) + ")")
        ->type_name ("16|24|32");
    addSoundOptions (*command, args->sound);
    command->add_flag ("--no-transport", args->noTransport, "render as a host with a stopped transport would");
    command
        ->add_option ("--host-position", args->hostPosition,
                      "the song position reported: of the MIDI input, or lagged by the latency as Ardour reports it (default input)")
        ->type_name ("input|lagged");
    command->add_option ("--save-state", args->saveState, "after rendering, write the state in the host's binary form")->type_name ("FILE");
    return { command, [args] { return render (*args); } };
}
} // namespace kv::cli
