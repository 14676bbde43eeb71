/*
 * Registers two subcommands, fills and export-fill, on a CLI11 app. Each registration creates a
 * shared arguments struct that CLI11 fills while parsing, and returns the command with a closure
 * that later runs the matching action on it, so the action must run only after parsing. fills
 * generates every fill for one seed and prints it as a table or as JSON. export-fill checks the
 * index, seed, tempo and percentages, then saves one fill as a MIDI file and prints its path. A
 * tempo of 1 bpm or less throws UsageError, and a failed save returns exit code 1.
 */
#include "tools/cli/FillCommands.h"

#include "common/Toms.h"
#include "phrase/FillBanks.h"
#include "phrase/FillGenerator.h"
#include "phrase/FillMidiExport.h"
#include "tools/cli/ArgumentNumbers.h"
#include "tools/cli/ConsoleOutput.h"
#include "tools/cli/UsageError.h"

#include <CLI/CLI.hpp>

namespace kv::cli
{
namespace
{
// Exit code for a MIDI file that could not be saved; success returns 0.
constexpr int writeError = 1;
// Upper bounds handed to the number readers and also printed in the help texts, so help and
// validation share one constant.
constexpr double maxTempo = 1000.0;
constexpr double maxPercent = 100.0;

// Options of fills. The seed stays text until the action reads it, so an absent option can be told
// apart from 0.
struct FillsArguments
{
    std::optional<std::string> seed;
    bool json = false;
};

// Options of export-fill, all kept as text. index is the required positional argument; the rest
// are empty when not given.
struct ExportFillArguments
{
    std::string index;
    std::optional<std::string> seed, tempo, swing, dynamics, output;
};

// The optional seed of both commands: 0 to 9999, 0 when absent.
int readSeed (const std::optional<std::string>& text)
{
    return text.has_value() ? readWholeNumber (*text, "seed", 0, FillBanks::maxPhraseSeed()) : 0;
}

// An absent option keeps the caller's fallback, the export settings' default. A present one is
// read by readNumber, which gets the bounds 0 to 100.
float readPercent (const std::optional<std::string>& text, const juce::String& what, float fallback)
{
    return text.has_value() ? (float) readNumber (*text, what, 0.0, maxPercent) : fallback;
}

// Builds the JSON object of one fill: its index, the archetype's name and length, and one {tick,
// tom, velocity} row per hit. Only the first pattern.count entries of hits are read, and index
// must be valid for fillArchetypes.
juce::var describeFill (int index, const FillPattern& pattern)
{
    juce::Array<juce::var> hits;
    for (int i = 0; i < pattern.count; ++i)
    {
        const auto& hit = pattern.hits[(size_t) i];
        auto* row = new juce::DynamicObject();
        row->setProperty ("tick", (int) hit.tick);
        row->setProperty ("tom", (int) hit.tom);
        row->setProperty ("velocity", (int) hit.velocity);
        hits.add (juce::var (row));
    }

    const auto& archetype = fillArchetypes[(size_t) index];
    auto* fill = new juce::DynamicObject();
    fill->setProperty ("index", index);
    fill->setProperty ("name", archetype.name);
    fill->setProperty ("lengthTicks", (int) archetype.lengthTicks);
    fill->setProperty ("hits", hits);
    return juce::var (fill);
}

// Generates every fill for the seed into a local array first, so the JSON branch and the table
// branch print the same patterns.
int printFills (const FillsArguments& args)
{
    const int seed = readSeed (args.seed);

    std::array<FillPattern, numFills> patterns;
    for (int i = 0; i < numFills; ++i)
        generateFill ((uint32_t) seed, i, patterns[(size_t) i]);

    // The JSON form is a single compact line shaped as {seed, fills:[...]}.
    if (args.json)
    {
        juce::Array<juce::var> fills;
        for (int i = 0; i < numFills; ++i)
            fills.add (describeFill (i, patterns[(size_t) i]));

        auto* root = new juce::DynamicObject();
        root->setProperty ("seed", seed);
        root->setProperty ("fills", fills);
        printLine (juce::JSON::toString (juce::var (root), false));
        return 0;
    }

    // The table gives each fill a heading line with its index, name, length in ticks and hit
    // count, followed by one padded row per hit.
    printLine ("seed " + juce::String (seed));
    for (int i = 0; i < numFills; ++i)
    {
        const auto& archetype = fillArchetypes[(size_t) i];
        const auto& pattern = patterns[(size_t) i];
        printLine ("");
        printLine (juce::String (i).paddedLeft (' ', 2) + "  " + juce::String (archetype.name).paddedRight (' ', 11)
                   + juce::String (archetype.lengthTicks) + " ticks, " + juce::String (pattern.count) + " hits");
        printLine ("    tick  tom       velocity");
        for (int h = 0; h < pattern.count; ++h)
        {
            const auto& hit = pattern.hits[(size_t) h];
            // The tom number is printed as stored, but its name index is capped at numToms - 1.
            // For example, with numToms 3 a tom value of 5 takes name index 2.
            printLine ("    " + juce::String (hit.tick).paddedLeft (' ', 4) + "  "
                       + (juce::String (hit.tom) + " " + tomNames[(size_t) std::min<int> (hit.tom, numToms - 1)]).paddedRight (' ', 9) + " "
                       + juce::String (hit.velocity).paddedLeft (' ', 8));
        }
    }
    return 0;
}

// Reads and range-checks every argument before touching the file system; index must lie in 0 to
// numFills - 1.
int exportFill (const ExportFillArguments& args)
{
    const int index = readWholeNumber (args.index, "fill index", 0, numFills - 1);
    const int seed = readSeed (args.seed);

    FillExportSettings settings;
    // Tempo is first read within 0 to maxTempo and then must exceed 1, so 0 and 1 are rejected. An
    // absent option keeps the settings' default.
    if (args.tempo.has_value())
    {
        settings.tempo = readNumber (*args.tempo, "tempo", 0.0, maxTempo);
        if (settings.tempo <= 1.0)
            throw UsageError ("tempo must lie above 1 bpm");
    }
    settings.swingPercent = readPercent (args.swing, "swing", settings.swingPercent);
    settings.dynamicsPercent = readPercent (args.dynamics, "dynamics", settings.dynamicsPercent);

    // With -o, the path is resolved against the working directory. Otherwise the file goes into
    // fillExportFolder under the name fillMidiFileName builds for this index and seed.
    const auto target = args.output.has_value() ? juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (*args.output))
                                                : fillExportFolder().getChildFile (fillMidiFileName (index, seed));

