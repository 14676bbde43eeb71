/*
 * Tests the pieces beneath the render command directly. MidiTimeline reads a standard MIDI file
 * into timed events, applyParameterSetting applies one ID=value setting to the parameter tree, and
 * renderTimeline drives a processor offline into WAV files. A helper builds a small format-1 file
 * in memory with one tempo change and a 3/4 meter, so expected times can be worked out by hand.
 * The renderer tests check that output is byte-identical across runs, the file length, that
 * nothing is left after a failure, and where the first strike lands in both timing modes.
 */
#include "plugin/KestravoAudioProcessor.h"
#include "tools/cli/MidiTimeline.h"
#include "tools/cli/OfflineRenderer.h"
#include "tools/cli/ParameterSetting.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

using namespace kv::cli;

namespace
{
// Tick resolution written into the test files. Quarter n sits at tick n * 480.
constexpr int ticksPerQuarter = 480;

// A format-1 file: a tempo track (120 bpm, then 60 bpm from quarter 4, meter 3/4) and a note track.
juce::MemoryBlock makeMidiFile (std::initializer_list<std::pair<int, int>> noteTicksAndNotes)
{
    juce::MidiMessageSequence tempo, notes;
    // 500000 µs per quarter is 120 bpm. The 1000000 µs event at quarter 4 halves the tempo to 60
    // bpm.
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0);
    tempo.addEvent (juce::MidiMessage::timeSignatureMetaEvent (3, 4), 0);
    tempo.addEvent (juce::MidiMessage::tempoMetaEvent (1000000), 4 * ticksPerQuarter);
    for (const auto& [tick, note] : noteTicksAndNotes)
    {
        // Each note is on channel 10 and lasts 60 ticks, so every note adds one note-on and one
        // note-off event.
        notes.addEvent (juce::MidiMessage::noteOn (10, note, (juce::uint8) 100), tick);
        notes.addEvent (juce::MidiMessage::noteOff (10, note), tick + 60);
    }

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarter);
    file.addTrack (tempo);
    file.addTrack (notes);
    juce::MemoryOutputStream out;
    // Written as format 1, so tempo and notes stay on separate tracks and the reader has to merge
    // them.
    file.writeTo (out, 1);
    return out.getMemoryBlock();
}

// Reads through a stream over the bytes without copying them. When the result is empty, error
// holds the reason.
std::optional<MidiTimeline> timelineOf (const juce::MemoryBlock& bytes, juce::String& error)
{
    juce::MemoryInputStream in (bytes, false);
    return MidiTimeline::read (in, error);
}

} // namespace

TEST (MidiTimeline, AppliesTheTempoMapAndMeter)
{
    juce::String error;
    // Notes at quarters 0, 4 and 6 give six events. The assertion shows that tempo and meter
    // events are not among them.
    const auto timeline = timelineOf (makeMidiFile ({ { 0, 38 }, { 4 * ticksPerQuarter, 36 }, { 6 * ticksPerQuarter, 40 } }), error);
    ASSERT_TRUE (timeline.has_value()) << error;

    const auto& events = timeline->events();
    ASSERT_EQ (events.size(), 6u);
    EXPECT_DOUBLE_EQ (events[0].seconds, 0.0);
    EXPECT_NEAR (events[2].seconds, 2.0, 1.0e-9); // four quarters at 120 bpm
    EXPECT_NEAR (events[4].seconds, 4.0, 1.0e-9); // two more at 60 bpm
    EXPECT_TRUE (events[4].message.isNoteOn());
    EXPECT_EQ (events[4].message.getNoteNumber(), 40);

    // 3 s is one second past the tempo change at 2 s. At 60 bpm that adds one quarter, so 4 + 1 =
    // 5 quarters. The bpm and meter are read from the map at that point.
    const auto at3s = timeline->positionAt (3.0);
    EXPECT_NEAR (at3s.quarterNotes, 5.0, 1.0e-9);
    EXPECT_DOUBLE_EQ (at3s.bpm, 60.0);
    EXPECT_EQ (at3s.beatsPerBar, 3);
    // Before the change, 1 s at 120 bpm is two quarters.
    EXPECT_NEAR (timeline->positionAt (1.0).quarterNotes, 2.0, 1.0e-9);
}

