/*
 * Runs the analyse command as a child process through runCommand and checks its exit code,
 * standard output and standard error: JSON and text reports for a long tone, the empty result for
 * silence, and refusals of bad files and arguments.
 */
#include "support/AudioFixtures.h"
#include "support/CommandOutput.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
using kv::test::makeTone;
using kv::test::runCommand;
using kv::test::ScratchFolder;
using kv::test::writeWav;

TEST (AnalyseCommand, ReportsWhatLoadingWouldFind)
{
    const ScratchFolder scratch;
    // Four seconds of a stereo 100 Hz tone at 44.1 kHz, longer than the command keeps.
    const auto file = writeWav (scratch, "long.wav", makeTone (100.0, 44100.0, 4 * 44100, 2), 44100.0);

    const auto result = runCommand (juce::StringArray { "analyse", file.getFullPathName(), "--json", "--rate", "48000" });
    ASSERT_EQ (result.code, 0) << result.err;

    const auto json = juce::JSON::parse (result.out);
    EXPECT_EQ (json["format"].toString(), "WAV file");
    EXPECT_EQ ((int) json["channels"], 2);
    EXPECT_EQ ((double) json["sourceRate"], 44100.0);
    EXPECT_EQ ((int) json["sourceFrames"], 4 * 44100);
    // Of 176400 source frames only 132300, three seconds, are kept and the report flags the cut;
    // resampled to the requested 48 kHz those become 144000 prepared frames.
    EXPECT_EQ ((int) json["keptFrames"], 3 * 44100);
    EXPECT_TRUE ((bool) json["truncated"]);
    EXPECT_EQ ((int) json["preparedFrames"], 3 * 48000);
    EXPECT_NEAR ((double) json["detectedPitch"], 100.0, 0.1);

    // Three tunings come back; only the first and last are pinned.
    const auto* tunings = json["autoTuneTunings"].getArray();
    ASSERT_NE (tunings, nullptr);
    ASSERT_EQ (tunings->size(), 3);
    EXPECT_NEAR ((double) (*tunings)[0], 67.59, 0.1);
    EXPECT_NEAR ((double) (*tunings)[2], 144.83, 0.1);

    // Without --json the same figures come as text.
    const auto text = runCommand (juce::StringArray { "analyse", file.getFullPathName() });
    EXPECT_EQ (text.code, 0);
    EXPECT_TRUE (text.out.contains ("tom 1 / 2 / 3: 67.")) << text.out;
}

TEST (AnalyseCommand, NoPitchMeansNoRetuning)
{
    const ScratchFolder scratch;
    juce::AudioBuffer<float> silence (1, 4800);
    // A new AudioBuffer is not cleared, so zeroing makes it real silence.
    silence.clear();
    const auto file = writeWav (scratch, "silence.wav", silence, 48000.0);

    const auto result = runCommand (juce::StringArray { "analyse", file.getFullPathName(), "--json" });
    ASSERT_EQ (result.code, 0) << result.err;
    const auto json = juce::JSON::parse (result.out);
    // With no pitch found the pitch reads 0 and no tunings are offered.
    EXPECT_EQ ((double) json["detectedPitch"], 0.0);
    EXPECT_EQ (json["autoTuneTunings"].getArray()->size(), 0);
}

TEST (AnalyseCommand, FailuresGoToStandardErrorWithANonZeroExit)
{
    const ScratchFolder scratch;
    juce::MemoryBlock noise (2048);
    // Seeded random bytes under a .wav name; the same bytes on every run.
    juce::Random (9).fillBitsRandomly (noise.getData(), noise.getSize());
    const auto unreadable = scratch.write ("noise.wav", noise);

    struct Case
    {
        const char* what;
        juce::StringArray words;
        int code;
        const char* message;
    };
    // Exit code 1 marks a file that cannot be read; 2 marks a wrong command line.
    const Case cases[] = {
        { "missing file", { "analyse", scratch.file ("missing.wav").getFullPathName() }, 1, "no such file" },
        { "unreadable file", { "analyse", unreadable.getFullPathName() }, 1, "not a readable audio file" },
        { "no file", { "analyse" }, 2, "FILE is required" },
        { "two files", { "analyse", "a.wav", "b.wav" }, 2, "unexpected argument 'b.wav'" },
        { "bad rate", { "analyse", unreadable.getFullPathName(), "--rate", "fast" }, 2, "--rate must be a number" },
        { "rate out of range", { "analyse", unreadable.getFullPathName(), "--rate", "10" }, 2, "--rate must lie between" },
        { "unknown option", { "analyse", unreadable.getFullPathName(), "--loud" }, 2, "unknown option" },
    };

    for (const auto& c : cases)
    {
        const auto result = runCommand (c.words);
        EXPECT_EQ (result.code, c.code) << c.what;
        // A failure writes nothing to standard output.
        EXPECT_TRUE (result.out.isEmpty()) << c.what;
        EXPECT_TRUE (result.err.contains (c.message)) << c.what << ": " << result.err;
    }
}
} // namespace
