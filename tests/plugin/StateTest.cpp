/*
 * Checks the processor's saved state: a full round trip of parameters and phrase locks, the header
 * in front of the XML, and the lenient text form of phrase locks. It also checks which attributes
 * are left out, that a changed lock rebuilds the fills, and that damaged or foreign blocks leave
 * the instance unchanged. Non-numeric values must take their defaults, and the factory preset
 * index must travel with the project. Blocks are built and read through the helpers saveState,
 * stateBlockOf and xmlOf.
 */
#include "common/ParameterTable.h"
#include "plugin/PhraseLocksText.h"
#include "presets/KvPresetManager.h"

#include "support/HostCalls.h"

#include <gtest/gtest.h>

namespace
{
using kv::test::saveState;
using kv::test::setParameter;
using kv::test::stateBlockOf;
using kv::test::xmlOf;
} // namespace

TEST (PluginState, EveryParameterAndTheLocksRoundTrip)
{
    KestravoAudioProcessor source;
    juce::Random random (7);
    // Seed 7 makes these random normalised values the same on every run.
    for (auto* parameter : source.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    source.setPhraseLock (3, true);
    source.setPhraseLock (11, true);

    const auto block = saveState (source);
    // The header is read little-endian: a fixed magic word, then the XML length, which equals the
    // block size less the 8 header bytes and one more byte.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (block.getData()), 0x21324356u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4), block.getSize() - 9);

    KestravoAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    // The comparison goes slot by slot through the parameter table, so every tabled parameter is
    // covered.
    for (const auto& row : kv::parameterTable())
        EXPECT_FLOAT_EQ (target.getRawParameters()[row.slot], source.getRawParameters()[row.slot]) << row.id;
    // The whole lock array, seeds included, must come across unchanged.
    EXPECT_EQ (target.getFillBanks().getPhraseLocks(), source.getFillBanks().getPhraseLocks());
}

TEST (PluginState, PhraseLocksTextIsReadLeniently)
{
    struct Case
    {
        const char* text;
        std::vector<std::pair<int, int>> locked;
    };
    // These cases show the rules: entries are dropped when the fill index is past the last one or
    // empty, when the seed is negative, or when there is no colon. A non-numeric fill reads as 0.
    // Leading spaces, a plus sign and trailing junk after the seed are tolerated. Empty text locks
    // nothing.
    const Case cases[] = {
        { "0:1234,5:42", { { 0, 1234 }, { 5, 42 } } },
        { "3:77,12:5,4:-2,:9", { { 3, 77 } } },
        { "x:1", { { 0, 1 } } },
        { " 7:+15abc,9", { { 7, 15 } } },
        { "", {} },
        { ",,,:,::", {} },
    };
    for (const auto& c : cases)
    {
        // The expected array starts fully unlocked and gets only the listed fill and seed pairs.
        kv::PhraseLocks expected;
        expected.fill (kv::unlockedFill);
        for (const auto& [fill, seed] : c.locked)
            expected[(size_t) fill] = seed;
        EXPECT_EQ (kv::parsePhraseLocks (c.text), expected) << c.text;
    }

    kv::PhraseLocks locks;
    locks.fill (kv::unlockedFill);
    // Formatting writes only the locked fills, in index order, as fill:seed joined by commas; with
    // none locked the result is the empty string.
    EXPECT_EQ (kv::formatPhraseLocks (locks), "");
    locks[0] = 1234;
    locks[5] = 42;
    EXPECT_EQ (kv::formatPhraseLocks (locks), "0:1234,5:42");
}

TEST (PluginState, NoLockNoAttributeEvenAfterRestoringOne)
{
    KestravoAudioProcessor p;
    const auto withLocks = stateBlockOf (R"(<?xml version="1.0" encoding="UTF-8"?><Parameters phraseLocks="2:99"/>)");
    p.setStateInformation (withLocks.getData(), (int) withLocks.getSize());
    EXPECT_TRUE (p.getFillBanks().isPhraseLocked (2));

    // Unlocking the only lock must drop the attribute altogether, not write an empty one. With no
    // sample loaded, neither sample attribute may appear.
    p.setPhraseLock (2, false);
    const auto xml = xmlOf (saveState (p));
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("phraseLocks"));
    EXPECT_FALSE (xml->hasAttribute ("sampleData"));
    EXPECT_FALSE (xml->hasAttribute ("samplePath"));
}

