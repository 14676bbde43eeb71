#include "FillCommands.h"

#include "CliArgs.h"
#include "common/Toms.h"
#include "phrase/FillBanks.h"
#include "phrase/FillGenerator.h"
#include "phrase/FillMidiExport.h"

namespace kv::cli
{
namespace
{
constexpr int usageError = 2;
constexpr int writeError = 1;
constexpr double maxTempo = 1000.0;

int fail (const juce::String& command, const juce::String& message, const juce::String& usage)
{
    printError ("kestravo " + command + ": " + message);
    printError ("usage: kestravo " + usage);
    return usageError;
}

// The optional seed of both commands: 0 to 9999, 0 when absent.
std::optional<int> takeSeed (CliArgs& args)
{
    const auto text = args.takeOption ("--seed");
    if (! text.has_value())
        return args.ok() ? std::optional<int> (0) : std::nullopt;
    return args.parseInt (*text, "seed", 0, FillBanks::maxPhraseSeed());
}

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
} // namespace

int runFillsCommand (const juce::StringArray& words)
{
    const juce::String usage = "fills [--seed N] [--json]";
    CliArgs args (words);
    const bool json = args.takeFlag ("--json");
    const auto seed = takeSeed (args);
    const auto rest = args.positional();
    if (! args.ok() || ! seed.has_value())
        return fail ("fills", args.errorText(), usage);
    if (! rest.isEmpty())
        return fail ("fills", "unexpected argument '" + rest[0] + "'", usage);

    std::array<FillPattern, numFills> patterns;
    for (int i = 0; i < numFills; ++i)
        generateFill ((uint32_t) *seed, i, patterns[(size_t) i]);

    if (json)
    {
        juce::Array<juce::var> fills;
        for (int i = 0; i < numFills; ++i)
            fills.add (describeFill (i, patterns[(size_t) i]));

        auto* root = new juce::DynamicObject();
        root->setProperty ("seed", *seed);
        root->setProperty ("fills", fills);
        printLine (juce::JSON::toString (juce::var (root), false));
        return 0;
    }

    printLine ("seed " + juce::String (*seed));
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
            printLine ("    " + juce::String (hit.tick).paddedLeft (' ', 4) + "  "
                       + (juce::String (hit.tom) + " " + tomNames[(size_t) std::min<int> (hit.tom, numToms - 1)]).paddedRight (' ', 9) + " "
                       + juce::String (hit.velocity).paddedLeft (' ', 8));
        }
    }
    return 0;
}

int runExportFillCommand (const juce::StringArray& words)
{
    const juce::String usage = "export-fill INDEX [--seed N] [--tempo BPM] [--swing PCT] [--dynamics PCT] [-o FILE]";
    CliArgs args (words);
    FillExportSettings settings;

    const auto seed = takeSeed (args);

    if (const auto text = args.takeOption ("--tempo"))
    {
        if (const auto tempo = args.parseNumber (*text, "tempo", 0.0, maxTempo))
        {
            if (*tempo <= 1.0)
                return fail ("export-fill", "tempo must lie above 1 bpm", usage);
            settings.tempo = *tempo;
        }
    }

    if (const auto text = args.takeOption ("--swing"))
        if (const auto swing = args.parseNumber (*text, "swing", 0.0, 100.0))
            settings.swingPercent = (float) *swing;

    if (const auto text = args.takeOption ("--dynamics"))
        if (const auto dynamics = args.parseNumber (*text, "dynamics", 0.0, 100.0))
            settings.dynamicsPercent = (float) *dynamics;

    const auto output = args.takeOption ("-o");
    const auto rest = args.positional();
    if (! args.ok() || ! seed.has_value())
        return fail ("export-fill", args.errorText(), usage);
    if (rest.size() != 1)
        return fail ("export-fill", rest.isEmpty() ? "which fill? give its index 0 to 11" : "unexpected argument '" + rest[1] + "'", usage);

    const auto index = args.parseInt (rest[0], "fill index", 0, numFills - 1);
    if (! index.has_value())
        return fail ("export-fill", args.errorText(), usage);

    const auto target = output.has_value()
                            ? juce::File::getCurrentWorkingDirectory().getChildFile (*output)
                            : fillExportFolder().getChildFile (fillMidiFileName (*index, *seed));

    if (! saveFillMidiFile (*index, *seed, settings, target))
    {
        printError ("kestravo export-fill: cannot write " + target.getFullPathName());
        return writeError;
    }

    printLine (target.getFullPathName());
    return 0;
}
} // namespace kv::cli
