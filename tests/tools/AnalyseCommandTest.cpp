#include "tools/ToolRun.h"

#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

namespace
{
kv::test::ToolRun analyse (juce::StringArray words)
{
    words.insert (0, "analyse");
    return kv::test::runTool (words);
}

TEST (AnalyseCommand, ReportsWhatLoadingWouldFind)
{
    const kv::test::ScratchFolder scratch;
    const auto file = scratch.write ("long.wav", kv::test::encodeWav (kv::test::makeTone (100.0, 44100.0, 4 * 44100, 2), 44100.0));

    const auto result = analyse ({ file.getFullPathName(), "--json", "--rate", "48000" });
    ASSERT_EQ (result.code, 0) << result.err;

    const auto json = juce::JSON::parse (result.out);
    EXPECT_EQ (json["format"].toString(), "WAV file");
    EXPECT_EQ ((int) json["channels"], 2);
    EXPECT_EQ ((double) json["sourceRate"], 44100.0);
    EXPECT_EQ ((int) json["sourceFrames"], 4 * 44100);
    EXPECT_EQ ((int) json["keptFrames"], 3 * 44100);
    EXPECT_TRUE ((bool) json["truncated"]);
    EXPECT_EQ ((int) json["preparedFrames"], 3 * 48000);
    EXPECT_NEAR ((double) json["detectedPitch"], 100.0, 0.1);

    const auto* tunings = json["autoTuneTunings"].getArray();
    ASSERT_NE (tunings, nullptr);
    ASSERT_EQ (tunings->size(), 3);
    EXPECT_NEAR ((double) (*tunings)[0], 67.59, 0.1);
    EXPECT_NEAR ((double) (*tunings)[2], 144.83, 0.1);

    const auto text = analyse ({ file.getFullPathName() });
    EXPECT_EQ (text.code, 0);
    EXPECT_TRUE (text.out.contains ("tom 1 / 2 / 3: 67.")) << text.out;
}

TEST (AnalyseCommand, NoPitchMeansNoRetuning)
{
    const kv::test::ScratchFolder scratch;
    juce::AudioBuffer<float> silence (1, 4800);
    silence.clear();
    const auto file = scratch.write ("silence.wav", kv::test::encodeWav (silence, 48000.0));

    const auto result = analyse ({ file.getFullPathName(), "--json" });
    ASSERT_EQ (result.code, 0) << result.err;
    const auto json = juce::JSON::parse (result.out);
    EXPECT_EQ ((double) json["detectedPitch"], 0.0);
    EXPECT_EQ (json["autoTuneTunings"].getArray()->size(), 0);
}

TEST (AnalyseCommand, FailuresGoToStandardErrorWithANonZeroExit)
{
    const kv::test::ScratchFolder scratch;
    juce::MemoryBlock noise (2048);
    juce::Random (9).fillBitsRandomly (noise.getData(), noise.getSize());
    const auto unreadable = scratch.write ("noise.wav", noise);

    struct Case
    {
        const char* what;
        juce::StringArray words;
        int code;
        const char* message;
    };
    const Case cases[] = {
        { "missing file", { scratch.file ("missing.wav").getFullPathName() }, 1, "no such file" },
        { "unreadable file", { unreadable.getFullPathName() }, 1, "not a readable audio file" },
        { "no file", {}, 2, "FILE is required" },
        { "two files", { "a.wav", "b.wav" }, 2, "unexpected argument 'b.wav'" },
        { "bad rate", { unreadable.getFullPathName(), "--rate", "fast" }, 2, "--rate must be a number" },
        { "rate out of range", { unreadable.getFullPathName(), "--rate", "10" }, 2, "--rate must lie between" },
        { "unknown option", { unreadable.getFullPathName(), "--loud" }, 2, "unknown option" },
    };

    for (const auto& c : cases)
    {
        const auto result = analyse (c.words);
        EXPECT_EQ (result.code, c.code) << c.what;
        EXPECT_TRUE (result.out.isEmpty()) << c.what;
        EXPECT_TRUE (result.err.contains (c.message)) << c.what << ": " << result.err;
    }
}
} // namespace