TEST (MidiTimeline, RejectsWhatIsNotAStandardMidiFile)
{
    // Short and malformed byte strings. Each must yield no timeline and a non-empty message.
    const char* inputs[] = { "", "MThd", "RIFF....WAVEfmt ", "MThd\0\0\0\6\0\1\0\2\1\xe0MTrk\xff\xff\xff\xff" };
    for (const auto* text : inputs)
    {
        juce::MemoryBlock bytes (text, std::strlen (text));
        juce::String error;
        EXPECT_FALSE (timelineOf (bytes, error).has_value()) << text;
        EXPECT_TRUE (error.isNotEmpty());
    }

    juce::String error;
    // load reports a missing file itself, in the same words the render command prints for it.
    EXPECT_FALSE (MidiTimeline::load (juce::File ("/no/such/file.mid"), error).has_value());
    EXPECT_TRUE (error.contains ("no such MIDI file"));
}

TEST (ParameterSetting, ClampsWarnsAndRefusesUnknownIds)
{
    KestravoAudioProcessor p;
    auto& tree = p.getParameterTree();
    const auto& raw = p.getRawParameters();

    struct Case
    {
        const char* setting;
        bool ok;
        bool warns;
        kv::Param slot;
        float expected;
    };
    // All cases run in order on one processor, so the refused cases expect tom 1 tune still at the
    // 400 left by the second case. 123.456 must land within 0.001 of 123.46, so the value is
    // snapped to a step, not stored as typed. Choice parameters accept a name (LIVE gives index 1)
    // or an index. Toggles accept "on". A wear_span of 1 is below range, so it clamps to 4 and
    // warns.
    const Case cases[] = {
        { "tom_1_tune=123.456", true, false, kv::tom1Tune, 123.46f },  { "tom_1_tune=5000", true, true, kv::tom1Tune, 400.0f },
        { "timing_mode=LIVE", true, false, kv::timingMode, 1.0f },     { "phrase_zone=2", true, false, kv::phraseZone, 2.0f },
        { "sample_reverse=on", true, false, kv::sampleReverse, 1.0f }, { "wear_span=1", true, true, kv::wearSpan, 4.0f },
        { "tom_9_tune=100", false, false, kv::tom1Tune, 400.0f },      { "tom_1_tune=loud", false, false, kv::tom1Tune, 400.0f },
        { "tom_1_tune=nan", false, false, kv::tom1Tune, 400.0f },      { "=3", false, false, kv::tom1Tune, 400.0f },
    };

    for (const auto& c : cases)
    {
        juce::String error, warning;
        EXPECT_EQ (applyParameterSetting (tree, c.setting, error, warning), c.ok) << c.setting;
        EXPECT_EQ (warning.isNotEmpty(), c.warns) << c.setting;
        EXPECT_EQ (error.isNotEmpty(), ! c.ok) << c.setting;
        // Reads the stored value through the processor's raw parameter array, indexed by slot,
        // instead of looking it up by ID.
        EXPECT_NEAR (raw[c.slot], c.expected, 1.0e-3f) << c.setting;
    }
}

