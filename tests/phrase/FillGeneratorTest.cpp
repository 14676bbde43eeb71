/*
 * Tests generateFill, which fills a FillPattern for a seed and an archetype index and returns its
 * retry count. Fixed references pin the exact hits for a few seeds. A sweep over seeds 0 to 9999
 * checks every archetype's shape rules and limits on retries and same-tom runs. Further tests pin
 * the build archetype's grid, the flam's grace-note ticks, and a result that ignores the output's
 * prior contents. An unknown archetype must give an empty pattern. Patterns come from the shared
 * generated helper and are compared as (tick, tom, velocity) lists.
 */
#include "phrase/FillGenerator.h"

#include "support/FillPatterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace
{
using kv::test::generated;
using kv::test::samePattern;

using Hits = std::vector<std::tuple<int, int, int>>; // (tick, tom, velocity)

// Copies only the first count hits, so stale entries past count never enter a comparison.
Hits hitsOf (const kv::FillPattern& pattern)
{
    Hits hits;
    for (int i = 0; i < pattern.count; ++i)
    {
        const auto& h = pattern.hits[(size_t) i];
        hits.emplace_back (h.tick, h.tom, h.velocity);
    }
    return hits;
}

struct Reference
{
    uint32_t seed;
    int archetype;
    Hits hits;
};

TEST (FillGenerator, ReproducesReferencePatterns)
{
    // clang-format off
    const Reference references[] = {
        { 0, 0, { { 0, 0, 103 }, { 24, 1, 89 }, { 72, 0, 124 } } },
        { 0, 1, { { 0, 0, 108 }, { 24, 1, 93 }, { 36, 1, 81 }, { 48, 2, 103 }, { 60, 1, 93 }, { 72, 2, 89 }, { 84, 0, 124 } } },
        { 0, 8, { { 0, 2, 56 }, { 21, 1, 54 }, { 24, 1, 83 }, { 45, 0, 57 }, { 48, 0, 109 }, { 69, 1, 53 }, { 72, 1, 91 },
                  { 93, 0, 55 }, { 96, 0, 103 }, { 117, 1, 55 }, { 120, 1, 90 }, { 144, 1, 104 }, { 165, 0, 59 }, { 168, 0, 124 } } },
        { 0, 10, { { 0, 2, 105 }, { 12, 1, 86 }, { 24, 2, 78 }, { 36, 1, 79 }, { 48, 2, 105 }, { 60, 2, 96 }, { 72, 1, 95 }, { 84, 2, 93 },
                   { 96, 1, 110 }, { 104, 0, 83 }, { 112, 0, 76 }, { 120, 0, 92 }, { 128, 0, 83 }, { 136, 1, 92 }, { 144, 0, 110 }, { 152, 0, 124 } } },
        // The first attempt keeps fewer than three hits; this comes from the retry with seed 237 ^ 136.
        { 237, 0, { { 0, 2, 103 }, { 24, 1, 87 }, { 48, 0, 109 }, { 72, 0, 124 } } },
    };
    // clang-format on

    for (const auto& ref : references)
    {
        SCOPED_TRACE (::testing::Message() << "seed " << ref.seed << ", " << kv::fillArchetypes[(size_t) ref.archetype].name);
        EXPECT_EQ (hitsOf (generated (ref.seed, ref.archetype)), ref.hits);
    }

    kv::FillPattern retried;
    // The return value is the retry count, here 1. The retried pattern must equal a first attempt
    // at seed 237 ^ 136, which is 101.
    EXPECT_EQ (kv::generateFill (237, 0, retried), 1);
    EXPECT_EQ (hitsOf (retried), hitsOf (generated (237 ^ 136, 0)));
}

TEST (FillGenerator, EveryPatternOfEverySeedKeepsItsShape)
{
    for (int archetype = 0; archetype < kv::numFills; ++archetype)
    {
        const auto& a = kv::fillArchetypes[(size_t) archetype];
        // Longest allowed run of consecutive hits on one tom: 8 for archetypes on an 8-tick step,
        // 6 for the rest.
        const int runLimit = a.stepTicks == 8 ? 8 : 6;
        int worstRetry = 0;
        int longestRun = 0;

        // Every seed from 0 to 9999, the range FillBanks clamps the phrase seed to.
        for (uint32_t seed = 0; seed <= 9999; ++seed)
        {
            SCOPED_TRACE (::testing::Message() << a.name << ", seed " << seed);
            kv::FillPattern pattern;
            const int retries = kv::generateFill (seed, archetype, pattern);
            worstRetry = std::max (worstRetry, retries);

            // Every pattern holds at least three hits, starts at tick 0 and ends on tom 0 at
            // velocity 124.
            ASSERT_GE (pattern.count, 3);
            const auto& first = pattern.hits[0];
            const auto& last = pattern.hits[(size_t) pattern.count - 1];
            ASSERT_EQ (first.tick, 0); // the first grid step always sounds
            ASSERT_EQ (last.tom, 0);
            ASSERT_EQ (last.velocity, 124);

            int run = 0;
            for (int i = 0; i < pattern.count; ++i)
            {
                const auto& h = pattern.hits[(size_t) i];
                ASSERT_LT (h.tick, a.lengthTicks);
                ASSERT_LE (h.tom, 2);
                ASSERT_GE (h.velocity, 1);
                if (i > 0)
                {
                    const auto& prev = pattern.hits[(size_t) i - 1];
                    ASSERT_LE (prev.tick, h.tick);
                    // Hits are sorted by tick, and two hits may share a tick only on different
                    // toms.
                    ASSERT_FALSE (prev.tick == h.tick && prev.tom == h.tom);
                    // The run grows while the tom repeats and restarts at 1 when it changes.
                    run = prev.tom == h.tom ? run + 1 : 1;
                }
                else
                {
                    run = 1;
                }
                longestRun = std::max (longestRun, run);
            }

            // The last grid step always sounds.
            ASSERT_EQ (last.tick, a.build ? 152 : a.lengthTicks - a.stepTicks);
        }

        EXPECT_LE (worstRetry, 1) << a.name; // so the padding is never needed either
        EXPECT_LE (longestRun, runLimit) << a.name;
    }
}

TEST (FillGenerator, BuildSwitchesToTripletsHalfway)
{
    // Expected ticks: 12-tick steps from 0 to 84 (eight hits), then 8-tick steps from 96 to 152
    // (eight more). Every step must sound at each tested seed.
    std::vector<int> grid;
    for (int tick = 0; tick < 96; tick += 12)
        grid.push_back (tick);
    for (int tick = 96; tick <= 152; tick += 8)
        grid.push_back (tick);

    for (uint32_t seed : { 0u, 1u, 977u, 9999u })
    {
        const auto pattern = generated (seed, 10);
        std::vector<int> ticks;
        for (int i = 0; i < pattern.count; ++i)
            ticks.push_back (pattern.hits[(size_t) i].tick);
        EXPECT_EQ (ticks, grid) << "seed " << seed;
    }
}

TEST (FillGenerator, FlamOpensWithItsGraceNoteAndKeepsGracesBesideTheGrid)
{
    // Every seventh seed is sampled. The first hit must be a grace note at tick 0, velocity 53 to
    // 59. Every tick must be a multiple of 24 or leave remainder 21, three ticks before one.
    for (uint32_t seed = 0; seed <= 9999; seed += 7)
    {
        SCOPED_TRACE (::testing::Message() << "seed " << seed);
        const auto pattern = generated (seed, 8);
        const auto& opening = pattern.hits[0];
        EXPECT_EQ (opening.tick, 0);
        EXPECT_GE (opening.velocity, 53);
        EXPECT_LE (opening.velocity, 59);

        for (int i = 0; i < pattern.count; ++i)
        {
            const int tick = pattern.hits[(size_t) i].tick;
            EXPECT_TRUE (tick % 24 == 0 || tick % 24 == 21) << "tick " << tick;
        }
    }
}

TEST (FillGenerator, IsAPureFunctionOfSeedAndArchetype)
{
    for (int archetype = 0; archetype < kv::numFills; ++archetype)
    {
        kv::FillPattern a, b;
        // b starts with count 64 and junk hits, so matching a shows the result does not depend on
        // what the output held before.
        b.count = 64;
        b.hits.fill ({ 1, 2, 3 });
        kv::generateFill (4242, archetype, a);
        kv::generateFill (4242, archetype, b);
        EXPECT_TRUE (samePattern (a, b)) << kv::fillArchetypes[(size_t) archetype].name;
    }

    // Seeds are hashed as unsigned 32-bit values: the full range is accepted and distinct.
    EXPECT_NE (hitsOf (generated (0xffffffffu, 11)), hitsOf (generated (0x7fffffffu, 11)));
}

TEST (FillGenerator, UnknownArchetypeGivesAnEmptyPattern)
{
    for (int archetype : { -1, 12, 1000 })
    {
        kv::FillPattern pattern;
        // count starts at 5 so the check sees generateFill reset it to 0.
        pattern.count = 5;
        kv::generateFill (0, archetype, pattern);
        EXPECT_EQ (pattern.count, 0) << archetype;
    }
}
} // namespace
