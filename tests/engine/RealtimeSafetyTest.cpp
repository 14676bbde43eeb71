#include "plugin/SampleImport.h"

#include "support/AllocationCounter.h"
#include "support/AudioFixtures.h"
#include "support/ProcessorHarness.h"
#include "support/ScopedWrapperType.h"

#include <gtest/gtest.h>

#include <random>

using kv::test::ProcessorHarness;
using kv::test::ScopedAllocationCounter;

namespace
{
// A deterministic mix of MIDI: tom strikes on every channel, phrase-zone keys, note-offs,
// controllers and pitch bends, at random offsets.
void fillRandomMidi (juce::MidiBuffer& midi, std::mt19937& random, int blockSize, int maxEvents)
{
    midi.clear();
    std::uniform_int_distribution<int> byte (0, 127);
    const int numEvents = std::uniform_int_distribution<int> (0, maxEvents) (random);
    for (int e = 0; e < numEvents && blockSize > 0; ++e)
    {
        const int offset = std::uniform_int_distribution<int> (0, blockSize - 1) (random);
        const int channel = 1 + byte (random) % 16;
        const int note = (e % 3 == 0) ? 36 + 2 * (byte (random) % 3) : 60 + byte (random) % 12;
        switch (byte (random) % 5)
        {
            case 0:
            case 1: midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + byte (random) % 127)), offset); break;
            case 2: midi.addEvent (juce::MidiMessage::noteOff (channel, note), offset); break;
            case 3: midi.addEvent (juce::MidiMessage::controllerEvent (channel, byte (random), byte (random)), offset); break;
            default: midi.addEvent (juce::MidiMessage::pitchWheel (channel, byte (random) * 128), offset); break;
        }
    }
}
} // namespace

// The audio thread must never allocate nor free: every block below runs under the counter. In the
// scenarios with every stage on, a sample plays in every voice and is replaced now and then while
// voices still hold the old one, as a user dropping files would do.
TEST (RealtimeSafety, ProcessBlockNeverAllocates)
{
    // Defaults run sympathy, drive and the room; `everyStage` also turns on the transient shaper,
    // both EQs and the output gain, and makes every strike ring long enough to steal and fade.
    struct Scenario
    {
        double rate;
        int maxBlock;
        bool live;
        bool everyStage;
        bool lv2 = false; // made by the LV2 wrapper: the song position is carried across quiet blocks
    };
    const Scenario scenarios[] = { { 48000.0, 512, false, false },
                                   { 44100.0, 64, true, true },
                                   { 96000.0, 1024, false, true },
                                   { 48000.0, 256, false, true, true } };

    for (const auto& scenario : scenarios)
    {
        const kv::test::ScopedWrapperType wrapper (scenario.lv2 ? juce::AudioProcessor::wrapperType_LV2
                                                                : juce::AudioProcessor::wrapperType_Undefined);
        ProcessorHarness h (scenario.rate, scenario.maxBlock);
        h.set ("timing_mode", scenario.live ? 1.0f : 0.0f);
        if (scenario.everyStage)
        {
            for (const auto& [id, value] : { std::pair { "trans_attack", 60.0f },
                                             { "trans_sustain", -40.0f },
                                             { "eq_tilt", 4.0f },
                                             { "eq_presence_gain", 6.0f },
                                             { "out_level", -3.0f },
                                             { "drive", 80.0f },
                                             { "sympathy_amount", 100.0f },
                                             { "sympathy_thresh", -40.0f },
                                             { "tom_1_decay", 1500.0f },
                                             { "tom_2_decay", 1500.0f },
                                             { "tom_3_decay", 1500.0f },
                                             { "phrase_loop", 1.0f },
                                             { "repeat_mode", 2.0f } })
                h.set (id, value);
        }
        h.reserve (scenario.maxBlock * 3);

        const auto makeSample = [&] (double hz)
        {
            const auto tone = kv::test::makeTone (hz, scenario.rate, (int) scenario.rate / 4, 2);
            return kv::decodeEmbeddedSample (juce::Base64::toBase64 (kv::test::encodeWav (tone, scenario.rate).getData(),
                                                                     kv::test::encodeWav (tone, scenario.rate).getSize()),
                                             scenario.rate);
        };
        if (scenario.everyStage)
            h.processor.publishSample (makeSample (110.0));

        std::mt19937 random (1234);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        auto& link = h.processor.getEditorLink();

        for (int block = 0; block < 400; ++block)
        {
            // Vary the block size, including empty and over-long blocks.
            const int n = block % 50 == 7 ? 0
                                          : (block % 50 == 9 ? scenario.maxBlock * 3
                                                             : std::uniform_int_distribution<int> (1, scenario.maxBlock) (random));
            fillRandomMidi (midi, random, n, block % 20 == 0 ? 64 : 6);

            if (block % 13 == 0)
            {
                link.uiNotes.push (38, true, 100);
                link.uiNotes.push (60, true, 90);
                link.uiNotes.push (60, false, 0);
            }

            // Transport changes: playing, stopped, jumping, no answer at all.
            switch ((block / 25) % 4)
            {
                case 0: h.playHead.set (120.0, block * 0.25, true); break;
                case 1: h.playHead.set (97.0, 3.0, false, 7); break;
                case 2: h.playHead.set (140.0, 1000.0 - block, true, 3); break;
                default: h.playHead.reports = false; break;
            }

            if (scenario.everyStage && block % 60 == 30)
                h.processor.publishSample (block % 120 == 30 ? makeSample (80.0 + block) : nullptr);

            const ScopedAllocationCounter counter;
            h.process (n, midi);
            ASSERT_EQ (counter.allocations(), 0u) << "block " << block << " at " << scenario.rate << " Hz";
            ASSERT_EQ (counter.deallocations(), 0u) << "block " << block << " at " << scenario.rate << " Hz";
        }
    }
}

TEST (RealtimeSafety, TheCounterSeesAllocations)
{
    const ScopedAllocationCounter counter;
    {
        std::vector<float> v (100);
        juce::String text ("allocated on the heap, far beyond any small-string storage");
    }
    EXPECT_GE (counter.allocations(), 2u);
    EXPECT_GE (counter.deallocations(), 2u);
}
