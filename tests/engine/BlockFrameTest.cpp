/*
 * Tests the processor's block framing: how each block's timing comes from the play head or from
 * the engine clock, how MIDI and editor notes become stamped, queued hits, how events past a
 * block's end and overlong blocks are handled, and how odd buffers, an unprepared processor and a
 * second prepare are dealt with. Each test builds a ProcessorHarness at a rate and block size and
 * feeds it blocks, then reads the block frame's timing, counters and hit queue and the editor
 * link's atomics. midiOf builds each block's MIDI input.
 */
#include "support/ProcessorHarness.h"
#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

using kv::test::ProcessorHarness;

namespace
{
// 12 ms at 48 kHz is 0.012 × 48000 = 576 samples, the delay the STUDIO strikes carry once flux is
// zero.
constexpr int studioDelayAt48k = 576;

// Each pair is a message and its sample offset within the block, added in the order listed.
juce::MidiBuffer midiOf (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
{
    juce::MidiBuffer midi;
    for (const auto& [message, offset] : events)
        midi.addEvent (message, offset);
    return midi;
}
} // namespace

TEST (BlockFrame, PositionRunsFromTheEngineClockWithoutAPlayHead)
{
    ProcessorHarness h (48000.0, 480);
    // With no play head the block frame takes its position from its own clock and its tempo and
    // metre from the defaults, 120 bpm and 4 beats per bar.
    h.processor.setPlayHead (nullptr);

    // 100 blocks of 480 samples at 48 kHz make 48000 samples, one second, which is what the sample
    // counter must show.
    for (int block = 0; block < 100; ++block)
        h.process (480);

    // 100 blocks of 10 ms at 120 bpm: the last block starts 0.99 s in, at 1.98 quarter notes.
    const auto& timing = h.processor.getBlockFrame().lastTiming();
    EXPECT_NEAR (timing.position, 0.99 * 2.0, 1.0e-9);
    EXPECT_DOUBLE_EQ (timing.tempo, 120.0);
    EXPECT_EQ (timing.beatsPerBar, 4);
    EXPECT_FALSE (h.processor.getEditorLink().transportRunning.load());
    EXPECT_EQ (h.processor.getEditorLink().sampleCounter.load(), 48000);
}

TEST (BlockFrame, TransportReadingAndItsFallbacks)
{
    ProcessorHarness h (48000.0, 512);
    auto& link = h.processor.getEditorLink();
    const auto& timing = h.processor.getBlockFrame().lastTiming();

    // Judging by the checks, the arguments are tempo, position in quarter notes, whether playing,
    // and beats per bar.
    h.playHead.set (90.0, 17.25, true, 3);
    h.process (512);
    EXPECT_DOUBLE_EQ (timing.position, 17.25);
    EXPECT_DOUBLE_EQ (timing.tempo, 90.0);
    EXPECT_EQ (timing.beatsPerBar, 3);
    EXPECT_TRUE (link.transportRunning.load());

    // Stopped: the position comes from the engine clock at the host's tempo.
    h.playHead.set (90.0, 17.25, false, 3);
    h.process (512);
    // The second block starts at sample 512: 512 / 48000 s at 1.5 beats per second is 0.016
    // quarter notes; the host's 17.25 is ignored while stopped.
    EXPECT_DOUBLE_EQ (timing.position, 512.0 / 48000.0 * 90.0 / 60.0);
    EXPECT_FALSE (link.transportRunning.load());

    // A play head that answers nothing: every default.
    h.playHead.reports = false;
    h.process (512);
    EXPECT_DOUBLE_EQ (timing.tempo, 120.0);
    EXPECT_EQ (timing.beatsPerBar, 4);
    EXPECT_FALSE (timing.playing);
}

TEST (BlockFrame, NotesAreClassifiedOnAnyChannel)
{
    ProcessorHarness h (48000.0, 512);
    h.set ("flux", 0.0f); // no timing flux: every STUDIO strike is exactly 12 ms late
    auto midi = midiOf ({
        { juce::MidiMessage::noteOn (16, 38, (juce::uint8) 100), 100 }, // strikes tom 2 on channel 16
        { juce::MidiMessage::noteOn (1, 36, (juce::uint8) 0), 120 },    // velocity 0: a note-off
        { juce::MidiMessage::noteOff (1, 40), 130 },
        { juce::MidiMessage::controllerEvent (1, 7, 100), 140 },
        { juce::MidiMessage::noteOn (1, 37, (juce::uint8) 90), 150 }, // not a tom
        { juce::MidiMessage::pitchWheel (1, 9000), 160 },
    });
    h.process (512, midi);

    // A stamp is one past the sample where the note was taken (offset 100 gives 101), so 0 means
    // never struck.
    EXPECT_EQ (h.stamp (38), 101);
    EXPECT_EQ (h.stamp (36), 0);
    EXPECT_EQ (h.stamp (40), 0);
    EXPECT_EQ (h.stamp (37), 0);
    // Only the note-on for 38 counts: the velocity-0 note-on, note-off, controller, pitch wheel
    // and the non-tom note 37 add no hit.
    EXPECT_EQ (h.processor.getBlockFrame().getHitCounter(), 1);

    // STUDIO holds the strike back by 12 ms: still queued after its arrival block.
    const auto& queue = h.processor.getBlockFrame().hitQueue();
    ASSERT_EQ (queue.size(), 1);
    EXPECT_EQ (queue.at (0).request.note, 38);
    // Queued at arrival plus the delay, 100 + 576 = 676 in engine samples.
    EXPECT_EQ (queue.at (0).time, 100 + studioDelayAt48k);

    h.process (512);
    // 676 lies in the second block (samples 512 to 1023), so the hit is started and leaves the
    // queue.
    EXPECT_EQ (h.processor.getBlockFrame().hitQueue().size(), 0); // started at 676 and compacted away
}

TEST (BlockFrame, EditorNotesComeFirstInQueueOrder)
{
    ProcessorHarness h (48000.0, 512);
    h.set ("timing_mode", 1.0f);
    auto& link = h.processor.getEditorLink();
    link.uiNotes.push (40, true, 127);
    link.uiNotes.push (36, true, 64);

    auto midi = midiOf ({ { juce::MidiMessage::noteOn (1, 38, (juce::uint8) 100), 0 } });
    // Even with no samples, the notes are taken at sample 0 and stamped 1, while the clock stays
    // at 0.
    h.process (0, midi); // an empty block still handles its notes

    // The editor's notes are queued ahead of the MIDI note, in the order they were pushed.
    EXPECT_EQ (h.stamp (40), 1);
    EXPECT_EQ (h.stamp (36), 1);
    EXPECT_EQ (h.stamp (38), 1);
    EXPECT_EQ (h.processor.getBlockFrame().getHitCounter(), 3);
    EXPECT_EQ (h.processor.getBlockFrame().getSampleCounter(), 0);
    const auto& queue = h.processor.getBlockFrame().hitQueue();
    ASSERT_EQ (queue.size(), 3);
    EXPECT_EQ (queue.at (0).request.note, 40);
    EXPECT_EQ (queue.at (1).request.note, 36);
    EXPECT_EQ (queue.at (2).request.note, 38);
    // Editor velocities are scaled by 127 into 0..1.
    EXPECT_FLOAT_EQ (queue.at (1).request.velocity, 64.0f / 127.0f);
}

TEST (BlockFrame, EventsOutsideTheBlockAreHandledAtItsEdges)
{
    ProcessorHarness h (48000.0, 512);
    h.set ("timing_mode", 1.0f);
    h.process (64);
    // Offset 700 is past the 128-sample block, so the note is taken at its last sample: 64 + 127 =
    // 191, stamped 192.
    auto midi = midiOf ({ { juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 700 } });
    h.process (128, midi);
    EXPECT_EQ (h.stamp (36), 64 + 127 + 1);
}

TEST (BlockFrame, OverlongBlocksAreProcessedInSlices)
{
    ProcessorHarness h (48000.0, 256);
    h.set ("flux", 0.0f);
    h.reserve (1000);
    auto midi = midiOf ({ { juce::MidiMessage::noteOn (1, 40, (juce::uint8) 127), 900 } });
    // A 1000-sample block with the harness prepared for 256 is cut into slices; the note at 900
    // still lands at 901 and is queued at 900 + 576 = 1476.
    h.process (1000, midi);

    EXPECT_EQ (h.processor.getBlockFrame().getSampleCounter(), 1000);
    EXPECT_EQ (h.stamp (40), 901);
    EXPECT_EQ (h.processor.getBlockFrame().hitQueue().at (0).time, 900 + studioDelayAt48k);
}

// Fewer channels than the buses need: the channels there are carry the strike, finite and at a sane
// level (the default sound peaks near full scale; the ceiling is four times that), and time runs on.
TEST (BlockFrame, BuffersWithFewerChannelsThanTheBusesAreSafe)
{
    constexpr int blockSize = 256;
    constexpr int blocksPerLayout = 20; // the strike starts 12 ms late and rings on
    constexpr float ceiling = 4.0f;

    ProcessorHarness h (48000.0, blockSize);
    juce::MidiBuffer none;

    for (int channels : { 0, 1, 3 })
    {
        SCOPED_TRACE (testing::Message() << channels << " channels");
        // Each layout gets a fresh buffer with fewer channels than the buses, from none at all to
        // three.
        juce::AudioBuffer<float> small (channels, blockSize);
        auto strike = midiOf ({ { juce::MidiMessage::noteOn (1, 38, (juce::uint8) 127), 0 } });

        float loudest = 0.0f;
        for (int block = 0; block < blocksPerLayout; ++block)
        {
            h.processor.processBlock (small, block == 0 ? strike : none);
            for (int c = 0; c < channels; ++c)
            {
                const kv::test::Signal output (small.getReadPointer (c), (size_t) blockSize);
                ASSERT_TRUE (kv::test::allFinite (output)) << "channel " << c << ", block " << block;
                loudest = std::max (loudest, kv::test::peakLevel (output));
            }
        }

        EXPECT_LE (loudest, ceiling);
        // With zero channels nothing is read, so loudest stays 0; with any channel the strike must
        // be heard.
        EXPECT_EQ (loudest > 0.0f, channels > 0);
    }
    // Three layouts of 20 blocks of 256 samples: 15360 samples, the clock running on even when no
    // channel exists.
    EXPECT_EQ (h.processor.getBlockFrame().getSampleCounter(), 3 * blocksPerLayout * blockSize);
}

TEST (BlockFrame, UnpreparedProcessorOutputsSilence)
{
    KestravoAudioProcessor p;
    juce::AudioBuffer<float> buffer (8, 128);
    buffer.applyGain (0.0f);
    // A lone 1.0 at sample 5 would survive if the input were passed through; the check proves the
    // block was overwritten with silence.
    buffer.setSample (0, 5, 1.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 127), 0);
    p.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 128), 0.0f);
}

