/*
 * Tests FillBanks, which builds banks of fill patterns from the phrase seed parameter and lets
 * single fills keep their own locked seed. Each test sets the seed in a ParameterStore, calls
 * regenerateFills, then reads lastWrittenBank and pattern. The results are compared with patterns
 * generated directly from a seed. The tests fix when a new bank is written: after a seed change, a
 * lock change, forgetGeneratedSeed or restored locks, but not after a repeat. They also check that
 * indices outside the fills are ignored and how the raw seed float is read. A bank claimed for a
 * starting fill must not be written again, even while another thread keeps regenerating.
 */
#include "common/RawParameters.h"
#include "phrase/FillBanks.h"
#include "phrase/FillGenerator.h"

#include "support/FillPatterns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace
{
using kv::test::generated;
using kv::test::samePattern;

// The store is declared before banks, so it is fully built when banks takes its raw parameters in
// the member initializer.
struct FillBanksTest : ::testing::Test
{
    // The float is stored as given; the seed tests below rely on FillBanks truncating and clamping
    // it when read.
    void setSeed (float seed) { store.set (kv::phraseSeed, seed); }

    // Every fill of the last completed bank is generated from the expected seed.
    void expectBankPlays (const std::array<int, kv::numFills>& seeds)
    {
        // Only the bank most recently finished by regenerateFills is checked, so call this after a
        // regeneration.
        const int bank = banks.lastWrittenBank();
        for (int i = 0; i < kv::numFills; ++i)
            EXPECT_TRUE (samePattern (banks.pattern (bank, i), generated (seeds[(size_t) i], i))) << "fill " << i;
    }

    kv::ParameterStore store;
    kv::FillBanks banks { store.raw() };
};

// Seeds for a bank with no locks, where every fill follows the one phrase seed.
std::array<int, kv::numFills> allSeeds (int seed)
{
    std::array<int, kv::numFills> seeds {};
    seeds.fill (seed);
    return seeds;
}

TEST_F (FillBanksTest, RegeneratesOnlyWhenTheSeedMoves)
{
    setSeed (17.0f);
    EXPECT_TRUE (banks.needsRegeneration());

    // The first regeneration writes bank 1, which the next steps use to see whether a bank was
    // written.
    banks.regenerateFills();
    EXPECT_EQ (banks.lastWrittenBank(), 1);
    EXPECT_EQ (banks.generatedSeed(), 17);
    EXPECT_FALSE (banks.needsRegeneration());
    expectBankPlays (allSeeds (17));

    setSeed (17.9f); // truncates to the same seed
    banks.regenerateFills();
    EXPECT_EQ (banks.lastWrittenBank(), 1);

    setSeed (18.0f);
    EXPECT_TRUE (banks.needsRegeneration());
    banks.regenerateFills();
    EXPECT_NE (banks.lastWrittenBank(), 1);
    expectBankPlays (allSeeds (18));

    // Forgetting the generated seed forces a rebuild at the unchanged seed 18: the patterns stay
    // those of 18 but land in a different bank.
    banks.forgetGeneratedSeed();
    const int before = banks.lastWrittenBank();
    banks.regenerateFills();
    EXPECT_NE (banks.lastWrittenBank(), before);
    expectBankPlays (allSeeds (18));
}

TEST_F (FillBanksTest, LocksHoldTheirSeedThroughRegenerations)
{
    setSeed (10.0f);
    banks.regenerateFills();

    const int bankBefore = banks.lastWrittenBank();
    // The lock takes the seed the fill was last generated from, 10, and lockMask sets the bit of
    // the index: 1u << 3 is 8.
    banks.setPhraseLock (3, true);
    EXPECT_NE (banks.lastWrittenBank(), bankBefore); // a lock change rebuilds at once
    EXPECT_TRUE (banks.isPhraseLocked (3));
    EXPECT_EQ (banks.getPhraseLock (3), 10);
    EXPECT_EQ (banks.lockMask(), 1u << 3);

    setSeed (20.0f);
    banks.regenerateFills();
    // With the seed moved to 20, only locked fill 3 keeps seed 10; getPhraseSeed reports the seed
    // a fill actually plays.
    auto expected = allSeeds (20);
    expected[3] = 10;
    expectBankPlays (expected);
    EXPECT_EQ (banks.getPhraseSeed (3), 10);
    EXPECT_EQ (banks.getPhraseSeed (4), 20);

    // togglePhraseLock returns true for a valid index; locking 11 now takes the current seed 20,
    // giving mask 8 | 2048.
    EXPECT_TRUE (banks.togglePhraseLock (11));
    EXPECT_EQ (banks.getPhraseLock (11), 20);
    EXPECT_EQ (banks.lockMask(), (1u << 3) | (1u << 11));

    // Unlocking fill 3 makes it follow the phrase seed again, so the rebuilt bank plays 20 in
    // every fill.
    EXPECT_TRUE (banks.togglePhraseLock (3));
    EXPECT_FALSE (banks.isPhraseLocked (3));
    EXPECT_EQ (banks.lockMask(), 1u << 11);
    expectBankPlays (allSeeds (20));
}

TEST_F (FillBanksTest, IndicesOutsideTheZoneChangeNothing)
{
    setSeed (5.0f);
    banks.regenerateFills();
    const int bank = banks.lastWrittenBank();

    // For -1, 12 and 99 every lock call does nothing: toggle returns false, the getters report
    // unlocked and seed 0, and no bank is written.
    for (int index : { -1, 12, 99 })
    {
        banks.setPhraseLock (index, true);
        EXPECT_FALSE (banks.togglePhraseLock (index));
        EXPECT_FALSE (banks.isPhraseLocked (index));
        EXPECT_EQ (banks.getPhraseLock (index), kv::FillBanks::unlocked);
        EXPECT_EQ (banks.getPhraseSeed (index), 0);
    }

    EXPECT_EQ (banks.lockMask(), 0u);
    EXPECT_EQ (banks.lastWrittenBank(), bank);
}

TEST_F (FillBanksTest, RestoredLocksRebuildAtTheNextRegeneration)
{
    setSeed (7.0f);
    banks.regenerateFills();
    banks.setPhraseLock (0, true);

    // Negative entries such as -1 and -40 read as unlocked, while 0 is a valid lock seed; the
    // earlier lock on fill 0 is replaced, not merged.
    std::array<int32_t, kv::numFills> restored {};
    restored.fill (-1);
    restored[2] = 1234;
    restored[5] = 0;
    restored[6] = -40;
    banks.restorePhraseLocks (restored);

    EXPECT_FALSE (banks.isPhraseLocked (0));
    EXPECT_EQ (banks.getPhraseLocks()[6], kv::FillBanks::unlocked);
    EXPECT_EQ (banks.lockMask(), (1u << 2) | (1u << 5));
    // The restore resets the generated seed to noSeed, so the next regeneration applies the
    // restored locks although the phrase seed is unchanged.
    EXPECT_EQ (banks.generatedSeed(), kv::FillBanks::noSeed);
    EXPECT_TRUE (banks.needsRegeneration());

    banks.regenerateFills();
    auto expected = allSeeds (7);
    expected[2] = 1234;
    expected[5] = 0;
    expectBankPlays (expected);
}

TEST_F (FillBanksTest, PhraseSeedIsReadAsAnIntegerInsideItsRange)
{
    // Worked cases: 12.9 truncates to 12, 20000 clamps to 9999, -3 clamps to 0 and NaN reads as 0.
    const std::pair<float, int> cases[] = {
        { 0.0f, 0 }, { 12.9f, 12 }, { 9999.0f, 9999 }, { 20000.0f, 9999 }, { -3.0f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& [raw, seed] : cases)
    {
        setSeed (raw);
        EXPECT_EQ (banks.currentPhraseSeed(), seed) << raw;
    }
}

TEST_F (FillBanksTest, ClaimedBankIsNeverRewritten)
{
    setSeed (1.0f);
    banks.regenerateFills();
    // The claimed bank is the newest one; the ten regenerations with seeds 2 to 11 must each write
    // a different bank.
    const int claimed = banks.claimBankForNewFill();
    EXPECT_EQ (claimed, banks.lastWrittenBank());
    const auto snapshot = banks.pattern (claimed, 11);

    for (int seed = 2; seed < 12; ++seed)
    {
        setSeed ((float) seed);
        banks.regenerateFills();
        EXPECT_NE (banks.lastWrittenBank(), claimed);
        EXPECT_TRUE (samePattern (banks.pattern (claimed, 11), snapshot)) << "after seed " << seed;
    }

    // The next fill start takes the newest bank.
    EXPECT_EQ (banks.claimBankForNewFill(), banks.lastWrittenBank());
    // The loop ended on seed 11, so the newest bank plays 11 in every fill.
    expectBankPlays (allSeeds (11));
}

TEST_F (FillBanksTest, FillHeldWhileAnotherThreadRegeneratesStaysWhole)
{
    const auto first = generated (100, 11);
    const auto second = generated (200, 11);
    // Fill 11 must differ between seeds 100 and 200, or a torn or rewritten bank could not be
    // detected.
    ASSERT_FALSE (samePattern (first, second));

    setSeed (100.0f);
    banks.regenerateFills();

    std::atomic<bool> done { false };
    std::atomic<int> regenerations { 0 };
    std::thread regenerator (
        [&]
        {
        for (int i = 0; ! done.load(); ++i)
        {
            // Alternating the seed makes each pass a real change, so every pass writes a new bank.
            setSeed (i % 2 == 0 ? 200.0f : 100.0f);
            banks.regenerateFills();
            regenerations.fetch_add (1);
        }
    });

    // Each started fill is held while the other thread completes several regenerations.
    int torn = 0;
    int rewritten = 0;
    for (int start = 0; start < 200; ++start)
    {
        const int bank = banks.claimBankForNewFill();
        const auto held = banks.pattern (bank, 11);
        // A pattern matching neither seed would mean the bank was claimed while half written.
        if (! samePattern (held, first) && ! samePattern (held, second))
            ++torn;

        const int seen = regenerations.load();
        // Busy-waits until the other thread finishes three more regenerations, rereading the held
        // bank each time; any difference counts as a rewrite.
        while (regenerations.load() < seen + 3)
            if (! samePattern (banks.pattern (bank, 11), held))
                ++rewritten;
    }

    // The loop sees done only after its current regeneration, so join waits at most for that pass.
    done.store (true);
    regenerator.join();
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (rewritten, 0);
}
} // namespace
