/*
 * Drives the render command end to end through runCommand and checks what it leaves on disk. The
 * first test passes every option at once. It then reads the mix back as WAV, looks for the three
 * stem files, and restores the saved state into a fresh processor to compare it with one that only
 * loaded the same preset. The second test runs a table of bad option sets. Each must exit with 1,
 * print a matching message and leave no mix file behind.
 */
#include "plugin/KestravoAudioProcessor.h"
#include "presets/KvPresetManager.h"

#include "support/CommandOutput.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
// The demo MIDI file is found from the source-directory macro set at build time, so the tests do
// not depend on the working folder.
const auto groove = juce::File (KESTRAVO_SOURCE_DIR).getChildFile ("demo/groove.mid");

// Reads a parameter's current plain value through the tree's raw atomic. The ID must name an
// existing parameter.
float valueOf (KestravoAudioProcessor& processor, const char* id)
{
    return processor.getParameterTree().getRawParameterValue (id)->load();
}
} // namespace

// Every option reaching the render: the file's format, the stems, the preset then the settings on
// top of it, and the state saved afterwards.
TEST (RenderCommand, OptionsShapeTheRenderAndTheSavedState)
{
    const kv::test::ScratchFolder scratch;
    const auto mix = scratch.file ("mix.wav");
    const auto stems = scratch.file ("stems");
    const auto state = scratch.file ("after.kstate");

    const auto result = kv::test::runCommand (juce::StringArray { "render",
                                                                  "--midi",
                                                                  groove.getFullPathName(),
                                                                  "--out",
                                                                  mix.getFullPathName(),
                                                                  "--stems",
                                                                  stems.getFullPathName(),
                                                                  "--rate",
                                                                  "44100",
                                                                  "--bits",
                                                                  "16",
                                                                  "--block",
                                                                  "100",
                                                                  "--tail",
                                                                  "0.25",
                                                                  "--no-transport",
                                                                  "--preset",
                                                                  "3",
                                                                  "--set",
                                                                  "drive=33",
                                                                  "--set",
                                                                  "tom_1_tune=5000",
                                                                  "--save-state",
                                                                  state.getFullPathName() });
    // ASSERT stops the test here, with stderr printed, before it reads files that a failed run
    // would not have written.
    ASSERT_EQ (result.code, 0) << result.err;
    EXPECT_TRUE (result.out.startsWith ("rendered ")) << result.out;
    // 5000 is above the tom tune range, so the command clamps it to the top value, 400, and warns
    // instead of failing. The restored state below confirms the clamped value.
    EXPECT_TRUE (result.err.contains ("warning: tom_1_tune = 5000 is outside 60 .. 400; using 400")) << result.err;

    juce::WavAudioFormat wav;
    // Once opened, the released stream belongs to the reader, and createReaderFor deletes it if
    // opening fails. The unique_ptr owns the reader.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (mix.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    // The --bits 16 and --rate 44100 options must show up in the written header.
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_DOUBLE_EQ (reader->sampleRate, 44100.0);
    // --stems names a folder that must receive files named LOW, MID and HIGH.
    for (const auto* stem : { "LOW.wav", "MID.wav", "HIGH.wav" })
        EXPECT_TRUE (stems.getChildFile (stem).existsAsFile()) << stem;

    juce::MemoryBlock saved;
    ASSERT_TRUE (state.loadFileAsData (saved));
    // presetOnly loads preset 3 with nothing on top of it. It is the reference for every value
    // that --set did not touch.
    KestravoAudioProcessor restored, presetOnly;
    ASSERT_TRUE (restored.restoreState (saved.getData(), (int) saved.getSize()));
    presetOnly.getPresetManager().loadPreset (3);

    // --set overrides the preset: drive holds 33 as given, and tom 1 tune holds the clamped 400.
    EXPECT_FLOAT_EQ (valueOf (restored, "drive"), 33.0f);
    EXPECT_FLOAT_EQ (valueOf (restored, "tom_1_tune"), 400.0f);
    // Untouched parameters must equal preset 3's own values. This shows the preset was applied
    // first and the settings after it.
    EXPECT_FLOAT_EQ (valueOf (restored, "tom_2_tune"), valueOf (presetOnly, "tom_2_tune"));
    EXPECT_FLOAT_EQ (valueOf (restored, "room_mix"), valueOf (presetOnly, "room_mix"));
}

// Each case lacks a resource or is malformed in one way. The command must name the problem on
// stderr, exit with 1 and never create the mix file, not even in part.
TEST (RenderCommand, FailuresLeaveNoFileAndExitWithOne)
{
    const kv::test::ScratchFolder scratch;
    const auto mix = scratch.file ("mix.wav").getFullPathName();

    struct Case
    {
        juce::StringArray options;
        const char* message;
    };

    // In order: a MIDI file that does not exist, an output under the missing folder "no", an
    // unknown parameter, a non-numeric preset, and the MIDI file passed as a state. The preset
    // case only pins the command's error prefix, not the rest of the message.
    const Case cases[] = {
        { { "--midi", scratch.file ("none.mid").getFullPathName(), "--out", mix }, "no such MIDI file" },
        { { "--midi", groove.getFullPathName(), "--out", scratch.file ("no/mix.wav").getFullPathName() }, "does not exist" },
        { { "--midi", groove.getFullPathName(), "--out", mix, "--set", "tom_9_tune=1" }, "unknown parameter ID 'tom_9_tune'" },
        { { "--midi", groove.getFullPathName(), "--out", mix, "--preset", "no such preset" }, "kestravo render: " },
        { { "--midi", groove.getFullPathName(), "--out", mix, "--state", groove.getFullPathName() }, "cannot restore a state" },
    };

    for (const auto& c : cases)
    {
        // Copies the options so the command word can be put in front without changing the table.
        auto words = c.options;
        words.insert (0, "render");
        // SCOPED_TRACE labels every failure with the full command line, since the loop gives no
        // other hint of which case failed.
        SCOPED_TRACE (words.joinIntoString (" ").toStdString());

        const auto result = kv::test::runCommand (words);
        EXPECT_EQ (result.code, 1);
        EXPECT_TRUE (result.err.contains (c.message)) << result.err;
        // Checked after every case, because all cases write to the same path and a file left by
        // one case would hide the next.
        EXPECT_FALSE (scratch.file ("mix.wav").exists());
    }
}
