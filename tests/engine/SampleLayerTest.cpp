/*
 * Tests `SampleLayer`, which plays a loaded sample as part of a voice. `start` takes the settings,
 * the hit and a `SampleView`, and sets the speed, start frame, direction, tone filter and
 * envelope. `step` returns one stereo frame. `render` fills a run and returns the run length if
 * the layer still sounds, the index where it finished, or −1 if it was finished before the run.
 * Parameterised suites check exact playback, speed and the tone curve; the single tests cover the
 * envelope, level, edges, empty input, the playhead, allocation, and runs against stepping.
 */
#include "engine/SampleLayer.h"
#include "plugin/PitchDetector.h"

#include "support/AllocationCounter.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using kv::test::makeLoadedSample;
using kv::test::makeNoiseBuffer;
using kv::test::makeTone;

// Samples are made at the same rate they play at, so the speed tests see no rate-conversion
// factor.
constexpr double rate = 48000.0;

// Used in `steady` and in the run-matching cases wherever the envelope must not end the layer.
constexpr float endlessDecayMs = 1.0e12f;

// A constant signal makes gains, envelope values and interpolation weights readable straight from
// the output.
juce::AudioBuffer<float> makeConstant (float value, int numFrames)
{
    juce::AudioBuffer<float> audio (1, numFrames);
    audio.clear();
    for (int i = 0; i < numFrames; ++i)
        audio.setSample (0, i, value);
    return audio;
}

// Settings that play the sample untouched: no transposition, no filter, full level, and a decay
// so long that the envelope stays at exactly 1 for the whole sample.
kv::VoiceSettings steady()
{
    // The reference tune equals the tom's tune, so following the tune gives a ratio of 1. Tone 0.5
    // is the centre of the curve.
    kv::VoiceSettings settings;
    settings.tuneHz = 145.0f;
    settings.sampleReferenceTuneHz = 145.0f;
    settings.sampleFollowTune = true;
    settings.sampleTone = 0.5f;
    settings.sampleDecayMs = endlessDecayMs;
    return settings;
}

struct Rendered
{
    std::vector<float> left, right;
    bool finished = false;
};

// Steps a started layer until it finishes (or `limit` frames have passed).
Rendered renderAll (kv::SampleLayer& layer, int limit = 1 << 20)
{
    Rendered out;
    // The limit stops a layer that never finishes; `finished` records whether it ended within that
    // limit.
    while (! layer.isFinished() && (int) out.left.size() < limit)
    {
        const auto frame = layer.step();
        out.left.push_back (frame.left);
        out.right.push_back (frame.right);
    }
    out.finished = layer.isFinished();
    return out;
}

// Each call starts a fresh layer, using a default hit unless one is given.
Rendered play (const kv::VoiceSettings& settings, const kv::SamplePtr& sample, const kv::HitParams& hit = {}, int limit = 1 << 20)
{
    kv::SampleLayer layer;
    layer.start (settings, hit, kv::SampleView::of (sample.get()), rate);
    return renderAll (layer, limit);
}

juce::AudioBuffer<float> asBuffer (const std::vector<float>& values)
{
    juce::AudioBuffer<float> audio (1, (int) values.size());
    for (size_t i = 0; i < values.size(); ++i)
        audio.setSample (0, (int) i, values[i]);
    return audio;
}

double rmsDb (const float* data, int numFrames)
{
    double sum = 0.0;
    for (int i = 0; i < numFrames; ++i)
    {
        const auto value = (double) data[i];
        sum += value * value;
    }
    // Mean square in dB; an all-zero run gives minus infinity.
    return 10.0 * std::log10 (sum / numFrames);
}

//==============================================================================
struct ExactCase
{
    int numChannels;
    float startMs;
    bool reverse;
};

class SampleLayerUnity : public ::testing::TestWithParam<ExactCase>
{};

