/*
 * Feeds the processor twenty thousand state blocks, each damaged in one of seven random ways from
 * one of two genuine saved states. After each restore it checks that every parameter holds a
 * finite value inside its table range. Every hundredth round it also renders a struck note and
 * checks that the audio is finite. The generator has a fixed seed, so a failing round reproduces
 * exactly.
 */
#include "common/ParameterTable.h"

#include "support/FrameworkAssertions.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
// Damages a valid state block the ways a broken disk, a truncated project or a hostile file would.
juce::MemoryBlock mutate (const juce::MemoryBlock& original, std::mt19937& random)
{
    juce::MemoryBlock block (original);
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    std::uniform_int_distribution<int> byte (0, 255);
    // Reads the size at each call, so it indexes the block as it currently is; the result runs
    // from 0 to one below that size.
    const auto anywhere = [&] { return std::uniform_int_distribution<size_t> (0, block.getSize() - 1) (random); };

    // Exactly one damage kind is applied per call; the value 6 is the only one that reaches the
    // default branch.
    switch (std::uniform_int_distribution<int> (0, 6) (random))
    {
        case 0:
            // The bound draws a fresh random number at every check, so at least one bit flips and
            // the loop stops at a random point.
            for (int i = 0; i < 1 + byte (random) % 8; ++i)
                bytes[anywhere()] ^= (juce::uint8) (1 << (byte (random) % 8));
            break;
        case 1: block.setSize (anywhere()); break;                                 // truncated
        // Aims at bytes 4 to 7, the header word that holds the XML length in the state format
        // checked in StateTest.
        case 2: bytes[4 + byte (random) % 4] = (juce::uint8) byte (random); break; // a length that lies
        case 3: block.insert ("<a><b><c>", 9, anywhere()); break;
        case 4:
        {
            const auto at = anywhere();
            // Removes up to 64 bytes, cut short at the end of the block: from offset 90 in a
            // 100-byte block only 10 go.
            block.removeSection (at, juce::jmin ((size_t) 64, block.getSize() - at));
            break;
        }
        case 5:
            for (int i = 0; i < 16; ++i)
                bytes[anywhere()] = (juce::uint8) "\"<>=/&;0123456789"[byte (random) % 17];
            break;
        default:
        {
            juce::MemoryBlock tail (original);
            block.append (tail.getData(), tail.getSize());
            break;
        } // doubled
    }
    return block;
}
} // namespace

// Twenty thousand damaged state blocks: none may crash the instance, leave a value that is not a
// legal number for its parameter, or make the instance produce anything but finite audio.
TEST (StateFuzz, DamagedBlocksNeverHurtTheInstance)
{
    const kv::test::ScopedFrameworkAssertionsExpected damagedInput;
    kv::test::ProcessorHarness h (48000.0, 256);
    auto& p = h.processor;
    p.setPhraseLock (5, true);
    h.set ("tom_2_tune", 321.0f);
    h.set ("phrase_zone", 4.0f);

    // The two genuine seeds differ only in timing_mode, and both are taken after a lock and two
    // parameter changes, so the damage lands on non-default content.
    std::vector<juce::MemoryBlock> seeds;
    seeds.emplace_back();
    p.getStateInformation (seeds.back());
    h.set ("timing_mode", 1.0f);
    seeds.emplace_back();
    p.getStateInformation (seeds.back());

    std::mt19937 random (99);
    juce::MidiBuffer strike;
    strike.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 120), 0);

    for (int round = 0; round < 20000; ++round)
    {
        // Rounds alternate between the two seeds.
        const auto block = mutate (seeds[(size_t) round % seeds.size()], random);
        p.setStateInformation (block.getData(), (int) block.getSize());

        for (const auto& row : kv::parameterTable())
        {
            const float value = p.getRawParameters()[row.slot];
            ASSERT_TRUE (std::isfinite (value)) << row.id << " after round " << round;
            ASSERT_GE (value, row.minValue) << row.id;
            ASSERT_LE (value, row.maxValue) << row.id;
        }

        if (round % 100 == 0)
        {
            // Runs pending deferred work before rendering a 256-sample block that strikes note 38
            // at velocity 120 on channel 1.
            p.runDeferredTaskNow();
            h.process (256, strike);
            for (int c = 0; c < h.buffer.getNumChannels(); ++c)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE (std::isfinite (h.buffer.getSample (c, i)));
        }
    }
}
