/*
 * Keeps a static table of subcommands, each pairing a name and usage text with the function that
 * runs it. The usage listing is printed from that table to standard error. allCommands exposes the
 * table as a span, so callers walk it in table order without copying. printLine and printError
 * write one line each to standard output and standard error.
 */
#include "Commands.h"

#include "AnalyseCommand.h"
#include "CliArgs.h"
#include "FillCommands.h"
#include "ParamsCommand.h"
#include "PresetsCommand.h"
#include "RenderCommand.h"

#include <iostream>

namespace kv::cli
{
namespace
{
// Continuation lines are padded with spaces so that, after printUsage's "  kestravo " prefix,
// their descriptions line up under those of the single-line entries.
const Command commands[] = {
    { "params", "params [--json]                 print the parameter table as a host sees it", runParamsCommand },
    { "presets", "presets [--json]                list the factory and user presets (--json: with every value)", runPresetsCommand },
    { "fills", "fills [--seed N] [--json]       print the twelve fills generated from a seed", runFillsCommand },
    { "export-fill", "export-fill INDEX [--seed N] [--tempo BPM] [--swing PCT] [--dynamics PCT] [-o FILE]\n"
                     "                                  write a fill as the Standard MIDI File the editor's drag writes",
      runExportFillCommand },
    { "analyse", "analyse FILE [--rate HZ] [--json]\n"
                 "                                  what loading FILE as the user's sample would find", runAnalyseCommand },
    { "render", "render --midi IN.mid --out OUT.wav [--stems DIR] [--rate HZ] [--block N] [--tail S]\n"
                "                 [--bits 16|24|32] [--state FILE] [--preset NAME|INDEX|FILE] [--sample FILE]\n"
                "                 [--set ID=VALUE]... [--no-transport] [--save-state FILE]\n"
                "                                  render a MIDI file through the instrument", runRenderCommand },
};
} // namespace

std::span<const Command> allCommands()
{
    // The array converts to a span over all six entries.
    return commands;
}

int printUsage()
{
    printError ("usage: kestravo <command> [options]");
    printError ("commands:");
    for (const auto& command : allCommands())
        printError (juce::String ("  kestravo ") + command.usage);
    // Returns 2, the code for unacceptable words, so a caller can return it directly.
    return 2;
}

void printLine (const juce::String& text)
{
    // Uses '\n' rather than std::endl, so lines are not flushed one by one.
    std::cout << text.toStdString() << '\n';
}

void printError (const juce::String& text)
{
    std::cerr << text.toStdString() << '\n';
}
} // namespace kv::cli
