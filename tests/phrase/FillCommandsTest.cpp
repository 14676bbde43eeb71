/*
 * Tests the command-line fills and export-fill commands by calling their entry functions directly
 * and capturing standard output and error. The fills command must print JSON with the hits of
 * every fill for a seed. Export-fill must write a MIDI file byte-identical to saveFillMidiFile
 * given the same index, seed and settings, and print its path. Without -o it writes to
 * fillExportFolder under the drag name. Bad arguments must give exit code 2 for usage errors or 1
 * for failed writes, with a message on standard error and nothing on standard output. A failed
 * write must leave no file in the target folder.
 */
#include "FillCommands.h"
#include "phrase/FillMidiExport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace
{
// Runs a command with its standard output and error captured.
struct Run
{
    int code;
    std::string out;
    std::string err;
};

// Arguments are split on spaces with no quote characters, so a path holding a space would become
// two arguments. The streams are restored only if the command returns normally.
Run run (int (*command) (const juce::StringArray&), const juce::String& words)
{
    std::ostringstream out, err;
    auto* oldOut = std::cout.rdbuf (out.rdbuf());
    auto* oldErr = std::cerr.rdbuf (err.rdbuf());
    const int code = command (juce::StringArray::fromTokens (words, " ", ""));
    std::cout.rdbuf (oldOut);
    std::cerr.rdbuf (oldErr);
    return { code, out.str(), err.str() };
}

// Gives each test a fresh, unused folder under the temp directory and deletes it with everything
// in it when the test ends.
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }

    // The member initializer runs before the constructor body, so createDirectory acts on this
    // path.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("fill-commands-test", "", false);
};

TEST (FillCommands, FillsListsTheTwelvePatternsOfASeed)
{
    const auto result = run (kv::cli::runFillsCommand, "--seed 237 --json");
    ASSERT_EQ (result.code, 0) << result.err;

    const auto json = juce::JSON::parse (juce::String (result.out));
    EXPECT_EQ ((int) json["seed"], 237);
    const auto* fills = json["fills"].getArray();
    ASSERT_NE (fills, nullptr);
    ASSERT_EQ (fills->size(), 12);

    const auto& first = fills->getReference (0);
    EXPECT_EQ (first["name"].toString(), "SHORT 8");
    // Expected (tick, tom, velocity) of fill 0 at seed 237, the same hits as the seed 237
    // reference in FillGeneratorTest.
    const int expected[][3] = { { 0, 2, 103 }, { 24, 1, 87 }, { 48, 0, 109 }, { 72, 0, 124 } };
    const auto* hits = first["hits"].getArray();
    ASSERT_NE (hits, nullptr);
    ASSERT_EQ (hits->size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ ((int) hits->getReference (i)["tick"], expected[i][0]);
        EXPECT_EQ ((int) hits->getReference (i)["tom"], expected[i][1]);
        EXPECT_EQ ((int) hits->getReference (i)["velocity"], expected[i][2]);
    }

    // Fill 11 is checked for its name and its length of 384 ticks.
    EXPECT_EQ (fills->getReference (11)["name"].toString(), "TWO BAR");
    EXPECT_EQ ((int) fills->getReference (11)["lengthTicks"], 384);
}