TEST (PluginState, EqualSeedWithOtherLocksRebuildsTheFills)
{
    KestravoAudioProcessor p;
    // A copy, since auto drops the reference; the restore below may rewrite the bank it came from.
    const auto before = p.getFillBanks().pattern (p.getFillBanks().lastWrittenBank(), 4);

    const auto block = stateBlockOf (
        R"(<?xml version="1.0" encoding="UTF-8"?><Parameters phraseLocks="4:4321"><PARAM id="phrase_seed" value="0"/></Parameters>)");
    p.setStateInformation (block.getData(), (int) block.getSize());
    p.runDeferredTaskNow();

    const auto& banks = p.getFillBanks();
    const auto& after = banks.pattern (banks.lastWrittenBank(), 4);
    EXPECT_EQ (banks.getPhraseLock (4), 4321);
    // Two patterns count as the same when their hit counts match and each hit's tick and tom
    // agree; other hit fields are ignored.
    const auto same = [] (const kv::FillPattern& a, const kv::FillPattern& b)
    {
        if (a.count != b.count)
            return false;
        for (int i = 0; i < a.count; ++i)
            if (a.hits[(size_t) i].tick != b.hits[(size_t) i].tick || a.hits[(size_t) i].tom != b.hits[(size_t) i].tom)
                return false;
        return true;
    };
    EXPECT_FALSE (same (after, before));
}

TEST (PluginState, BrokenBlocksLeaveTheInstanceAsItWas)
{
    // 100000 levels of nesting and an entity that expands into itself test how the reader handles
    // depth and expansion; neither may be applied.
    const juce::String deep = juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000);
    const juce::String entities = R"(<?xml version="1.0"?><!DOCTYPE p [<!ENTITY a "&a;&a;">]><Parameters phraseLocks="&a;"/>)";

    std::vector<juce::MemoryBlock> blocks;
    // The blocks are: empty, four bytes only, a wrong magic word with a true length of 5, text
    // that is not XML, a foreign root element, the deep and entity cases, and a valid block whose
    // length word is given a set top bit.
    blocks.push_back ({});
    blocks.push_back (juce::MemoryBlock ("VC2!", 4));
    blocks.push_back (juce::MemoryBlock ("XXXX\x05\0\0\0hello", 13));
    blocks.push_back (stateBlockOf ("this is not xml"));
    blocks.push_back (stateBlockOf (R"(<Other><PARAM id="tom_2_tune" value="300"/></Other>)"));
    blocks.push_back (stateBlockOf ("<Parameters>" + deep + "</Parameters>"));
    blocks.push_back (stateBlockOf (entities));
    {
        auto negative = stateBlockOf (R"(<Parameters><PARAM id="tom_2_tune" value="300"/></Parameters>)");
        // Byte 7 is the top byte of the little-endian length word.
        static_cast<char*> (negative.getData())[7] = (char) 0x80; // a negative length
        blocks.push_back (negative);
    }

    KestravoAudioProcessor p;
    setParameter (p, "tom_2_tune", 200.0f);
    p.setPhraseLock (1, true);
    const auto reference = saveState (p);

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        p.setStateInformation (blocks[i].getData(), (int) blocks[i].getSize());
        // Each refused block is checked byte for byte against the reference save, so any partial
        // change shows up.
        EXPECT_EQ (saveState (p), reference) << "block " << i;
    }
}

TEST (PluginState, ValuesThatAreNotNumbersTakeTheirDefaults)
{
    KestravoAudioProcessor p;
    // Setting 300 first shows that a non-number gives the default, not the previous value.
    setParameter (p, "tom_1_tune", 300.0f);
    const auto block = stateBlockOf (
        R"(<Parameters><PARAM id="tom_1_tune" value="nan"/><PARAM id="tom_2_tune" value="inf"/>)"
        R"(<PARAM id="tom_3_tune" value="loud"/><PARAM id="drive" value="5000"/><PARAM id="pitch" value="-3.5"/></Parameters>)");
    p.setStateInformation (block.getData(), (int) block.getSize());

    const auto& raw = p.getRawParameters();
    // nan, inf and "loud" each give the parameter's default, asserted as 98, 145 and 210; the
    // legal -3.5 for pitch is kept.
    EXPECT_FLOAT_EQ (raw[kv::tom1Tune], 98.0f);
    EXPECT_FLOAT_EQ (raw[kv::tom2Tune], 145.0f);
    EXPECT_FLOAT_EQ (raw[kv::tom3Tune], 210.0f);
    EXPECT_FLOAT_EQ (raw[kv::drive], 100.0f); // clamped to its range
    EXPECT_FLOAT_EQ (raw[kv::pitch], -3.5f);
    for (const auto& row : kv::parameterTable())
        EXPECT_TRUE (std::isfinite (raw[row.slot])) << row.id;
}

TEST (PluginState, TheCurrentPresetTravelsWithTheProject)
{
    KestravoAudioProcessor source;
    source.getPresetManager().loadPreset (5);
    ASSERT_EQ (source.getPresetManager().getCurrentIndex(), 5);
    const auto block = saveState (source);
    // The index is saved as the vmPresetFactory attribute; -1 is only the fallback used when the
    // attribute is absent.
    EXPECT_EQ (xmlOf (block)->getIntAttribute ("vmPresetFactory", -1), 5);

    KestravoAudioProcessor target;
    target.setStateInformation (block.getData(), (int) block.getSize());
    // The restore selects preset 5 and reports it as unmodified.
    EXPECT_EQ (target.getPresetManager().getCurrentIndex(), 5);
    EXPECT_FALSE (target.getPresetManager().isModified());
}
