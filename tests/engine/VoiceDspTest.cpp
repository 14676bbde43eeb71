/*
 * Tests the voice's building blocks one at a time, each against a closed form or a plainly written
 * equivalent: decibel and pitch conversions, the attack and decay envelope, one-pole filters, the
 * noise layers' cutoff mappings, the noise generator, the body waveform and the pitch glide
 * recurrence. Every test builds its own objects, so they share no state and may run in any order.
 * The filter tests measure gain by driving a filter with a steady sine, and the glide test renders
 * in blocks of 64 and compares each ratio with the exact exponential.
 */
#include "ReferenceVoice.h"

#include "common/Decibels.h"
#include "common/Pitch.h"
#include "engine/BodyWaveform.h"
#include "engine/NoiseSource.h"
#include "engine/OnePole.h"
#include "engine/PitchGlide.h"
#include "engine/TomVoice.h"
#include "engine/VoiceEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kv
{
TEST (DbToGain, IsSilentAtTheFloorAndExactAboveIt)
{
    // Levels at or below the -60 dB floor, and NaN, must give exactly 0 rather than a tiny gain,
    // while -59.99 dB must still give a nonzero gain.
    EXPECT_EQ (dbToGain (-60.0f), 0.0f);
    EXPECT_EQ (dbToGain (-75.0f), 0.0f);
    EXPECT_EQ (dbToGain (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (dbToGain (0.0f), 1.0f);
    EXPECT_NEAR (dbToGain (-20.0f), 0.1f, 1e-7f);
    // 6 dB is 10^(6/20) = 1.9952623, not exactly 2.
    EXPECT_NEAR (dbToGain (6.0f), 1.9952623f, 1e-6f);
    EXPECT_GT (dbToGain (-59.99f), 0.0f);
}

TEST (Pitch, IntervalsGiveTheirFrequencyRatios)
{
    struct Case
    {
        float semitones;
        double ratio;
    };
    // Each ratio is 2^(semitones / 12): for example, 7 semitones gives 2^(7/12) = 1.49830707… and
    // -0.5 gives 2^(-0.5/12).
    for (const auto c : { Case { 0.0f, 1.0 }, Case { 12.0f, 2.0 }, Case { -12.0f, 0.5 }, Case { 24.0f, 4.0 },
                          Case { 7.0f, 1.4983070768766815 }, Case { -0.5f, 0.9715319411536059 } })
    {
        EXPECT_DOUBLE_EQ (semitonesToRatio ((double) c.semitones), c.ratio) << c.semitones;
        EXPECT_FLOAT_EQ (semitonesToRatio (c.semitones), (float) c.ratio) << c.semitones;
        // The cents form must agree with the semitone form, so the semitone value is passed as
        // semitones × 100.
        EXPECT_FLOAT_EQ (centsToRatio (c.semitones * 100.0f), (float) c.ratio) << c.semitones;
    }
}

TEST (VoiceEnvelope, RampsThenFallsSixtyDecibelsPerDecayTimeAndEndsAtMinus120)
{
    constexpr double rate = 48000.0;
    VoiceEnvelope env;
    // The arguments are a 2 ms attack and a 100 ms decay. At 48 kHz that is 96 samples of attack
    // and 4800 samples for each 60 dB of decay.
    env.start (2.0f, 100.0f, rate);

    // 2 ms of attack: 96 samples to full level.
    int samples = 0;
    float value = 0.0f;
    // The loop ends only once next() returns 1.0 or more, so the attack must reach full level
    // exactly.
    while (value < 1.0f)
    {
        value = env.next();
        ++samples;
    }
    EXPECT_NEAR (samples, 96, 1);

    // One decay time later the level is 60 dB down.
    for (int i = 0; i < 4800; ++i)
        value = env.next();
    // This check comes 4800 samples, one decay time, after the peak.
    EXPECT_NEAR (20.0 * std::log10 ((double) value), -60.0, 0.05);

    // Another decay time takes it to -120 dB, where it ends and stays at 0.
    int more = 0;
    while (! env.isDone())
    {
        env.next();
        ++more;
    }
    // A second decay time reaches -120 dB, and the envelope must report done within two samples of
    // it.
    EXPECT_NEAR (more, 4800, 2);
    EXPECT_EQ (env.next(), 0.0f);
}

TEST (VoiceEnvelope, NoAttackStartsAtFullLevel)
{
    // A zero, negative or NaN attack all mean no attack: the first sample is already at full
    // level, and the second has begun to fall.
    for (float attack : { 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        VoiceEnvelope env;
        env.start (attack, 4.0f, 44100.0);
        EXPECT_EQ (env.next(), 1.0f) << attack;
        EXPECT_LT (env.next(), 1.0f);
    }
}

namespace
{
// Steady-state gain of a one-pole at a frequency, measured with a sine.
double measuredGainDb (OnePole filter, double frequency, double rate)
{
    // A tenth of a second lets the filter's start-up transient die away. Half a second of power is
    // then summed from input and output alike.
    const int settle = (int) rate / 10, measure = (int) rate / 2;
    double in = 0.0, out = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const auto x = (float) std::sin (2.0 * std::numbers::pi * frequency * n / rate);
        const float y = filter.process (x);
        if (n >= settle)
        {
            in += (double) x * (double) x;
            out += (double) y * (double) y;
        }
    }
    // The filter is taken by value, so each measurement starts from the filter's state as passed
    // in. The ratio of powers, taken as 10·log10, gives the gain in dB.
    return 10.0 * std::log10 (out / in);
}
} // namespace

TEST (OnePole, IsThreeDecibelsDownAtItsCutoff)
{
    struct Case
    {
        double cutoff, rate;
        bool highpass;
    };
    for (const auto& c :
         { Case { 120.0, 48000.0, true }, Case { 2500.0, 48000.0, false }, Case { 800.0, 44100.0, false }, Case { 2500.0, 96000.0, true } })
    {
        OnePole filter;
        filter.setup (c.cutoff, c.rate, c.highpass);
        // A first-order filter passes half the power at its cutoff, which is -3.01 dB.
        EXPECT_NEAR (measuredGainDb (filter, c.cutoff, c.rate), -3.01, 0.05) << c.cutoff << (c.highpass ? " hp" : " lp");

        // One octave further into the stop band: about 7 dB down.
        const double beyond = c.highpass ? c.cutoff / 2.0 : c.cutoff * 2.0;
        // For a one-pole response an octave past the cutoff, |H|² = 1/(1 + 2²) = 0.2, or about
        // -6.99 dB.
        EXPECT_NEAR (measuredGainDb (filter, beyond, c.rate), -7.0, 0.3);
    }
}

TEST (OnePole, HoldsCutoffsAboveTheLimitAt49PercentOfTheRate)
{
    OnePole limited, atLimit;
    limited.setup (18000.0, 32000.0, false);
    // 0.49 × 32000 = 15680 Hz. The requested 18000 Hz lies above that, so it must yield the very
    // same coefficient.
    atLimit.setup (0.49 * 32000.0, 32000.0, false);
    EXPECT_EQ (limited.getCoefficient(), atLimit.getCoefficient());
    EXPECT_LT (limited.getCoefficient(), 1.0f);
}

TEST (NoiseLayerCutoffs, SpanTheirRangesAndClampTheKnob)
{
    // Each cutoff is checked at both ends of the knob's 0 to 1 range.
    EXPECT_NEAR (skinHighpassCutoff (0.0f), 120.0, 1e-9);
    EXPECT_NEAR (skinLowpassCutoff (0.0f), 2500.0, 1e-9);
    EXPECT_NEAR (skinHighpassCutoff (1.0f), 2500.0, 1e-9);
    EXPECT_NEAR (skinLowpassCutoff (1.0f), 18000.0, 1e-9);
    EXPECT_NEAR (stickLowpassCutoff (0.0f), 800.0, 1e-9);
    EXPECT_NEAR (stickLowpassCutoff (1.0f), 14000.0, 1e-9);

    // Tone offsets can push the knob past its ends.
    EXPECT_EQ (skinHighpassCutoff (-0.4f), skinHighpassCutoff (0.0f));
    EXPECT_EQ (skinLowpassCutoff (1.3f), skinLowpassCutoff (1.0f));
    EXPECT_EQ (stickLowpassCutoff (2.0f), stickLowpassCutoff (1.0f));
}

TEST (NoiseSource, IsTheSplitMixSequenceScaledToPlusMinusOne)
{
    NoiseSource noise;
    noise.seed (42);

    // The same sequence written out, from the same seed.
    uint64_t state = 42;
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i)
    {
        // plainNoise advances `state` on each call, so both generators step through the same
        // sequence in lockstep.
        const float expected = test::plainNoise (state);

        const float x = noise.next();
        ASSERT_EQ (x, expected) << i;
        ASSERT_GE (x, -1.0f);
        ASSERT_LT (x, 1.0f);
        sum += (double) x;
    }
    // Over 10000 draws, the mean of values uniform in [-1, 1) should lie close to 0.
    EXPECT_NEAR (sum / 10000.0, 0.0, 0.02);
}

TEST (BodyWaveform, FollowsTheSineAndIsTheExactTriangle)
{
    double worstSine = 0.0;
    for (int i = 0; i < 100000; ++i)
    {
        const float x = (float) i / 100000.0f;
        worstSine = std::max (worstSine, std::abs ((double) bodyWave (x, 0.0f) - std::sin (2.0 * std::numbers::pi * (double) x)));

        // The triangle rises from 0 to 1 at x = 0.25, falls to -1 at 0.75, and returns to 0 at 1.
        // Shape 1 must equal this exactly.
        const float triangle = x < 0.25f ? 4.0f * x : (x < 0.75f ? 2.0f - 4.0f * x : 4.0f * x - 4.0f);
        ASSERT_EQ (bodyWave (x, 1.0f), triangle) << x;
    }
    // Shape 0 is the sine approximation, which may differ from std::sin by less than 2e-7 anywhere
    // in the cycle.
    EXPECT_LT (worstSine, 2e-7);
    EXPECT_EQ (bodyWave (0.0f, 0.0f), 0.0f);
    EXPECT_EQ (bodyWave (0.25f, 0.0f), 1.0f);
}

// The glide's recurrence against 2^(depth x exp(-t / time) / 12) evaluated directly.
TEST (PitchGlide, FollowsTheClosedFormAndSettlesOnExactlyOne)
{
    struct Case
    {
        float depth, timeMs;
        double rate;
    };
    for (const auto& c :
         { Case { 36.0f, 1.0f, 44100.0 }, Case { 9.0f, 38.0f, 48000.0 }, Case { 24.0f, 120.0f, 96000.0 }, Case { 0.5f, 5.0f, 48000.0 } })
    {
        SCOPED_TRACE (c.depth);
        const float timeSeconds = c.timeMs * 0.001f;
        PitchGlide glide;
        glide.start (c.depth, timeSeconds, c.rate);

        std::vector<float> ratios (64);
        double worst = 0.0;
        int n = 0;
        // Rendering proceeds in blocks of 64 until the glide reports it has settled, with a cap of
        // ten seconds.
        for (; n < (int) c.rate * 10 && ! glide.isSettled(); n += 64)
        {
            glide.render (ratios.data(), 64);
            for (int i = 0; i < 64; ++i)
            {
                const double t = (double) (n + i) / c.rate;
                const double exact = std::exp2 ((double) c.depth * std::exp (-t / (double) timeSeconds) / 12.0);
                // The error is taken relative to the exact ratio, so large ratios at depth 36 (up
                // to 8×) are judged on the same scale as ratios near 1.
                worst = std::max (worst, std::abs ((double) ratios[(size_t) i] - exact) / exact);
            }
        }

        // Within a float rounding step everywhere, and over once the ratio rounds to 1.
        EXPECT_LT (worst, 6.0e-8);
        EXPECT_TRUE (glide.isSettled());
        // Once settled, a further block must hold exactly 1.0 throughout.
        glide.render (ratios.data(), 64);
        EXPECT_TRUE (std::all_of (ratios.begin(), ratios.end(), [] (float r) { return r == 1.0f; }));
    }
}

TEST (PitchGlide, WithoutDepthOrTimeThereIsNoGlide)
{
    std::vector<float> ratios (8);
    // Either a zero depth or a zero time must produce a flat ratio of 1 from the first sample.
    for (auto [depth, time] : { std::pair { 0.0f, 0.038f }, std::pair { 12.0f, 0.0f } })
    {
        PitchGlide glide;
        glide.start (depth, time, 48000.0);
        glide.render (ratios.data(), 8);
        EXPECT_TRUE (std::all_of (ratios.begin(), ratios.end(), [] (float r) { return r == 1.0f; }));
    }
}
} // namespace kv
