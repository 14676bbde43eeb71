/*
 * Adds the params subcommand. It constructs a KestravoAudioProcessor only to read its parameter
 * list, then prints each ranged parameter either as a JSON array or as a fixed-width table. Both
 * outputs come from the same row objects, so the table's columns are the JSON fields read back.
 */
#include "tools/cli/ParamsCommand.h"

#include "plugin/KestravoAudioProcessor.h"
#include "tools/cli/ConsoleOutput.h"

#include <CLI/CLI.hpp>

namespace kv::cli
{
namespace
{
struct ParamsArguments
{
    bool json = false;
};

// The default is stored both as a value in the parameter's own units, converted from the
// normalised default, and as the parameter's display text. Name and text are capped at 256
// characters.
juce::var describe (int index, const juce::RangedAudioParameter& p)
{
    auto* row = new juce::DynamicObject();
    const auto& range = p.getNormalisableRange();
    row->setProperty ("index", index);
    row->setProperty ("id", p.getParameterID());
    row->setProperty ("name", p.getName (256));
    row->setProperty ("min", range.start);
    row->setProperty ("max", range.end);
    row->setProperty ("default", p.convertFrom0to1 (p.getDefaultValue()));
    row->setProperty ("defaultText", p.getText (p.getDefaultValue(), 256));
    row->setProperty ("label", p.getLabel());
    return juce::var (row);
}

int printParameterTable (const ParamsArguments& args)
{
    KestravoAudioProcessor processor;
    juce::Array<juce::var> rows;
    const auto& params = processor.getParameters();
    // Parameters that are not RangedAudioParameter are left out, but index keeps each one's
    // position in the full list, so the indices can have gaps.
    for (int i = 0; i < params.size(); ++i)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]))
            rows.add (describe (i, *ranged));

    if (args.json)
    {
        printLine (juce::JSON::toString (juce::var (rows), false));
        return 0;
    }

    // Columns are padded to fixed widths. paddedRight never truncates, so a longer value pushes
    // the rest of its row to the right.
    printLine (juce::String ("idx  id                   name                 range              default    text      label"));
    for (const auto& row : rows)
    {
        const auto range = juce::String ((float) row["min"]) + " .. " + juce::String ((float) row["max"]);
        printLine (juce::String ((int) row["index"]).paddedLeft (' ', 3) + "  " + row["id"].toString().paddedRight (' ', 20) + " "
                   + row["name"].toString().paddedRight (' ', 20) + " " + range.paddedRight (' ', 18) + " "
                   + juce::String ((float) row["default"]).paddedRight (' ', 10) + " " + row["defaultText"].toString().paddedRight (' ', 9)
                   + " " + row["label"].toString());
    }
    return 0;
}
} // namespace

ToolCommand addParamsCommand (CLI::App& tool)
{
    auto args = std::make_shared<ParamsArguments>();
    auto* command = tool.add_subcommand ("params", "print the parameter table as a host sees it");
    command->add_flag ("--json", args->json, "print JSON: one object per parameter");
    return { command, [args] { return printParameterTable (*args); } };
}
} // namespace kv::cli