    // On failure only the error goes to standard error. On success the full path is printed, so a
    // script can pick it up.
    if (! saveFillMidiFile (index, seed, settings, target))
    {
        printError ("kestravo export-fill: cannot write " + target.getFullPathName());
        return writeError;
    }

    printLine (target.getFullPathName());
    return 0;
}

// Built from maxPhraseSeed, so the help always states the same range readSeed enforces.
std::string seedHelp()
{
    return "the phrase seed, 0 to " + std::to_string (FillBanks::maxPhraseSeed()) + " (default 0)";
}

// Help text naming the 0-to-maxPercent range and the given default.
std::string percentHelp (const char* what, float fallback)
{
    return std::string (what) + ", 0 to " + juce::String (maxPercent).toStdString() + " (default " + juce::String (fallback).toStdString()
           + ")";
}
} // namespace

// The arguments live in a shared_ptr captured by the closure, so the storage CLI11 writes into
// stays alive until the command runs.
ToolCommand addFillsCommand (CLI::App& tool)
{
    auto args = std::make_shared<FillsArguments>();
    auto* command = tool.add_subcommand ("fills", "print the twelve fills generated from a seed");
    command->add_option ("--seed", args->seed, seedHelp())->type_name ("N");
    command->add_flag ("--json", args->json, "print JSON");
    return { command, [args] { return printFills (*args); } };
}

ToolCommand addExportFillCommand (CLI::App& tool)
{
    // A default-constructed settings object supplies the defaults shown in the help. exportFill
    // starts from the same defaults, so help and behaviour agree.
    const FillExportSettings defaults;
    auto args = std::make_shared<ExportFillArguments>();
    auto* command = tool.add_subcommand ("export-fill", "write a fill as the Standard MIDI File the editor's drag writes");
    // INDEX is positional and required; type_name("") shows no type hint for it in the usage line.
    command->add_option ("INDEX", args->index, "the fill, 0 to " + std::to_string (numFills - 1))->type_name ("")->required();
    command->add_option ("--seed", args->seed, seedHelp())->type_name ("N");
    command
        ->add_option ("--tempo", args->tempo,
                      "the tempo written into the file, above 1 and up to " + juce::String (maxTempo).toStdString() + " (default "
                          + juce::String (defaults.tempo).toStdString() + ")")
        ->type_name ("BPM");
    command->add_option ("--swing", args->swing, percentHelp ("swing", defaults.swingPercent))->type_name ("PCT");
    command->add_option ("--dynamics", args->dynamics, percentHelp ("dynamics", defaults.dynamicsPercent))->type_name ("PCT");
    command->add_option ("-o", args->output, "where to write (default: the temporary folder, named as the drag names it)")
        ->type_name ("FILE");
    return { command, [args] { return exportFill (*args); } };
}
} // namespace kv::cli
