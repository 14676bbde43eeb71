/*
 * Checks the tool's top-level command line through runCommand: help for the tool and for each
 * command, the version line, and the refusal of bad arguments with exit code 2, the message and
 * the command's usage on standard error.
 */
#include "support/CommandOutput.h"

#include <gtest/gtest.h>

using kv::test::runCommand;

namespace
{
// Each render option as it appears in the help listing, shared by the two ways of asking for
// render's help.
const juce::StringArray renderOptions { "--midi IN.mid",    "--out OUT.wav",  "--stems DIR",
                                        "--rate HZ",        "--block N",      "--tail SECONDS",
                                        "--bits 16|24|32",  "--state FILE",   "--preset NAME|INDEX|FILE",
                                        "--sample FILE",    "--set ID=VALUE", "--no-transport",
                                        "--save-state FILE" };

// The commands whose names the top-level help listing must show; the error for an empty line names
// gallery and snapshot as well.
const juce::StringArray commandNames { "params", "presets", "fills", "export-fill", "analyse", "render", "help" };
} // namespace

TEST (CommandLine, HelpOnTheToolAndEveryCommandListsItsOptions)
{
    struct Case
    {
        juce::String line;
        juce::String usage;
        juce::StringArray options;
    };

    // --help, -h and help all give the top-level usage, and "help render" must match "render
    // --help".
    const Case cases[] = {
        { "--help", "Usage: kestravo [--version] COMMAND", commandNames },
        { "-h", "Usage: kestravo [--version] COMMAND", commandNames },
        { "help", "Usage: kestravo [--version] COMMAND", commandNames },
        { "params --help", "Usage: kestravo params [--json]", { "--json" } },
        { "presets -h", "Usage: kestravo presets [--json]", { "--json" } },
        { "fills --help", "Usage: kestravo fills [--seed N] [--json]", { "--seed N", "--json" } },
        { "export-fill --help",
          "Usage: kestravo export-fill INDEX [--seed N]",
          { "INDEX", "--seed N", "--tempo BPM", "--swing PCT", "--dynamics PCT", "-o FILE" } },
        { "analyse --help", "Usage: kestravo analyse FILE [--rate HZ] [--json]", { "FILE", "--rate HZ", "--json" } },
        { "render --help", "Usage: kestravo render --midi IN.mid --out OUT.wav [--stems DIR]", renderOptions },
        { "help render", "Usage: kestravo render --midi IN.mid --out OUT.wav [--stems DIR]", renderOptions },
        { "help help", "Usage: kestravo help [COMMAND]", { "COMMAND" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line.toStdString());
        const auto result = runCommand (c.line);
        // Help is a success: exit code 0 and nothing on standard error.
        EXPECT_EQ (result.code, 0);
        EXPECT_TRUE (result.err.isEmpty()) << result.err;
        EXPECT_TRUE (result.out.contains (c.usage)) << result.out;

        // Each option once more in the listing below the usage line, with its explanation.
        const auto listing = result.out.fromFirstOccurrenceOf ("\n", false, false);
        // Cutting at the first newline drops the usage line, so an option named only there doesn't
        // pass; the two leading spaces and the trailing space keep an option from matching inside
        // a longer one.
        for (const auto& option : c.options)
            EXPECT_TRUE (listing.contains ("  " + option + " ")) << option << " in\n" << result.out;
    }
}

TEST (CommandLine, VersionIsTheProjectVersion)
{
    const auto result = runCommand ("--version");
    EXPECT_EQ (result.code, 0);
    // KESTRAVO_VERSION comes from the build; the output must be exactly "kestravo ", the version
    // and one newline.
    EXPECT_EQ (result.out, juce::String ("kestravo ") + KESTRAVO_VERSION + "\n");
    EXPECT_TRUE (result.err.isEmpty());
}

TEST (CommandLine, BadArgumentsAreRefusedWithTheCommandsUsage)
{
    struct Case
    {
        juce::String line;
        const char* message;
        const char* usage;
    };

    // An empty line or an unknown word falls back to the tool's own usage; "help play" blames the
    // help command; for "fills --json=maybe" only the prefix is pinned; --set takes a single
    // ID=VALUE, so a second pair is a stray argument.
    const Case cases[] = {
        { "", "kestravo: which command? params, presets, fills, export-fill, analyse, render, gallery, snapshot, help",
          "Usage: kestravo [" },
        { "play", "kestravo: unknown command 'play'", "Usage: kestravo [" },
        { "--loud", "kestravo: unknown option --loud", "Usage: kestravo [" },
        { "help play", "kestravo help: unknown command 'play'", "Usage: kestravo help [COMMAND]" },
        { "params --jason", "kestravo params: unknown option --jason", "Usage: kestravo params [--json]" },
        { "presets extra", "kestravo presets: unexpected argument 'extra'", "Usage: kestravo presets [--json]" },
        { "fills --version", "kestravo fills: unknown option --version", "Usage: kestravo fills" },
        { "fills --seed 1 --seed 2", "kestravo fills: --seed is given more than once", "Usage: kestravo fills" },
        { "fills --json=maybe", "kestravo fills: ", "Usage: kestravo fills" },
        { "analyse --rate", "kestravo analyse: --rate needs a value", "Usage: kestravo analyse FILE" },
        { "render --midi in.mid", "kestravo render: --out is required", "Usage: kestravo render --midi" },
        { "render --out out.wav --midi", "kestravo render: --midi needs a value", "Usage: kestravo render --midi" },
        { "render --midi in.mid --out out.wav --block 0", "--block must lie between 1 and 16384", "Usage: kestravo render" },
        { "render --midi in.mid --out out.wav --block 1.5", "--block must be a whole number, not '1.5'", "Usage: kestravo render" },
        { "render --midi in.mid --out out.wav --rate fast", "--rate must be a number, not 'fast'", "Usage: kestravo render" },
        { "render --midi in.mid --out out.wav --tail -1", "--tail must lie between 0 and 600", "Usage: kestravo render" },
        { "render --midi in.mid --out out.wav --bits 20", "--bits must be 16, 24 or 32", "Usage: kestravo render" },
        { "render --midi in.mid --out out.wav --set drive=1 tom_1_tune=2", "unexpected argument 'tom_1_tune=2'", "Usage: kestravo render" },
        { "render --midi in.mid --out out.wav fills", "kestravo render: unexpected argument 'fills'", "Usage: kestravo render" },
    };

    // Each case needs exit code 2, empty standard output, and on standard error the message, the
    // usage line of the command at fault and a pointer to --help.
    for (const auto& c : cases)
    {
        // SCOPED_TRACE tags every failure inside the loop with the line being tried.
        SCOPED_TRACE (c.line.toStdString());
        const auto result = runCommand (c.line);
        EXPECT_EQ (result.code, 2);
        EXPECT_TRUE (result.out.isEmpty()) << result.out;
        EXPECT_TRUE (result.err.contains (c.message)) << result.err;
        EXPECT_TRUE (result.err.contains (c.usage)) << result.err;
        EXPECT_TRUE (result.err.contains ("--help' for more information")) << result.err;
    }
}
