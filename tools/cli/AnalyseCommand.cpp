/*
 * Implements the analyse subcommand. CLI11 fills a shared AnalyseArguments, and the returned
 * callback imports the file at the requested host rate. It turns the import result into a
 * juce::var object, then prints it as JSON or as aligned text lines. Because printText reads
 * values back from the same var by property name, the two formats show the same data. An import
 * failure prints an error and returns 1, while bad --rate text throws UsageError from readNumber
 * for the caller to report.
 */
#include "tools/cli/AnalyseCommand.h"

#include "plugin/AutoTune.h"
#include "plugin/SampleImport.h"
#include "tools/cli/ArgumentNumbers.h"
#include "tools/cli/ConsoleOutput.h"

#include <CLI/CLI.hpp>

namespace kv::cli
{
namespace
{
// Used when --rate is absent, and quoted in that option's help text.
constexpr double defaultHostRate = 48000.0;

struct AnalyseArguments
{
    std::string file;
    std::optional<std::string> rate; // the host rate the sample is prepared for
    bool json = false;
};

// Requires result.sample to be non-null, which analyse checks first. The juce::var returned holds
// the DynamicObject by reference count, so it is not deleted here.
juce::var describe (const juce::File& file, const SampleImportResult& result)
{
    const auto& sample = *result.sample;
    auto* info = new juce::DynamicObject();
    info->setProperty ("file", file.getFullPathName());
    info->setProperty ("format", result.formatName);
    info->setProperty ("channels", result.numChannels);
    info->setProperty ("sourceRate", result.sourceRate);
    info->setProperty ("sourceFrames", result.sourceFrames);
    // keptFrames comes from the sample's source audio and can be shorter than sourceFrames when
    // truncated is set.
    info->setProperty ("keptFrames", sample.sourceAudio->getNumSamples());
    info->setProperty ("truncated", sample.truncated);
    info->setProperty ("preparedRate", sample.preparedRate);
    info->setProperty ("preparedFrames", sample.audio.getNumSamples());
    info->setProperty ("detectedPitch", sample.detectedPitch);

    juce::Array<juce::var> tunings;
    // When no tuning set is returned the array stays empty, and printText reads that as leaving
    // the toms as they are.
    if (const auto tuned = autoTuneTunings (sample.detectedPitch))
        for (const auto hz : *tuned)
            tunings.add (hz);
    info->setProperty ("autoTuneTunings", tunings);
    return juce::var (info);
}

juce::String seconds (juce::int64 frames, double rate)
{
    // For example, 96000 frames at 48000 Hz gives "2.000 s".
    return juce::String ((double) frames / rate, 3) + " s";
}

void printText (const juce::var& info)
{
    // Reads the values back in the types describe stored them as.
    const auto rate = (double) info["sourceRate"];
    const auto sourceFrames = (juce::int64) info["sourceFrames"];
    const auto keptFrames = (juce::int64) info["keptFrames"];
    const auto pitch = (double) info["detectedPitch"];

    printLine ("file        " + info["file"].toString());
    printLine ("format      " + info["format"].toString());
    printLine ("channels    " + info["channels"].toString());
    printLine ("rate        " + juce::String (rate) + " Hz");
    printLine ("length      " + juce::String (sourceFrames) + " frames (" + seconds (sourceFrames, rate) + ")");
    printLine ("truncated   "
               + ((bool) info["truncated"] ? "yes, first " + juce::String (keptFrames) + " frames kept (" + seconds (keptFrames, rate) + ")"
                                           : juce::String ("no")));
    printLine ("prepared    " + info["preparedFrames"].toString() + " frames at " + juce::String ((double) info["preparedRate"]) + " Hz");
    // A pitch of zero or below prints as "none found".
    printLine ("pitch       " + (pitch > 0.0 ? juce::String (pitch, 2) + " Hz" : juce::String ("none found")));

    const auto* tunings = info["autoTuneTunings"].getArray();
    // A null array also covers a property that holds no array.
    if (tunings == nullptr || tunings->isEmpty())
    {
        printLine ("auto-tune   toms left as they are (no pitch)");
        return;
    }

    juce::StringArray hz;
    for (const auto& value : *tunings)
        hz.add (juce::String ((double) value, 2));
    // Three values print as, for example, "tom 1 / 2 / 3: 110.00 / 146.83 / 196.00 Hz".
    printLine ("auto-tune   tom 1 / 2 / 3: " + hz.joinIntoString (" / ") + " Hz");
}

int analyse (const AnalyseArguments& args)
{
    // Text that is not a number, or that falls outside [minSourceRate, maxPreparedRate], throws
    // UsageError instead of returning.
    const auto hostRate = args.rate.has_value() ? readNumber (*args.rate, "--rate", minSourceRate, maxPreparedRate) : defaultHostRate;

    // Relative paths resolve against the working directory; getChildFile returns an absolute path
    // unchanged.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (args.file));
    const auto result = importSampleFile (file, hostRate);
    if (result.sample == nullptr)
    {
        printError ("kestravo analyse: " + result.error);
        return 1;
    }

    const auto info = describe (file, result);
    if (args.json)
        printLine (juce::JSON::toString (info, false));
    else
        printText (info);
    return 0;
}
} // namespace

ToolCommand addAnalyseCommand (CLI::App& tool)
{
    // CLI11 writes into *args while parsing, and the run lambda's copy of the pointer keeps the
    // same object alive after this function returns.
    auto args = std::make_shared<AnalyseArguments>();
    auto* command = tool.add_subcommand ("analyse", "show what loading an audio file as the sample would find");
    // An empty type name hides the placeholder in the help, and required makes CLI11 reject a
    // missing FILE.
    command->add_option ("FILE", args->file, "a WAV, AIFF, FLAC, Ogg Vorbis or MP3 file")->type_name ("")->required();
    command
        ->add_option ("--rate", args->rate,
                      "the host sample rate the sample is prepared for (default " + juce::String (defaultHostRate).toStdString() + ")")
        ->type_name ("HZ");
    command->add_flag ("--json", args->json, "print JSON");
    return { command, [args] { return analyse (*args); } };
}
} // namespace kv::cli
