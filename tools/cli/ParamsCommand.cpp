#include "ParamsCommand.h"

#include "CliArgs.h"
#include "plugin/KestravoAudioProcessor.h"

namespace kv::cli
{
namespace
{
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
} // namespace

int runParamsCommand (const juce::StringArray& words)
{
    CliArgs args (words);
    const bool json = args.takeFlag ("--json");
    if (! args.positional().isEmpty() || ! args.ok())
    {
        printError ("kestravo params: " + (args.ok() ? juce::String ("unexpected argument") : args.errorText()));
        printError ("usage: kestravo params [--json]");
        return 2;
    }

    KestravoAudioProcessor processor;
    juce::Array<juce::var> rows;
    const auto& params = processor.getParameters();
    for (int i = 0; i < params.size(); ++i)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]))
            rows.add (describe (i, *ranged));

    if (json)
    {
        printLine (juce::JSON::toString (juce::var (rows), false));
        return 0;
    }

    printLine (juce::String ("idx  id                   name                 range              default    text      label"));
    for (const auto& row : rows)
    {
        const auto range = juce::String ((float) row["min"]) + " .. " + juce::String ((float) row["max"]);
        printLine (juce::String ((int) row["index"]).paddedLeft (' ', 3) + "  "
                   + row["id"].toString().paddedRight (' ', 20) + " "
                   + row["name"].toString().paddedRight (' ', 20) + " "
                   + range.paddedRight (' ', 18) + " "
                   + juce::String ((float) row["default"]).paddedRight (' ', 10) + " "
                   + row["defaultText"].toString().paddedRight (' ', 9) + " "
                   + row["label"].toString());
    }
    return 0;
}
} // namespace kv::cli
