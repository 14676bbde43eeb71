/*
 * Runs the fills and export-fill commands through runCommand and checks the listed patterns, that
 * exported files match saveFillMidiFile byte for byte, the default file name, and refusals of bad
 * arguments.
 */
#include "phrase/FillMidiExport.h"

#include "support/CommandOutput.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
using kv::test::runCommand;

TEST (FillCommands, FillsListsTheTwelvePatternsOfASeed)
{
    // Seed 237 fixes which patterns come out, so the figures below are pinned to it.
    const auto result = runCommand ("fills --seed 237 --json");
    ASSERT_EQ (result.code, 0) << result.err;

    const auto json = juce::JSON::parse (result.out);
    EXPECT_EQ ((int) json["seed"], 237);
    const auto* fills = json["fills"].getArray();
    ASSERT_NE (fills, nullptr);
    ASSERT_EQ (fills->size(), 12);

    const auto& first = fills->getReference (0);
    EXPECT_EQ (first["name"].toString(), "SHORT 8");
    // Tick, tom and velocity for each of the first fill's four hits.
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

    // The twelfth and last pattern spans 384 ticks.
    EXPECT_EQ (fills->getReference (11)["name"].toString(), "TWO BAR");
    EXPECT_EQ ((int) fills->getReference (11)["lengthTicks"], 384);
}

TEST (FillCommands, ExportFillWritesTheDraggedFile)
{
    const kv::test::ScratchFolder scratch;
    const auto target = scratch.file ("short.mid");
    const auto reference = scratch.file ("reference.mid");
    const auto result = runCommand ("export-fill 0 -o " + target.getFullPathName());
    ASSERT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (result.out.trim(), target.getFullPathName());

    juce::MemoryBlock written, expected;
    ASSERT_TRUE (target.loadFileAsData (written));
    // Fill 0, seed 0 and default options through saveFillMidiFile give the reference, which holds
    // the bytes the command must write.
    ASSERT_TRUE (kv::saveFillMidiFile (0, 0, {}, reference));
    ASSERT_TRUE (reference.loadFileAsData (expected));
    EXPECT_EQ (written, expected);
    // 69 bytes pins the file size even if both sides changed together.
    EXPECT_EQ (written.getSize(), 69u);

    // Options shape the file exactly as the editor's settings would.
    const auto shaped = runCommand ("export-fill 4 --seed 1234 --tempo 90 --swing 50 --dynamics 100 -o " + target.getFullPathName());
    ASSERT_EQ (shaped.code, 0) << shaped.err;
    // The brace list supplies tempo, swing and dynamics to match the command's 90, 50 and 100.
    ASSERT_TRUE (kv::saveFillMidiFile (4, 1234, { 90.0, 50.0f, 100.0f }, reference));
    ASSERT_TRUE (target.loadFileAsData (written));
    ASSERT_TRUE (reference.loadFileAsData (expected));
    EXPECT_EQ (written, expected);
}

TEST (FillCommands, ExportFillDefaultsToTheDragName)
{
    // With no -o the file goes to fillExportFolder under a name ending in the seed; the test
    // deletes it afterwards because that folder is not a scratch folder.
    const auto expected = kv::fillExportFolder().getChildFile ("KESTRAVO_BAR_FAST_4321.mid");
    const auto result = runCommand ("export-fill 7 --seed 4321");
    EXPECT_EQ (result.code, 0) << result.err;
    EXPECT_EQ (result.out.trim(), expected.getFullPathName());
    EXPECT_TRUE (expected.existsAsFile());
    expected.deleteFile();
}

TEST (FillCommands, BadArgumentsAreRefusedWithAMessage)
{
    const kv::test::ScratchFolder scratch;
    const auto& folder = scratch.folder();
    // A path inside a folder that does not exist, so writing must fail.
    const auto missingFolder = folder.getChildFile ("missing").getChildFile ("f.mid").getFullPathName();

    struct Case
    {
        juce::String line;
        int code;
        const char* message;
    };

    // Usage errors exit with 2; failures to write, whether the parent folder is missing or the
    // target is a folder, exit with 1. Seeds run 0 to 9999, fill indices 0 to 11, swing and
    // dynamics 0 to 100.
    const Case cases[] = {
        { "fills --seed 10000", 2, "seed must lie between 0 and 9999" },
        { "fills --seed -1", 2, "seed must lie between 0 and 9999" },
        { "fills --seed twelve", 2, "seed must be a whole number" },
        { "fills --seed", 2, "--seed needs a value" },
        { "fills --loud", 2, "unknown option --loud" },
        { "export-fill", 2, "INDEX is required" },
        { "export-fill 12", 2, "fill index must lie between 0 and 11" },
        { "export-fill x", 2, "fill index must be a whole number" },
        { "export-fill 1 2", 2, "unexpected argument '2'" },
        { "export-fill 1 --seed 10000", 2, "seed must lie between 0 and 9999" },
        { "export-fill 1 --tempo 0.5", 2, "tempo must lie above 1 bpm" },
        { "export-fill 1 --tempo fast", 2, "tempo must be a number" },
        { "export-fill 1 --swing 120", 2, "swing must lie between 0 and 100" },
        { "export-fill 1 --dynamics -5", 2, "dynamics must lie between 0 and 100" },
        { "export-fill 1 -o", 2, "-o needs a value" },
        { "export-fill 1 -o " + missingFolder, 1, "cannot write" },
        { "export-fill 1 -o " + folder.getFullPathName(), 1, "cannot write" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line.toStdString());
        const auto result = runCommand (c.line);
        EXPECT_EQ (result.code, c.code);
        EXPECT_TRUE (result.err.contains (c.message)) << result.err;
        EXPECT_TRUE (result.out.isEmpty());
    }

    // No refused case, even one that got as far as writing, left anything behind in the scratch
    // folder.
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
} // namespace