TEST (FillCommands, ExportFillWritesTheDraggedFile)
{
    ScratchFolder scratch;
    const auto target = scratch.folder.getChildFile ("short.mid");
    const auto result = run (kv::cli::runExportFillCommand, "0 -o " + target.getFullPathName());
    ASSERT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (juce::String (result.out).trim(), target.getFullPathName());

    juce::MemoryBlock written, expected;
    ASSERT_TRUE (target.loadFileAsData (written));
    // The reference uses index 0, seed 0 and default settings, so the command without options must
    // use those same defaults. 69 bytes matches the byte table in FillMidiExportTest.
    ASSERT_TRUE (kv::saveFillMidiFile (0, 0, {}, scratch.folder.getChildFile ("reference.mid")));
    ASSERT_TRUE (scratch.folder.getChildFile ("reference.mid").loadFileAsData (expected));
    EXPECT_EQ (written, expected);
    EXPECT_EQ (written.getSize(), 69u);

    // Options shape the file exactly as the editor's settings would.
    const auto shaped = run (kv::cli::runExportFillCommand,
                             "4 --seed 1234 --tempo 90 --swing 50 --dynamics 100 -o " + target.getFullPathName());
    ASSERT_EQ (shaped.code, 0) << shaped.err;
    // The braces give tempo, swing and dynamics in that order, matching --tempo 90, --swing 50 and
    // --dynamics 100.
    ASSERT_TRUE (kv::saveFillMidiFile (4, 1234, { 90.0, 50.0f, 100.0f }, scratch.folder.getChildFile ("reference.mid")));
    ASSERT_TRUE (target.loadFileAsData (written));
    ASSERT_TRUE (scratch.folder.getChildFile ("reference.mid").loadFileAsData (expected));
    EXPECT_EQ (written, expected);
}

TEST (FillCommands, ExportFillDefaultsToTheDragName)
{
    // Without -o the file lands in fillExportFolder, outside any scratch folder, so the test
    // deletes it itself.
    const auto expected = kv::fillExportFolder().getChildFile ("KESTRAVO_BAR_FAST_4321.mid");
    const auto result = run (kv::cli::runExportFillCommand, "7 --seed 4321");
    EXPECT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (juce::String (result.out).trim(), expected.getFullPathName());
    EXPECT_TRUE (expected.existsAsFile());
    expected.deleteFile();
}

TEST (FillCommands, BadArgumentsAreRefusedWithAMessage)
{
    ScratchFolder scratch;
    const auto missingFolder = scratch.folder.getChildFile ("missing").getChildFile ("f.mid").getFullPathName();

    struct Case
    {
        int (*command) (const juce::StringArray&);
        juce::String words;
        int code;
        const char* message;
    };

    // Code 2 marks argument errors and 1 a failed write. The last two cases name a folder that
    // does not exist, and the scratch folder itself, as the output file.
    const Case cases[] = {
        { kv::cli::runFillsCommand, "--seed 10000", 2, "seed must lie between 0 and 9999" },
        { kv::cli::runFillsCommand, "--seed -1", 2, "seed must lie between 0 and 9999" },
        { kv::cli::runFillsCommand, "--seed twelve", 2, "seed must be a whole number" },
        { kv::cli::runFillsCommand, "--seed", 2, "--seed needs a value" },
        { kv::cli::runFillsCommand, "--loud", 2, "unknown option --loud" },
        { kv::cli::runExportFillCommand, "", 2, "give its index 0 to 11" },
        { kv::cli::runExportFillCommand, "12", 2, "fill index must lie between 0 and 11" },
        { kv::cli::runExportFillCommand, "x", 2, "fill index must be a whole number" },
        { kv::cli::runExportFillCommand, "1 2", 2, "unexpected argument '2'" },
        { kv::cli::runExportFillCommand, "1 --tempo 0.5", 2, "tempo must lie above 1 bpm" },
        { kv::cli::runExportFillCommand, "1 --tempo fast", 2, "tempo must be a number" },
        { kv::cli::runExportFillCommand, "1 --swing 120", 2, "swing must lie between 0 and 100" },
        { kv::cli::runExportFillCommand, "1 --dynamics -5", 2, "dynamics must lie between 0 and 100" },
        { kv::cli::runExportFillCommand, "1 -o " + missingFolder, 1, "cannot write" },
        { kv::cli::runExportFillCommand, "1 -o " + scratch.folder.getFullPathName(), 1, "cannot write" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.words.toStdString());
        const auto result = run (c.command, c.words);
        EXPECT_EQ (result.code, c.code);
        // Only a substring of standard error is matched, so wording around each message may
        // change.
        EXPECT_NE (result.err.find (c.message), std::string::npos) << result.err;
        EXPECT_TRUE (result.out.empty());
    }

    // The failed writes must leave the scratch folder in place and empty, with no partial or
    // temporary file.
    EXPECT_TRUE (scratch.folder.isDirectory());
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
} // namespace
