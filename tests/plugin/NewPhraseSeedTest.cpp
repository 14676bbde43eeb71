/*
 * Checks two things about new phrase seeds. A fresh seed always differs from the current one and
 * lies in 0 to 9999. Writing it reaches the host as one begin, set, end gesture, after which the
 * fill banks hold patterns generated from that seed. SeedHost binds raw parameters to the shared
 * test tree and turns each host notification into a word, so the whole event sequence can be
 * compared as one string.
 */
#include "phrase/FillBanks.h"
#include "phrase/FillGenerator.h"
#include "plugin/NewPhraseSeed.h"
#include "plugin/ParameterLayout.h"

#include "support/FillPatterns.h"
#include "support/TreeHolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using kv::test::generated;
using kv::test::samePattern;

TEST (NewPhraseSeed, DrawsAFreshSeedInRange)
{
    juce::Random random (99);
    for (int i = 0; i < 2000; ++i)
    {
        // The current value cycles through both ends of the range and mid-range values, so the
        // draw must avoid it even at an edge.
        const int current = i % 3 == 0 ? 0 : (i % 3 == 1 ? 9999 : i);
        const int seed = kv::drawNewPhraseSeed (current, random);
        EXPECT_NE (seed, current);
        EXPECT_GE (seed, 0);
        EXPECT_LE (seed, 9999);
    }
}

// The shared test tree, recording the host-visible events a parameter change sends.
struct SeedHost : kv::test::TreeHolder, juce::AudioProcessorListener
{
    SeedHost()
    {
        kv::bindRawParameters (raw, tree);
        addListener (this);
    }

    ~SeedHost() override { removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { events += "set "; }
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { events += "begin "; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { events += "end "; }

    kv::RawParameters raw;
    juce::String events;
};

TEST (NewPhraseSeed, WritesTheSeedAsOneHostGestureAndRegenerates)
{
    SeedHost host;
    auto& seedParameter = *host.tree.getParameter ("phrase_seed");
    seedParameter.setValueNotifyingHost (seedParameter.convertTo0to1 (42.0f));
    // Cleared after the setup write, so only the events caused by newPhraseSeed are compared.
    host.events.clear();

    kv::FillBanks banks (host.raw);
    banks.regenerateFills();
    // Generating from 42 first means the later seed check proves the banks were regenerated, not
    // left at a default.
    EXPECT_EQ (banks.generatedSeed(), 42);

    juce::Random random (7);
    const int seed = kv::newPhraseSeed (banks, seedParameter, random);

    EXPECT_NE (seed, 42);
    // The exact string shows one gesture wrapping a single value write, with no extra sets or
    // nested gestures.
    EXPECT_EQ (host.events, "begin set end ");
    EXPECT_EQ ((int) host.tree.getRawParameterValue ("phrase_seed")->load(), seed);
    EXPECT_EQ (banks.generatedSeed(), seed);
    EXPECT_TRUE (samePattern (banks.pattern (banks.lastWrittenBank(), 7), generated (seed, 7)));
}
} // namespace