TEST_P (SampleLayerUnity, PlaysTheFramesExactlyFromTheStartFrame)
{
    const auto [numChannels, startMs, reverse] = GetParam();
    const auto noise = makeNoiseBuffer (numChannels, 4800, 5, 0.5f);
    const int length = noise.getNumSamples();
    // For example, 10 ms at 48 kHz gives start frame 480.
    const int startFrame = (int) std::lround ((double) startMs * 0.001 * rate);

    auto settings = steady();
    settings.sampleStartMs = startMs;
    settings.sampleReverse = reverse;
    const auto out = play (settings, makeLoadedSample (noise, rate));

    ASSERT_TRUE (out.finished);
    // Exactly the frames from the start to the end are played, such as 4800 − 480 = 4320.
    ASSERT_EQ ((int) out.left.size(), length - startFrame);
    const int rightChannel = numChannels > 1 ? 1 : 0; // a mono sample sounds on both sides
    for (int n = 0; n < (int) out.left.size(); ++n)
    {
        // Reversed playback starts S frames in from the end and counts down, so output n reads
        // frame L − 1 − S − n.
        const int frame = reverse ? length - 1 - startFrame - n : startFrame + n;
        // Exact equality holds only because unity speed and the centre tone leave each frame
        // untouched.
        ASSERT_EQ (out.left[(size_t) n], noise.getSample (0, frame)) << n;
        ASSERT_EQ (out.right[(size_t) n], noise.getSample (rightChannel, frame)) << n;
    }
}

INSTANTIATE_TEST_SUITE_P (StartAndDirection, SampleLayerUnity,
                          ::testing::Values (ExactCase { 1, 0.0f, false }, ExactCase { 2, 0.0f, false }, ExactCase { 2, 10.0f, false },
                                             ExactCase { 1, 0.0f, true },
                                             ExactCase { 2, 10.0f, true })); // reversed: from frame L - 1 - S down to frame 0

//==============================================================================
struct SpeedCase
{
    float semitones;
    float detectedPitch;
    float tomTuneHz;
    float referenceTuneHz;
    bool followTune;
    double expectedSpeed;
};

class SampleLayerSpeed : public ::testing::TestWithParam<SpeedCase>
{};

