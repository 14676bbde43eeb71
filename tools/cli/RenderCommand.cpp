#include "RenderCommand.h"

#include "CliArgs.h"
#include "OfflineRenderer.h"
#include "ParameterSetting.h"
#include "TerminalProgress.h"
#include "plugin/KestravoAudioProcessor.h"
#include "common/SafeFileWrite.h"
#include "presets/PresetReference.h"

namespace kv::cli
{
namespace
{
constexpr const char* usage =
    "usage: kestravo render --midi IN.mid --out OUT.wav [--stems DIR] [--rate HZ] [--block N]\n"
    "                       [--tail SECONDS] [--bits 16|24|32] [--state FILE] [--preset NAME|INDEX|FILE]\n"
    "                       [--sample FILE] [--set ID=VALUE]... [--no-transport] [--save-state FILE]";

// A saved state is a few kilobytes, a few hundred with an embedded sample; nothing near this.
constexpr juce::int64 maxStateFileBytes = 64 * 1024 * 1024;

bool restoreStateFile (KestravoAudioProcessor& processor, const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() > maxStateFileBytes)
        return false;

    juce::MemoryBlock block;
    if (! file.loadFileAsData (block) || block.getSize() == 0)
        return false;

    return processor.restoreState (block.getData(), (int) block.getSize());
}

bool writeStateFile (KestravoAudioProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return kv::writeFileSafely (file, [&block] (juce::OutputStream& out) { return out.write (block.getData(), block.getSize()); });
}

int fail (const juce::String& message)
{
    printError ("kestravo render: " + message);
    printError (usage);
    return 2;
}

juce::File fileFromArgument (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

int runRenderCommand (const juce::StringArray& words)
{
    CliArgs args (words);
    RenderOptions options;

    const auto midiPath = args.takeOption ("--midi");
    const auto outPath = args.takeOption ("--out");
    const auto stemsPath = args.takeOption ("--stems");
    const auto rateText = args.takeOption ("--rate");
    const auto blockText = args.takeOption ("--block");
    const auto tailText = args.takeOption ("--tail");
    const auto bitsText = args.takeOption ("--bits");
    const auto statePath = args.takeOption ("--state");
    const auto saveStatePath = args.takeOption ("--save-state");
    const auto samplePath = args.takeOption ("--sample");
    const auto preset = args.takeOption ("--preset");
    const auto settings = args.takeAllOptions ("--set");
    options.transportRunning = ! args.takeFlag ("--no-transport");

    if (rateText)
        if (const auto rate = args.parseNumber (*rateText, "--rate", 8000.0, 384000.0))
            options.sampleRate = *rate;
    if (blockText)
        if (const auto block = args.parseInt (*blockText, "--block", 1, 16384))
            options.blockSize = *block;
    if (tailText)
        if (const auto tail = args.parseNumber (*tailText, "--tail", 0.0, 600.0))
            options.tailSeconds = *tail;
    if (bitsText)
        if (const auto bits = args.parseInt (*bitsText, "--bits", 16, 32))
            options.bitsPerSample = *bits;

    const auto leftOver = args.positional();
    if (! args.ok())
        return fail (args.errorText());
    if (! leftOver.isEmpty())
        return fail ("unexpected argument '" + leftOver[0] + "'");
    if (! midiPath || ! outPath)
        return fail ("--midi and --out are required");
    if (options.bitsPerSample != 16 && options.bitsPerSample != 24 && options.bitsPerSample != 32)
        return fail ("--bits must be 16, 24 or 32");

    options.output = fileFromArgument (*outPath);
    if (stemsPath)
        options.stemsDirectory = fileFromArgument (*stemsPath);
    if (! options.output.getParentDirectory().isDirectory())
    {
        printError ("kestravo render: the folder of " + options.output.getFullPathName() + " does not exist");
        return 1;
    }

    juce::String error;
    const auto timeline = MidiTimeline::load (fileFromArgument (*midiPath), error);
    if (! timeline)
    {
        printError ("kestravo render: " + error);
        return 1;
    }

    KestravoAudioProcessor processor;
    if (statePath && ! restoreStateFile (processor, fileFromArgument (*statePath)))
    {
        printError ("kestravo render: cannot restore a state from " + fileFromArgument (*statePath).getFullPathName());
        return 1;
    }

    if (preset)
    {
        // The preset sets the sound; --set then adjusts it.
        if (const auto applied = kv::applyPresetReference (processor.getPresetManager(), *preset); applied.failed())
        {
            printError ("kestravo render: " + applied.getErrorMessage());
            return 1;
        }
    }

    if (samplePath && ! processor.loadSample (fileFromArgument (*samplePath)))
    {
        printError ("kestravo render: cannot load the sample " + fileFromArgument (*samplePath).getFullPathName());
        return 1;
    }

    for (const auto& setting : settings)
    {
        juce::String warning;
        if (! applyParameterSetting (processor.getParameterTree(), setting, error, warning))
        {
            printError ("kestravo render: " + error);
            return 1;
        }
        if (warning.isNotEmpty())
            printError ("kestravo render: warning: " + warning);
    }

    TerminalProgress progress ("rendering");
    const auto result = renderTimeline (processor, *timeline, options,
                                        [&progress] (double fraction) { progress.update (fraction); },
                                        [&processor] { processor.runDeferredTaskNow(); });
    progress.finish();

    if (! result.ok)
    {
        printError ("kestravo render: " + result.error);
        return 1;
    }

    if (saveStatePath && ! writeStateFile (processor, fileFromArgument (*saveStatePath)))
    {
        printError ("kestravo render: cannot write the state to " + fileFromArgument (*saveStatePath).getFullPathName());
        return 1;
    }

    const auto peakDb = juce::Decibels::gainToDecibels (result.peak, -150.0f);
    printLine ("rendered " + juce::String (result.seconds, 2) + " s at " + juce::String (options.sampleRate, 0) + " Hz, peak "
               + (result.peak > 0.0f ? juce::String (peakDb, 1) + " dBFS" : juce::String ("silent")) + " -> "
               + result.filesWritten.joinIntoString (", "));
    return 0;
}
} // namespace kv::cli
