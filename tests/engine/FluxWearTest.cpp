/*
 * Tests of the per-strike variation code. `hitHash` turns a strike's bar, tick, note, hit count
 * and a seed into a 64-bit hash, and `fluxDraw` derives numbered values from that hash.
 * `computeFluxAmounts` reads how far each deviation may move from a parameter store.
 * `drawHitParams` combines those amounts, the velocity terms and the hash into the values one
 * strike carries. `computeWear` turns a bar position into ageing terms. The anonymous-namespace
 * helpers build the requests and contexts these tests share.
 */
#include "engine/FluxWear.h"

#include <gtest/gtest.h>

#include <set>

namespace kv
{
namespace
{
// Derives the tom from the note with `tomForNote` and fixes the velocity at 1, so requests built
// here differ only in the fields passed in.
HitRequest requestAt (uint32_t bar, int32_t tick, int32_t note, int32_t hitCount = 0)
{
    HitRequest r;
    r.bar = bar;
    r.tick = tick;
    r.note = note;
    r.tom = tomForNote (note);
    r.hitCount = hitCount;
    r.velocity = 1.0f;
    return r;
}

// Every deviation amount is set to 1 at 48 kHz, so each range is reached in full; the 12 ms timing
// limit becomes 12 × 48 = 576 samples.
HitContext fullFlux (bool live)
{
    HitContext context;
    context.flux.amount.fill (1.0f);
    context.live = live;
    context.sampleRate = 48000.0;
    return context;
}
} // namespace

// The chain of the strike's identity through the SplitMix64 finaliser, and the draws that follow
// it, must never change: a song saved today has to sound the same when it is opened again.
TEST (HitHash, IsTheSeededChainOfTheStrikesIdentity)
{
    // One strike identity and seed, with the hash and the first three draws (k = 1 to 3) that must
    // come from it.
    struct Golden
    {
        uint32_t bar;
        int32_t tick, note, hitCount;
        uint32_t seed;
        uint64_t hash;
        float draws[3];
    };
    // The last case uses the largest 32-bit bar and a non-zero hit count, so the extreme end of
    // the inputs is pinned as well.
    const Golden golden[] = {
        { 0, 0, 36, 0, 0, 0xc86d24fc3df4c851ull, { 0.17503678798675537f, -0.8730190992355347f, -0.6548433303833008f } },
        { 3, 96, 38, 0, 1234, 0xc57bbd12b7cda3c2ull, { -0.780888557434082f, -0.12270665168762207f, -0.6492799520492554f } },
        { 0xffffffffu, 191, 40, 7, 9999, 0xaf50adf0f44cd4dcull, { -0.5878576040267944f, -0.668269157409668f, -0.36613941192626953f } },
    };

    for (const auto& g : golden)
    {
        const auto hash = hitHash (requestAt (g.bar, g.tick, g.note, g.hitCount), g.seed);
        // Exact equality, not a tolerance: the hash and the draws must match bit for bit.
        EXPECT_EQ (hash, g.hash);
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ (fluxDraw (hash, k), g.draws[k - 1]) << k;
    }
}

TEST (HitHash, HashesPositionNoteCountAndSeedButNotTomVelocityOrBarPosition)
{
    const auto base = requestAt (2, 48, 38);
    const auto h = hitHash (base, 7);

    // Tom, velocity and bar position all change here, yet the hash must stay the same, so none of
    // them may enter it.
    auto changed = base;
    changed.tom = 0;
    changed.velocity = 0.3f;
    changed.barPosition = 17.5f;
    EXPECT_EQ (hitHash (changed, 7), h);

    std::set<uint64_t> hashes { h };
    // Each lambda changes one hashed field. The unary plus turns each captureless lambda into a
    // plain function pointer, so all four share one type and fit in one initializer list.
    for (auto modify : { +[] (HitRequest& r) { r.bar = 3; }, +[] (HitRequest& r) { r.tick = 49; }, +[] (HitRequest& r) { r.note = 36; },
                         +[] (HitRequest& r) { r.hitCount = 1; } })
    {
        auto r = base;
        modify (r);
        hashes.insert (hitHash (r, 7));
    }
    hashes.insert (hitHash (base, 8));
    // Six distinct hashes are expected: the base, the four single-field changes and the changed
    // seed. Any collision among them makes the set smaller.
    EXPECT_EQ (hashes.size(), 6u);
}

TEST (FluxAmounts, ComeFromTheGlobalFluxUnlessSetByHand)
{
    ParameterStore store;
    auto amounts = computeFluxAmounts (store.raw()); // flux 25 %

    // Defaults give a global flux of 25 %, and each deviation scales it by its own factor. For
    // example, the 0.1375 here is 13.75 % of full range.
    const float expected[] = { 0.1375f, 0.1f, 0.1375f, 0.225f, 0.0875f, 0.075f, 0.25f, 0.2125f };
    for (int d = 0; d < numDeviations; ++d)
        EXPECT_NEAR (amounts[(Deviation) d], expected[d], 1e-6f) << d;

    // With a manual switch on, the deviation uses its own percentage (40 → 0.4) instead of the
    // global flux; a manual 0 keeps timing still even at flux 100.
    store.set (fluxPitchManual, 1.0f);
    store.set (fluxPitch, 40.0f);
    store.set (fluxTimingManual, 1.0f);
    store.set (fluxTiming, 0.0f);
    store.set (flux, 100.0f);
    amounts = computeFluxAmounts (store.raw());
    EXPECT_NEAR (amounts[devPitch], 0.4f, 1e-6f);
    EXPECT_EQ (amounts[devTiming], 0.0f);
    EXPECT_NEAR (amounts[devLevel], 0.9f, 1e-6f);

    store.resetToDefaults();
    // After a reset, a global flux of 0 must bring every deviation to exactly zero.
    store.set (flux, 0.0f);
    amounts = computeFluxAmounts (store.raw());
    for (int d = 0; d < numDeviations; ++d)
        EXPECT_EQ (amounts[(Deviation) d], 0.0f);
}

TEST (DrawHitParams, WithNothingToDrawGivesTheVelocityTermsAlone)
{
    // The default context has nothing to draw, so the result comes only from the velocity triple
    // and the base pan. Here tone is 0.06, level is −3.5 dB, the skin factor is 1.105 and pan is
    // 0.35.
    HitContext context;
    context.velocity = { 0.06f, -3.5f, 1.105f };
    context.basePan = 0.35f;

    const auto p = drawHitParams (requestAt (5, 12, 40, 3), context, 42);
    EXPECT_EQ (p.pitchOffsetCents, 0.0f);
    EXPECT_EQ (p.decayFactor, 1.0f);
    EXPECT_EQ (p.toneOffset, 0.06f);
    EXPECT_EQ (p.levelDb, -3.5f);
    EXPECT_EQ (p.attackOffsetMs, 0.0f);
    EXPECT_EQ (p.pan, 0.35f);
    EXPECT_EQ (p.skinFactor, 1.105f);
    EXPECT_EQ (p.timingOffsetSamples, 0);
    EXPECT_EQ (p.skinLevelAddDb, 0.0f);
    for (float deviation : p.deviations)
        EXPECT_EQ (deviation, 0.0f);
    // The hash is still computed and published even when no deviation uses it.
    EXPECT_NE (p.hash, 0u);
}

// At full amounts a strike moves by at most: 150 cents, 25 % of its decays, 0.3 of tone, 4 dB,
// 8 ms of attack, 0.5 of pan, 30 % of skin and 12 ms of timing (only later, in LIVE).
TEST (DrawHitParams, StaysWithinItsRangesAndPublishesWhatItDrew)
{
    for (bool live : { false, true })
    {
        const auto context = fullFlux (live);
        int earlier = 0, later = 0;

        for (int32_t count = 0; count < 2000; ++count)
        {
            // Only the hit count changes across the 2000 strikes, which gives 2000 different
            // hashes from seed 0.
            const auto p = drawHitParams (requestAt (0, 0, 38, count), context, 0);
            const auto& d = p.deviations;

            ASSERT_LE (std::abs (p.pitchOffsetCents), 150.0f);
            ASSERT_TRUE (p.decayFactor >= 0.75f && p.decayFactor <= 1.25f);
            ASSERT_LE (std::abs (p.toneOffset), 0.3f);
            ASSERT_LE (std::abs (p.levelDb), 4.0f);
            ASSERT_LE (std::abs (p.attackOffsetMs), 8.0f);
            ASSERT_LE (std::abs (p.pan), 0.5f);
            ASSERT_TRUE (p.skinFactor >= 0.7f && p.skinFactor <= 1.3f);
            // 576 samples is 12 ms at 48 samples per millisecond.
            ASSERT_LE (std::abs (p.timingOffsetSamples), 576);
            if (live)
            {
                ASSERT_GE (p.timingOffsetSamples, 0);
            }

            // Each published deviation is the normalised draw in [−1, 1], and each output is that
            // draw times its full range. For example, d = 0.5 on pitch gives 75 cents.
            EXPECT_FLOAT_EQ (p.pitchOffsetCents, 150.0f * d[devPitch]);
            EXPECT_FLOAT_EQ (p.levelDb, 4.0f * d[devLevel]);
            EXPECT_FLOAT_EQ (p.pan, 0.5f * d[devPan]);
            // Timing is rounded to the nearest sample. For example, d = 0.5 gives 6 ms, which is
            // 288 samples.
            EXPECT_EQ (p.timingOffsetSamples, (int) std::lround ((double) (12.0f * d[devTiming]) * 48.0));

            earlier += p.timingOffsetSamples < 0;
            later += p.timingOffsetSamples > 0;
        }

        // More than 500 of the 2000 strikes on each side shows the offset is spread both ways; in
        // LIVE none may come early.
        EXPECT_GT (later, 500);
        if (live)
        {
            EXPECT_EQ (earlier, 0);
        }
        else
        {
            EXPECT_GT (earlier, 500);
        }
    }
}

TEST (Wear, GrowsOverTheSpanAndThenStays)
{
    ParameterStore store;
    // With wear at 100 % and a 32-bar span, the fraction w is the bar position over the span,
    // clamped to [0, 1]. So bar 8 gives 0.25, bar 200 gives 1 and bar −3 gives 0.
    store.set (wear, 100.0f);
    store.set (wearSpan, 32.0f);

    struct Case
    {
        float barPosition, w;
    };
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 16.0f, 0.5f }, Case { 32.0f, 1.0f }, Case { 200.0f, 1.0f }, Case { -3.0f, 0.0f },
                           Case { 8.0f, 0.25f } })
    {
        SCOPED_TRACE (c.barPosition);
        const auto terms = computeWear (c.barPosition, store.raw());
        // At full wear the terms are −60 cents, −0.35 of tone, decays at 80 % and +4 dB of skin,
        // each scaled linearly by w.
        EXPECT_NEAR (terms.pitchCents, -60.0f * c.w, 1e-5f);
        EXPECT_NEAR (terms.tone, -0.35f * c.w, 1e-6f);
        EXPECT_NEAR (terms.decayFactor, 1.0f - 0.2f * c.w, 1e-6f);
        EXPECT_NEAR (terms.skinDb, 4.0f * c.w, 1e-6f);
    }

    // At bar 16 of 32: -30 cents, tone -0.175, decays at 90 %, skin +2 dB.
    const auto half = computeWear (16.0f, store.raw());
    EXPECT_FLOAT_EQ (half.pitchCents, -30.0f);
    EXPECT_FLOAT_EQ (half.tone, -0.175f);
    EXPECT_FLOAT_EQ (half.decayFactor, 0.9f);
    EXPECT_FLOAT_EQ (half.skinDb, 2.0f);
}

TEST (Wear, ClampsItsAmountAndSpan)
{
    ParameterStore store;
    store.set (wear, 50.0f);
    // Wear at 50 % halves the terms: bar 32 of 32 gives 4 × 0.5 = 2 dB.
    EXPECT_FLOAT_EQ (computeWear (32.0f, store.raw()).skinDb, 2.0f);

    store.set (wear, 250.0f);
    store.set (wearSpan, 1.0f); // held at 4 bars
    // Wear of 250 is held at 100 % and the span is held at 4 bars, so bar 2 gives w = 0.5 and 2
    // dB.
    EXPECT_FLOAT_EQ (computeWear (2.0f, store.raw()).skinDb, 2.0f);

    store.set (wearSpan, 1000.0f); // held at 128 bars
    // With the span held at 128 bars, bar 64 gives w = 0.5 and again 2 dB.
    EXPECT_FLOAT_EQ (computeWear (64.0f, store.raw()).skinDb, 2.0f);

    store.set (wear, 0.0f);
    EXPECT_EQ (computeWear (64.0f, store.raw()).pitchCents, 0.0f);
}
} // namespace kv