TEST_P (SampleLayerSpeed, TransposesByPitchAndFollowsTheTomsTune)
{
    const auto& c = GetParam();
    constexpr double toneHz = 110.0;
    constexpr int length = 48000;

    auto settings = steady();
    settings.samplePitchSemitones = c.semitones;
    settings.tuneHz = c.tomTuneHz;
    settings.sampleReferenceTuneHz = c.referenceTuneHz;
    settings.sampleFollowTune = c.followTune;

    kv::SampleLayer layer;
    const auto sample = makeLoadedSample (makeTone (toneHz, rate, length), rate, c.detectedPitch);
    layer.start (settings, {}, kv::SampleView::of (sample.get()), rate);
    // The cases fit speed = 2^(semitones / 12) × tom tune / reference. The reference is the
    // detected pitch if the sample has one; otherwise it is the reference tune, or 1 Hz when that
    // is 0. Turning follow-tune off leaves only the semitone term.
    EXPECT_NEAR (layer.speed(), c.expectedSpeed, 1.0e-6);

    // Faster playback ends sooner and sounds higher, in the same proportion.
    const auto out = renderAll (layer);
    // For example, at speed 2 the 48000 frames last about 24000 samples.
    EXPECT_NEAR ((double) out.left.size(), length / c.expectedSpeed, 1.0);
    // Pitch is checked only below 400 Hz, where the detector reaches.
    if (toneHz * c.expectedSpeed < 400.0) // within reach of the pitch detector
    {
        EXPECT_NEAR (kv::detectPitch (asBuffer (out.left), rate), toneHz * c.expectedSpeed, 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P (PitchAndFollow, SampleLayerSpeed,
                          ::testing::Values (SpeedCase { 12.0f, 0.0f, 145.0f, 145.0f, true, 2.0 },
                                             SpeedCase { -12.0f, 0.0f, 145.0f, 145.0f, true, 0.5 },
                                             SpeedCase { 7.0f, 0.0f, 145.0f, 145.0f, true, std::pow (2.0, 7.0 / 12.0) },
                                             SpeedCase { 0.0f, 110.0f, 220.0f, 145.0f, true, 2.0 },  // a 220 Hz tom over a 110 Hz sample
                                             SpeedCase { 0.0f, 110.0f, 220.0f, 145.0f, false, 1.0 }, // follow-tune off
                                             SpeedCase { 0.0f, 0.0f, 98.0f, 145.0f, true, 98.0 / 145.0 }, // no pitch: relative to tom 2
                                             SpeedCase { 0.0f, 0.0f, 72.5f, 0.0f, true, 72.5 },         // no usable reference at all: 1 Hz
                                             SpeedCase { -12.0f, 110.0f, 220.0f, 145.0f, true, 1.0 })); // pitch and follow combine

//==============================================================================
// The tone filter is two cascaded one-poles per side, each 3 dB down at its cutoff.
double cascadeGainDb (double hz, double cutoffHz, bool highpass)
{
    // The prewarped frequency ratio gives each one-pole its magnitude: 1/√(1+r²) for the lowpass
    // and r/√(1+r²) for the highpass. The dB value is doubled for the two poles. At the cutoff r =
    // 1, so each pole loses 3.01 dB and the pair 6.02 dB.
    const auto ratio = std::tan (juce::MathConstants<double>::pi * hz / rate)
                       / std::tan (juce::MathConstants<double>::pi * cutoffHz / rate);
    const auto single = highpass ? ratio / std::sqrt (1.0 + ratio * ratio) : 1.0 / std::sqrt (1.0 + ratio * ratio);
    return 2.0 * 20.0 * std::log10 (single);
}

struct ToneCase
{
    float tone;
    double probeHz;
    double expectedDb;
    float hitToneOffset = 0.0f;
};

class SampleLayerTone : public ::testing::TestWithParam<ToneCase>
{};

TEST_P (SampleLayerTone, FiltersWithTheOneKnobCurve)
{
    const auto [tone, probeHz, expectedDb, hitToneOffset] = GetParam();
    const auto input = makeTone (probeHz, rate, 48000);

    auto settings = steady();
    settings.sampleTone = tone;
    kv::HitParams hit;
    hit.toneOffset = hitToneOffset;
    const auto out = play (settings, makeLoadedSample (input, rate), hit);
    ASSERT_EQ ((int) out.left.size(), 48000);

    // Measured once the filters have settled.
    const auto gainDb = rmsDb (out.left.data() + 24000, 24000) - rmsDb (input.getReadPointer (0) + 24000, 24000);
    EXPECT_NEAR (gainDb, expectedDb, 0.1) << "tone " << tone << " at " << probeHz << " Hz";
    // The sample is mono and is played on both sides, so the two sides must match.
    EXPECT_EQ (out.left, out.right);
}

// The cases fit a curve in which tone below the centre lowpasses, from 18 kHz towards 800 Hz at 0.
// Tone above the centre highpasses, from 20 Hz up to 2 kHz at 1. The exponent is the distance from
// 0.5 over 0.5, as in 0.25 → 3794.73 Hz and 0.75 → 200 Hz.
INSTANTIATE_TEST_SUITE_P (Curve, SampleLayerTone,
                          ::testing::Values (ToneCase { 0.5f, 8000.0, 0.0 },                                // centre: unfiltered
                                             ToneCase { 0.50005f, 30.0, 0.0 },                              // within the dead band
                                             ToneCase { 0.0f, 800.0, cascadeGainDb (800.0, 800.0, false) }, // lowpass at 800 Hz
                                             ToneCase { 0.0f, 8000.0, cascadeGainDb (8000.0, 800.0, false) },
                                             ToneCase { -2.0f, 8000.0, cascadeGainDb (8000.0, 800.0, false) }, // clamped to 0
                                             ToneCase { 0.25f, 3794.73, -6.02 }, // halfway down: 18 kHz × (800 / 18000)^0.5
                                             ToneCase { 1.0f, 2000.0, cascadeGainDb (2000.0, 2000.0, true) }, // highpass at 2 kHz
                                             ToneCase { 1.0f, 200.0, cascadeGainDb (200.0, 2000.0, true) },
                                             ToneCase { 0.75f, 200.0, -6.02 }, // halfway up: 20 Hz × 100^0.5
                                             ToneCase { 0.5f, 800.0, cascadeGainDb (800.0, 800.0, false),
                                                        -0.5f })); // the hit's tone offset counts

//==============================================================================
TEST (SampleLayer, DecayEndsTheLayerBeforeTheSampleEnds)
{
    // A constant sample shows the envelope itself: -60 dB after the decay time, finished when it
    // falls below -120 dB, long before the second of sample runs out.
    auto settings = steady();
    // With a 100 ms decay the level reaches 0.001 (−60 dB) at sample 4800. It reaches −120 dB at
    // twice that, 9600 samples, where the layer finishes.
    settings.sampleDecayMs = 100.0f;
    const auto out = play (settings, makeLoadedSample (makeConstant (0.5f, 48000), rate));

    ASSERT_TRUE (out.finished);
    // The first frame plays at full level, because the decay is applied after the output.
    EXPECT_EQ (out.left[0], 0.5f);
    EXPECT_NEAR (out.left[4800] / 0.5f, 0.001f, 0.00002f);
    EXPECT_NEAR ((double) out.left.size(), 9600.0, 2.0);
}

TEST (SampleLayer, AttackRisesLinearlyToFullLevel)
{
    auto settings = steady();
    settings.sampleAttackMs = 10.0f;
    const auto out = play (settings, makeLoadedSample (makeConstant (0.5f, 4800), rate));

    // 10 ms is 480 samples. The first output is already 1/480 of full level, sample 239 is at half
    // level and sample 479 is at full level.
    EXPECT_NEAR (out.left[0], 0.5f / 480.0f, 1.0e-6f);
    EXPECT_NEAR (out.left[239], 0.25f, 1.0e-4f);
    EXPECT_EQ (out.left[479], 0.5f);
    EXPECT_EQ (out.left[1000], 0.5f);
}

TEST (SampleLayer, LevelScalesAndSilencesAtTheFloor)
{
    const auto sample = makeLoadedSample (makeConstant (0.5f, 4800), rate);
    auto settings = steady();

    // −6.0206 dB is a gain of one half, which turns 0.5 into 0.25.
    settings.sampleLevelDb = -6.0206f;
    EXPECT_NEAR (play (settings, sample).left[100], 0.25f, 1.0e-5f);

    // At -60 dB the layer is silent but still runs its course.
    settings.sampleLevelDb = -60.0f;
    const auto silent = play (settings, sample);
    // At −60 dB the gain is 0, yet all 4800 frames still play, because the layer's end is not tied
    // to its gain.
    EXPECT_EQ ((int) silent.left.size(), 4800);
    for (const auto value : silent.left)
        ASSERT_EQ (value, 0.0f);
}

TEST (SampleLayer, ReadsZerosBeyondBothEnds)
{
    // Half speed over a constant: the interpolation reproduces the constant inside, and the
    // missing neighbours before the first and after the last frame count as silence.
    auto settings = steady();
    settings.samplePitchSemitones = -12.0f;
    const auto out = play (settings, makeLoadedSample (makeConstant (0.5f, 100), rate));

    // At half speed the 100 frames last 200 samples, with the last read position at 99.5.
    ASSERT_EQ ((int) out.left.size(), 200);
    EXPECT_EQ (out.left[0], 0.5f);
    // At position 0.5 the four-point weights are −0.0625, 0.5625, 0.5625 and −0.0625; the missing
    // frame removes one negative weight.
    EXPECT_FLOAT_EQ (out.left[1], 0.5f * (0.5625f + 0.5625f - 0.0625f)); // y(-1) = 0
    for (size_t n = 2; n < 197; ++n)
        ASSERT_NEAR (out.left[n], 0.5f, 1.0e-6f) << n;
    EXPECT_FLOAT_EQ (out.left[197], 0.5f * (-0.0625f + 0.5625f + 0.5625f)); // y(L) = 0
    EXPECT_EQ (out.left[198], 0.5f);                                        // the last frame itself
    EXPECT_FLOAT_EQ (out.left[199], 0.5f * (-0.0625f + 0.5625f));           // y(L) = y(L + 1) = 0
}

TEST (SampleLayer, NothingToPlayFinishesAtOnce)
{
    // 480 frames is 10 ms, so a 10 ms start lands one past the last frame.
    const auto audible = makeLoadedSample (makeConstant (0.5f, 480), rate); // 10 ms
    const auto empty = makeLoadedSample (juce::AudioBuffer<float> (1, 0), rate);

    struct Case
    {
        const char* what;
        kv::SamplePtr sample;
        float startMs;
        bool reverse;
    };
    const Case cases[] = {
        { "no sample", nullptr, 0.0f, false },
        { "an empty sample", empty, 0.0f, false },
        { "start beyond the end", audible, 10.0f, false },
        { "start beyond the end, reversed", audible, 10.0f, true },
    };

    for (const auto& c : cases)
    {
        auto settings = steady();
        settings.sampleStartMs = c.startMs;
        settings.sampleReverse = c.reverse;

        kv::SampleLayer layer;
        layer.start (settings, {}, kv::SampleView::of (c.sample.get()), rate);
        EXPECT_TRUE (layer.isFinished()) << c.what;

        float left[4] { 1.0f, 1.0f, 1.0f, 1.0f }, right[4] { 1.0f, 1.0f, 1.0f, 1.0f };
        // A layer that is already finished returns −1 and writes zeros over the whole run, as the
        // check on index 3 shows.
        EXPECT_EQ (layer.render (left, right, 4), -1) << c.what;
        EXPECT_EQ (left[3] + right[3], 0.0f) << c.what;
        // Stepping a finished layer gives silence rather than stale data.
        const auto frame = layer.step();
        EXPECT_EQ (frame.left, 0.0f) << c.what;
        EXPECT_EQ (frame.right, 0.0f) << c.what;
    }
}

TEST (SampleLayer, RenderWritesRunsAndSaysWhereItFinished)
{
    juce::AudioBuffer<float> stereo (2, 10);
    for (int i = 0; i < 10; ++i)
    {
        stereo.setSample (0, i, 0.25f);
        stereo.setSample (1, i, -0.75f);
    }
    const auto sample = makeLoadedSample (stereo, rate);

    kv::SampleLayer layer;
    layer.start (steady(), {}, kv::SampleView::of (sample.get()), rate);

    float left[8], right[8];
    // After 8 of the 10 frames the layer still sounds, so `render` returns the full run length.
    EXPECT_EQ (layer.render (left, right, 8), 8); // still sounding after the run
    EXPECT_EQ (left[7], 0.25f);
    EXPECT_EQ (right[7], -0.75f);

    std::fill (std::begin (left), std::end (left), 1.0f);
    std::fill (std::begin (right), std::end (right), 1.0f);
    // Only two frames are left, so the return is 1, the index of the last one. The rest of the run
    // is zeroed, overwriting the 1s written just before.
    EXPECT_EQ (layer.render (left, right, 8), 1); // the last frame is the second of this run
    EXPECT_EQ (left[1], 0.25f);
    EXPECT_EQ (left[2], 0.0f);
    EXPECT_EQ (right[7], 0.0f);
    EXPECT_TRUE (layer.isFinished());

    // Once the layer is finished, a further run reports −1.
    EXPECT_EQ (layer.render (left, right, 8), -1); // finished before the run
}

TEST (SampleLayer, PlayheadFollowsTheReadPosition)
{
    const auto sample = makeLoadedSample (makeConstant (0.5f, 4800), rate);
    auto settings = steady();
    settings.sampleStartMs = 10.0f;        // frame 480
    settings.samplePitchSemitones = 12.0f; // two frames per sample

    kv::SampleLayer layer;
    layer.start (settings, {}, kv::SampleView::of (sample.get()), rate);
    EXPECT_EQ (layer.length(), 4800);
    EXPECT_EQ (layer.startFrame(), 480.0);
    EXPECT_EQ (layer.speed(), 2.0);
    // The playhead fraction is the read position over the length. Sample 0 gives 480 / 4800 = 0.1,
    // and sample 960 gives (480 + 2 × 960) / 4800 = 0.5. At sample 2160 the position reaches 4800,
    // the end, so the result is −1.
    EXPECT_FLOAT_EQ (layer.playheadFraction (0), 0.1f);
    EXPECT_FLOAT_EQ (layer.playheadFraction (960), 0.5f);
    EXPECT_EQ (layer.playheadFraction (2160), -1.0f);

    settings.sampleReverse = true;
    layer.start (settings, {}, kv::SampleView::of (sample.get()), rate);
    EXPECT_TRUE (layer.isReversed());
    // Reversed, the position counts down from frame 4800 − 1 − 480, two frames per sample.
    EXPECT_FLOAT_EQ (layer.playheadFraction (100), (4800.0f - 1.0f - 480.0f - 200.0f) / 4800.0f);
    EXPECT_EQ (layer.playheadFraction (2160), -1.0f);

    layer.start (settings, {}, kv::SampleView::of (nullptr), rate);
    // Without a sample there is no playhead, so the result is −1.
    EXPECT_EQ (layer.playheadFraction (0), -1.0f);
}

TEST (SampleLayer, StartAndRenderNeverAllocate)
{
    const auto sample = makeLoadedSample (makeNoiseBuffer (2, 4800, 5, 0.5f), rate, 110.0f);
    const auto view = kv::SampleView::of (sample.get());
    kv::ParameterStore store;
    // The non-default tone and pitch make both the filter and the fractional read run inside the
    // counted section.
    store.set (kv::sampleTone, 0.2f);
    store.set (kv::samplePitch, 3.3f);
    kv::SampleLayer layer;
    float left[64] {}, right[64] {};

    const kv::test::ScopedAllocationCounter counter;
    for (int tom = 0; tom < kv::numToms; ++tom)
    {
        layer.start (kv::readVoiceSettings (store.raw(), tom, 0), kv::HitParams {}, view, rate);
        // `render` returns less than 64 once the layer finishes inside a run, which ends the loop
        // for that tom.
        while (layer.render (left, right, 64) == 64) {}
    }
    EXPECT_EQ (counter.allocations(), 0u);
}

TEST (SampleLayer, TheHitsVariationApplies)
{
    const auto constant = makeLoadedSample (makeConstant (0.5f, 48000), rate);

    // Global pitch, sample pitch and the hit's cents add up: 5 + 5 + 2 semitones is an octave.
    {
        auto settings = steady();
        settings.pitchSemitones = 5.0f;
        settings.samplePitchSemitones = 5.0f;
        kv::HitParams hit;
        hit.pitchOffsetCents = 200.0f;

        kv::SampleLayer layer;
        layer.start (settings, hit, kv::SampleView::of (constant.get()), rate);
        // 5 + 5 semitones plus 200 cents make 12 semitones, a speed of 2^(12/12) = 2.
        EXPECT_NEAR (layer.speed(), 2.0, 1.0e-9);
    }

    // The decay factor scales the decay: 200 ms at half is over (-120 dB) after 200 ms.
    {
        auto settings = steady();
        settings.sampleDecayMs = 200.0f;
        kv::HitParams hit;
        hit.decayFactor = 0.5f;
        // 200 ms × 0.5 = 100 ms of decay, so −120 dB comes after 9600 samples.
        EXPECT_NEAR ((double) play (settings, constant, hit).left.size(), 9600.0, 2.0);
    }

    // The attack offset adds to the attack: 5 + 5 ms reaches full level after 480 samples.
    {
        auto settings = steady();
        settings.sampleAttackMs = 5.0f;
        kv::HitParams hit;
        hit.attackOffsetMs = 5.0f;
        const auto out = play (settings, constant, hit);
        // 10 ms in total is 480 samples, so sample 239 is at half level.
        EXPECT_NEAR (out.left[239], 0.25f, 1.0e-4f);
        EXPECT_EQ (out.left[479], 0.5f);
    }
}
} // namespace

// The voice renders the layer in runs, stage by stage; that must give exactly what stepping it
// frame by frame gives, at every speed and direction, through the filter, up to and past its end.
TEST (SampleLayer, RunsMatchFrameByFrameSteppingExactly)
{
    struct Case
    {
        float pitch;
        bool reverse;
        float tone;
        float decayMs;
        float startMs;
        int channels;
        int frames;
    };
    // The cases cover unity, fractional and octave-plus speeds in both directions, filtered and
    // unfiltered. One case has a decay so short that the envelope ends inside a run.
    const Case cases[] = {
        { 0.0f, false, 0.5f, endlessDecayMs, 0.0f, 1, 3000 }, { 7.3f, false, 0.2f, 3000.0f, 0.0f, 2, 4000 },
        { -11.0f, true, 0.85f, 3000.0f, 5.0f, 2, 2500 },      { 23.0f, false, 0.5f, 20.0f, 0.0f, 1, 9000 }, // fast, envelope ends mid-run
        { -24.0f, true, 0.0f, 3000.0f, 0.0f, 1, 700 }, // slow and reversed over a short sample
    };

    for (const auto& c : cases)
    {
        const auto sample = makeLoadedSample (makeNoiseBuffer (c.channels, c.frames, 5, 0.5f), rate);
        const auto view = kv::SampleView::of (sample.get());
        auto settings = steady();
        settings.samplePitchSemitones = c.pitch;
        settings.sampleReverse = c.reverse;
        settings.sampleTone = c.tone;
        settings.sampleDecayMs = c.decayMs;
        settings.sampleStartMs = c.startMs;

        // The two layers start identically; one is only stepped and the other only rendered, so
        // any difference comes from the run path.
        kv::SampleLayer stepped, run;
        stepped.start (settings, {}, view, rate);
        run.start (settings, {}, view, rate);

        // The buffers hold 200 frames, the longest run the formula below can ask for.
        std::vector<float> runLeft (200), runRight (200);
        int steppedEnd = -1;
        for (int block = 0; block < 200 && ! (stepped.isFinished() && run.isFinished()); ++block)
        {
            // Run lengths follow 1 + (block × 37) mod 200, giving 1, 38, 75, 112 and so on.
            const int n = 1 + (block * 37) % 200; // uneven runs, longer and shorter than the layer's own
            const int runEnd = run.render (runLeft.data(), runRight.data(), n);
            for (int i = 0; i < n; ++i)
            {
                const bool wasFinished = stepped.isFinished();
                const auto frame = stepped.step();
                // Records the index, within this run, of the frame on which stepping finished; the
                // rendered run must report the same index.
                if (! wasFinished && stepped.isFinished() && steppedEnd < 0)
                    steppedEnd = i;
                ASSERT_EQ (runLeft[(size_t) i], frame.left) << "pitch " << c.pitch << ", block " << block << ", frame " << i;
                ASSERT_EQ (runRight[(size_t) i], frame.right) << "pitch " << c.pitch << ", block " << block << ", frame " << i;
            }
            if (steppedEnd >= 0)
            {
                EXPECT_EQ (runEnd, steppedEnd);
                // −2 makes sure the end is compared only once and never recorded again.
                steppedEnd = -2; // compared once
            }
        }
        EXPECT_TRUE (run.isFinished());
    }
}
