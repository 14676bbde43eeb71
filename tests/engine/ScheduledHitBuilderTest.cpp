/*
 * Checks how a strike is built from a note, velocity, block offset and host timing: the velocity
 * curve's level, tone and skin terms, the bar and tick the strike lands on, how the repeat mode
 * picks its variation, and the delay and timing flux on its sample time. The fixture keeps one
 * parameter store, one block timing, a sample counter and a hit counter. strikeAt sets the host
 * position and hands all of them to makeScheduledHit, which advances the hit counter on each call.
 * Each test sets store values and timing first, so every expectation reads the state set just
 * before it.
 */
#include "common/Latency.h"
#include "engine/ScheduledHitBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kv
{
namespace
{
// The repeatMode setting holds these values as floats, so each test casts them before store.set.
enum RepeatModeChoice
{
    locked = 0,
    evolve = 1,
    freeMode = 2
};

struct StrikeFixture : ::testing::Test
{
    // 48 kHz, 120 BPM and 4/4 make one beat 24000 samples, which the bar-position check relies on.
    StrikeFixture()
    {
        timing.sampleRate = 48000.0;
        timing.tempo = 120.0;
        timing.beatsPerBar = 4;
        playing (true);
    }

    // Playing and position validity move together here, so a stopped transport also reports no
    // usable position.
    void playing (bool running)
    {
        timing.playing = running;
        timing.positionValid = running;
    }

    // Note 38 is the default, and tomForNote picks the tom from the note. The same sampleCounter
    // and hitCounter go in on every call, so the hit count carries over from strike to strike.
    ScheduledHit strikeAt (double quarterNotes, int note = 38, int offset = 0, float velocity = 1.0f)
    {
        timing.position = quarterNotes;
        return makeScheduledHit (note, tomForNote (note), velocity, offset, timing, store.raw(), sampleCounter, hitCounter);
    }

    ParameterStore store;
    BlockTiming timing;
    // Two seconds of samples at 48 kHz; strike times are checked as offsets from this value.
    int64_t sampleCounter = 96000;
    int32_t hitCounter = 0;
};

// Hash, deviations and pitch offset together make up one variation, so two strikes count as the
// same variation only if all three match.
bool sameVariation (const HitParams& a, const HitParams& b)
{
    return a.hash == b.hash && a.deviations == b.deviations && a.pitchOffsetCents == b.pitchOffsetCents;
}
} // namespace

TEST (VelocityTerms, FollowTheCurveAtItsKeyPoints)
{
    ParameterStore store; // curve 0.5, vel_to_tone 60 %, vel_to_skin 70 %

    // At full velocity the curve gives 1, so the level is 0 dB, tone is 0.6 × (1 − 0.75) × 0.4 =
    // 0.06 and skin is 1 + 0.7 × 0.25 × 0.6 = 1.105. The half-velocity checks below use the same
    // formulas with k in place of 1.
    const auto full = computeVelocityTerms (1.0f, store.raw());
    EXPECT_EQ (full.levelDb, 0.0f);
    EXPECT_NEAR (full.tone, 0.1f * 0.6f, 1e-6f);
    EXPECT_NEAR (full.skinFactor, 1.0f + 0.15f * 0.7f, 1e-6f);

    // Curve 0.5: exponent 1.25.
    const auto half = computeVelocityTerms (0.5f, store.raw());
    // k = 0.5^1.25 ≈ 0.420, so the level is about −7.5 dB. Because k is under 0.75, tone falls to
    // about −0.079 and skin to about 0.862.
    const double k = std::pow (0.5, 1.25);
    EXPECT_NEAR (half.levelDb, 20.0 * std::log10 (k), 1e-4);
    EXPECT_NEAR (half.tone, 0.6 * (k - 0.75) * 0.4, 1e-6);
    EXPECT_NEAR (half.skinFactor, 0.7 * (k - 0.75) * 0.6 + 1.0, 1e-6);

    // The curve's ends: exponent 2 (soft) and 0.5 (hard).
    store.set (velocityCurve, 0.0f);
    // Curve 0 squares the velocity (0.5 → 0.25, −12 dB) and curve 1 takes its square root (0.25 →
    // 0.5, −6 dB). With 1.25 at the middle, the three points fit an exponent of 2 − 1.5 × curve.
    EXPECT_NEAR (computeVelocityTerms (0.5f, store.raw()).levelDb, 20.0 * std::log10 (0.25), 1e-4);
    store.set (velocityCurve, 1.0f);
    EXPECT_NEAR (computeVelocityTerms (0.25f, store.raw()).levelDb, 20.0 * std::log10 (0.5), 1e-4);

    // Silence is floored at -120 dB; velocities outside 0..1 are held at the ends.
    EXPECT_NEAR (computeVelocityTerms (0.0f, store.raw()).levelDb, -120.0f, 1e-3f);
    EXPECT_EQ (computeVelocityTerms (1.7f, store.raw()).levelDb, 0.0f);
    EXPECT_NEAR (computeVelocityTerms (-0.3f, store.raw()).levelDb, -120.0f, 1e-3f);
}

TEST_F (StrikeFixture, PlacesTheStrikeInItsBarAndTick)
{
    store.set (repeatMode, (float) evolve);

    struct Case
    {
        double position;
        int offset;
        int beats;
        uint32_t bar;
        int32_t tick;
    };
    // Ticks are 48 per beat, so a 4/4 bar has 192 and a 3/4 bar has 144. 7.999 is 3.999 beats into
    // bar 1, or 191.95 ticks, which rounds to 192 and is held at the last tick, 191. 5.99 in 3/4
    // gives 143.52, held at 143. 12000 samples is a quarter second, which is 24 ticks.
    const Case cases[] = {
        { 8.0, 0, 4, 2, 0 },                               // on the bar line
        { 7.999, 0, 4, 1, 191 },                           // rounds up to the bar line, held at the last tick
        { 9.5, 0, 4, 2, 72 },    { 8.0, 12000, 4, 2, 24 }, // half a beat into the block at 120 BPM
        { 5.99, 0, 3, 1, 143 },                            // 3/4: 144 ticks
        { 6.0, 0, 3, 2, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        timing.beatsPerBar = c.beats;
        const auto hit = strikeAt (c.position, 38, c.offset);
        EXPECT_EQ (hit.request.bar, c.bar);
        EXPECT_EQ (hit.request.tick, c.tick);
        // offset / 24000 turns the block offset into beats at 48 kHz and 120 BPM, so barPosition
        // counts bars as a fraction, for example 9.5 / 4 = 2.375.
        EXPECT_FLOAT_EQ (hit.request.barPosition, (float) ((c.position + c.offset / 24000.0) / c.beats));
    }
}

TEST_F (StrikeFixture, StoppedTransportHasNoBarAndNoWearUnlessWearKeepsRunning)
{
    store.set (repeatMode, (float) evolve);
    playing (false);

    // 41 quarter notes is ten bars and one beat, so the tick is still 48 while bar and barPosition
    // stay at 0.
    auto hit = strikeAt (41.0);
    EXPECT_EQ (hit.request.bar, 0u);
    EXPECT_EQ (hit.request.barPosition, 0.0f);
    EXPECT_EQ (hit.request.tick, 48);

    // With wearResetOnStop off, barPosition keeps following the position (41 / 4 = 10.25), yet bar
    // stays 0.
    store.set (wearResetOnStop, 0.0f);
    hit = strikeAt (41.0);
    EXPECT_EQ (hit.request.bar, 0u);
    EXPECT_FLOAT_EQ (hit.request.barPosition, 10.25f);
}

TEST_F (StrikeFixture, LockedRepeatsTheSameVariationInEveryBar)
{
    store.set (repeatMode, (float) locked);
    // 4.5 and 36.5 both sit half a beat into their bars (tick 24), and locked reports bar 0 even
    // while playing, so the variation cannot depend on the bar.
    const auto first = strikeAt (4.5);
    const auto second = strikeAt (36.5);
    EXPECT_TRUE (sameVariation (first.params, second.params));
    EXPECT_EQ (second.request.bar, 0u);

    // Another tick, another note or another seed is another variation.
    EXPECT_FALSE (sameVariation (first.params, strikeAt (4.75).params));
    EXPECT_FALSE (sameVariation (first.params, strikeAt (4.5, 36).params));
    store.set (globalSeed, 17.0f);
    EXPECT_FALSE (sameVariation (first.params, strikeAt (4.5).params));
}

TEST_F (StrikeFixture, EvolveChangesFromBarToBarAndRepeatsOnReplay)
{
    store.set (repeatMode, (float) evolve);
    // Bars 1 and 9 share tick 24, so only the bar number separates the two variations.
    const auto bar1 = strikeAt (4.5);
    const auto bar9 = strikeAt (36.5);
    EXPECT_FALSE (sameVariation (bar1.params, bar9.params));

    // The song played again from the top.
    EXPECT_TRUE (sameVariation (bar1.params, strikeAt (4.5).params));
    EXPECT_TRUE (sameVariation (bar9.params, strikeAt (36.5).params));

    // Stopped, there are no bars to evolve over.
    playing (false);
    // Stopped, both positions give bar 0 and tick 24, hence the same variation.
    EXPECT_TRUE (sameVariation (strikeAt (4.5).params, strikeAt (36.5).params));
}

TEST_F (StrikeFixture, FreeChangesOnEveryStrike)
{
    store.set (repeatMode, (float) freeMode);
    const auto a = strikeAt (4.5);
    const auto b = strikeAt (4.5);
    EXPECT_FALSE (sameVariation (a.params, b.params));
    // hitCount holds the counter's value from before the call advanced it.
    EXPECT_EQ (a.request.hitCount, 0);
    EXPECT_EQ (b.request.hitCount, 1);
    EXPECT_EQ (hitCounter, 2);

    // The counter runs in every mode.
    store.set (repeatMode, (float) locked);
    strikeAt (0.0);
    EXPECT_EQ (hitCounter, 3);
}

TEST_F (StrikeFixture, StudioDelaysEveryStrikeBy12msAndLiveByNothing)
{
    store.set (flux, 0.0f);

    // 12 ms is 576 samples at 48 kHz and 529.2 at 44.1 kHz, which comes out as 529.
    for (auto [rate, delay] : { std::pair { 48000.0, 576 }, std::pair { 44100.0, 529 } })
    {
        timing.sampleRate = rate;
        timing.live = false;
        // The 100-sample block offset is added to the counter, and the studio delay goes on top of
        // it.
        EXPECT_EQ (strikeAt (1.0, 38, 100).time, sampleCounter + 100 + delay);
        EXPECT_EQ (studioDelaySamples (rate), delay);

        timing.live = true;
        EXPECT_EQ (strikeAt (1.0, 38, 100).time, sampleCounter + 100);
    }
}

// Timing flux 100 % moves STUDIO strikes up to 12 ms either way around their delayed time, and
// LIVE strikes only later, never before they arrive.
TEST_F (StrikeFixture, TimingFluxStaysWithinItsWindow)
{
    store.set (repeatMode, (float) freeMode);
    store.set (flux, 100.0f);

    for (bool live : { false, true })
    {
        timing.live = live;
        // Sentinels far outside any possible shift, so the first strike sets both.
        int64_t lowest = 1 << 30, highest = -(1 << 30);
        for (int i = 0; i < 500; ++i)
        {
            const auto moved = strikeAt (2.0, 40, 10).time - (sampleCounter + 10);
            lowest = std::min (lowest, moved);
            highest = std::max (highest, moved);
        }

        // Live may move a strike only later, by at most 576 samples, while studio spans 0 to 1152,
        // the 576 delay ± 576. The inner bounds check that 500 free-mode strikes reach within 76
        // samples of each studio edge.
        if (live)
        {
            EXPECT_GE (lowest, 0);
            EXPECT_LE (highest, 576);
            EXPECT_GT (highest, 500);
        }
        else
        {
            EXPECT_GE (lowest, 0);
            EXPECT_LE (highest, 1152);
            EXPECT_LT (lowest, 76);
            EXPECT_GT (highest, 1076);
        }
    }
}

// Host timing that makes no sense still gives a strike with a tick inside its bar.
TEST_F (StrikeFixture, NonsenseHostTimingStillGivesAPlayableStrike)
{
    store.set (repeatMode, (float) evolve);
    store.set (flux, 0.0f);

    // With no sample rate the delay matches 44.1 kHz (529). With no bar length, position 6 lands
    // as in 4/4: bar 1, two beats in, tick 96.
    timing.sampleRate = 0.0;
    timing.beatsPerBar = 0;
    auto hit = strikeAt (6.0);
    EXPECT_EQ (hit.time, sampleCounter + 529);
    EXPECT_EQ (hit.request.bar, 1u);
    EXPECT_EQ (hit.request.tick, 96);

    hit = strikeAt (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (hit.request.bar, 0u);
    EXPECT_EQ (hit.request.tick, 0);

    // Pre-roll: bars before the song's start wrap around as unsigned bar numbers and wear nothing.
    store.set (wear, 100.0f);
    timing.sampleRate = 48000.0;
    timing.beatsPerBar = 4;
    // −1 lies in bar −1, which wraps to 0xffffffff. It is three beats after that bar's start at
    // −4, so the tick is 144, and skinLevelAddDb stays 0 even at wear 100.
    hit = strikeAt (-1.0);
    EXPECT_EQ (hit.request.bar, 0xffffffffu);
    EXPECT_EQ (hit.request.tick, 144);
    EXPECT_EQ (hit.params.skinLevelAddDb, 0.0f);
}
} // namespace kv