TEST (OfflineRenderer, WritesCompleteFilesIdenticallyForIdenticalInput)
{
    const kv::test::ScratchFolder temp;
    juce::String error;
    const auto timeline = timelineOf (makeMidiFile ({ { 0, 36 }, { 240, 38 }, { 480, 40 }, { 960, 38 } }), error);
    ASSERT_TRUE (timeline.has_value());

    // Only the tail and the stems folder are set. The header checks below show the defaults are 48
    // kHz, 24-bit stereo.
    RenderOptions options;
    options.tailSeconds = 0.5;
    options.stemsDirectory = temp.file ("stems");

    juce::MemoryBlock first, second;
    // Each pass uses a fresh processor, so equal bytes show the render depends only on its input,
    // not on state left by an earlier run.
    for (auto* target : { &first, &second })
    {
        KestravoAudioProcessor processor;
        options.output = temp.file ("out.wav");
        const auto result = renderTimeline (processor, *timeline, options);
        ASSERT_TRUE (result.ok) << result.error;
        // Four files: the mix and the three stems.
        EXPECT_EQ (result.filesWritten.size(), 4);
        ASSERT_TRUE (options.output.loadFileAsData (*target));
        for (const auto* stem : { "LOW.wav", "MID.wav", "HIGH.wav" })
            EXPECT_TRUE (options.stemsDirectory.getChildFile (stem).existsAsFile());
    }
    EXPECT_EQ (first, second);

    // 24-bit stereo at 48 kHz: header plus the song (about 1.5 s at these tempi) and the tail.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::MemoryInputStream (first, false), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_DOUBLE_EQ (reader->sampleRate, 48000.0);
    // The length is the timeline's length plus the tail, rounded up to whole samples. For example,
    // a 1.0 s timeline would give ceil(1.5 * 48000) = 72000 samples.
    EXPECT_EQ (reader->lengthInSamples, (juce::int64) std::ceil ((timeline->lengthSeconds() + 0.5) * 48000.0));
}

TEST (OfflineRenderer, AFailedRenderLeavesNoFileBehind)
{
    const kv::test::ScratchFolder temp;
    juce::String error;
    const auto timeline = timelineOf (makeMidiFile ({ { 0, 36 } }), error);
    ASSERT_TRUE (timeline.has_value());

    KestravoAudioProcessor processor;
    RenderOptions options;
    // The parent folder is never created, so opening the output must fail.
    options.output = temp.file ("missing-folder").getChildFile ("out.wav");
    const auto result = renderTimeline (processor, *timeline, options);
    EXPECT_FALSE (result.ok);
    EXPECT_TRUE (result.error.isNotEmpty());

    juce::Array<juce::File> leftovers;
    // Searches recursively for files and folders, so neither a partial WAV nor a created folder
    // may remain.
    temp.folder().findChildFiles (leftovers, juce::File::findFilesAndDirectories, true);
    EXPECT_TRUE (leftovers.isEmpty());
}

TEST (OfflineRenderer, CompensatesTheLatencySoStrikesLandOnTime)
{
    const kv::test::ScratchFolder temp;
    juce::String error;
    const auto timeline = timelineOf (makeMidiFile ({ { ticksPerQuarter, 38 } }), error); // at 0.5 s
    ASSERT_TRUE (timeline.has_value());

    // Timing mode 0 and 1, labelled STUDIO and LIVE in the failure message. Both must put the
    // first sound at the same sample.
    for (const float timing : { 0.0f, 1.0f })
    {
        KestravoAudioProcessor processor;
        juce::String setError, warning;
        // Each pass gets a fresh processor with flux at 0 and the timing mode under test. A
        // refused setting stops the test.
        ASSERT_TRUE (applyParameterSetting (processor.getParameterTree(), "flux=0", setError, warning));
        ASSERT_TRUE (applyParameterSetting (processor.getParameterTree(), "timing_mode=" + juce::String (timing), setError, warning));

        RenderOptions options;
        options.tailSeconds = 0.2;
        options.bitsPerSample = 32;
        options.output = temp.file ("hit.wav");
        ASSERT_TRUE (renderTimeline (processor, *timeline, options).ok);

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (options.output.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);

        // Scans both channels for the first non-zero sample. If the file is silent, first stays
        // -1.
        int first = -1;
        for (int i = 0; i < audio.getNumSamples() && first < 0; ++i)
            if (audio.getSample (0, i) != 0.0f || audio.getSample (1, i) != 0.0f)
                first = i;
        // The strike is at 0.5 s and the default rate is 48 kHz, so it belongs at 0.5 * 48000 =
        // 24000. The one-sample tolerance allows only rounding, so any latency left uncompensated
        // would show as a later onset.
        EXPECT_NEAR (first, 24000, 1) << (timing > 0.5f ? "LIVE" : "STUDIO");
    }
}