TEST (BlockFrame, PrepareDiscardsPendingHitsAndRestartsTheClock)
{
    ProcessorHarness h (48000.0, 512);
    // At offset 500 the hit is due at 500 + 576 = 1076, past this block, so it stays queued.
    auto midi = midiOf ({ { juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 500 } });
    h.process (512, midi);
    ASSERT_EQ (h.processor.getBlockFrame().hitQueue().size(), 1);

    // Preparing again, here at another rate, must empty the queue and zero both counters.
    h.processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (h.processor.getBlockFrame().hitQueue().size(), 0);
    EXPECT_EQ (h.processor.getBlockFrame().getSampleCounter(), 0);
    EXPECT_EQ (h.processor.getBlockFrame().getHitCounter(), 0);
}

TEST (BlockFrame, AHeldZoneKeyPlaysItsFillThroughTheStrikes)
{
    ProcessorHarness h (48000.0, 512);
    h.set ("phrase_quantize", 0.0f);
    h.playHead.set (120.0, 0.0, false);
    // Note 60 on channel 3 is the held key; with a stopped transport at 120 bpm and no quantizing
    // the fill begins at once.
    auto midi = midiOf ({ { juce::MidiMessage::noteOn (3, 60, (juce::uint8) 127), 0 } });
    h.process (512, midi);

    // 200 blocks of 512 samples, about 2.1 s, for the fill to play several strikes.
    for (int block = 0; block < 200; ++block)
        h.process (512);

    auto& link = h.processor.getEditorLink();
    EXPECT_EQ (link.lastPlayedFill.load(), 0);
    EXPECT_GE (h.processor.getBlockFrame().getHitCounter(), 3);
    EXPECT_NE (h.stamp (36), 0); // every fill ends on the low tom

    // With phrases off the key does nothing at all.
    ProcessorHarness off (48000.0, 512);
    // Phrases turned off: the same key adds no hit at all.
    off.set ("phrase_enable", 0.0f);
    auto again = midiOf ({ { juce::MidiMessage::noteOn (3, 60, (juce::uint8) 127), 0 } });
    off.process (512, again);
    for (int block = 0; block < 200; ++block)
        off.process (512);
    EXPECT_EQ (off.processor.getBlockFrame().getHitCounter(), 0);
}
