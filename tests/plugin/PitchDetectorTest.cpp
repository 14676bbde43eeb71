#include "plugin/AutoTune.h"
#include "plugin/PitchDetector.h"

#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using kv::test::makeTone;

struct ToneCase
{
    double hz;
    double sampleRate;
};

class DetectPitchOfTone : public ::testing::TestWithParam<ToneCase>
{};

TEST_P (DetectPitchOfTone, FindsTheToneWithinATenthOfAHertz)
{
    const auto [hz, rate] = GetParam();
    const auto tone = makeTone (hz, rate, (int) rate); // one second; the analysis reads 200 ms
    EXPECT_NEAR (kv::detectPitch (tone, rate), hz, 0.1);
}

INSTANTIATE_TEST_SUITE_P (AcrossTheSearchRange, DetectPitchOfTone,
                          ::testing::Values (ToneCase { 100.0, 48000.0 }, ToneCase { 50.0, 48000.0 }, ToneCase { 350.0, 48000.0 },
                                             ToneCase { 110.0, 44100.0 }, ToneCase { 41.0, 44100.0 }, ToneCase { 397.0, 96000.0 }));

TEST (DetectPitch, ShortSoundIsAnalysedOverWhatItHas)
{
    // 50 ms of a 200 Hz tone: fewer frames than the 200 ms window, still ten periods.
    const auto tone = makeTone (200.0, 48000.0, 2400);
    EXPECT_NEAR (kv::detectPitch (tone, 48000.0), 200.0, 0.5);
}

TEST (DetectPitch, StereoChannelsAreAveraged)
{
    // A tone only on the right still counts; in antiphase on both sides it cancels to silence.
    auto oneSided = makeTone (120.0, 48000.0, 48000, 2);
    oneSided.clear (0, 0, oneSided.getNumSamples());
    EXPECT_NEAR (kv::detectPitch (oneSided, 48000.0), 120.0, 0.1);

    auto antiphase = makeTone (120.0, 48000.0, 48000, 2);
    antiphase.applyGain (1, 0, antiphase.getNumSamples(), -1.0f);
    EXPECT_EQ (kv::detectPitch (antiphase, 48000.0), 0.0f);
}

// A 200 Hz tone over a 100 Hz undertone of relative amplitude a: the full period (100 Hz) always
// correlates best; the 200 Hz period correlates (1 - a²) / (1 + a²) as well and is reported when
// that reaches 85 %.
struct OctaveCase
{
    float undertone;
    float expectedHz;
};

class OctaveCorrection : public ::testing::TestWithParam<OctaveCase>
{};

TEST_P (OctaveCorrection, ShortestPeriodCloseToTheBestWins)
{
    const auto [undertone, expectedHz] = GetParam();
    auto sound = makeTone (200.0, 48000.0, 48000, 1, 0.5f);
    const auto low = makeTone (100.0, 48000.0, 48000, 1, 0.5f * undertone);
    sound.addFrom (0, 0, low, 0, 0, sound.getNumSamples());

    EXPECT_NEAR (kv::detectPitch (sound, 48000.0), expectedHz, 0.2);
}

INSTANTIATE_TEST_SUITE_P (UndertoneStrength, OctaveCorrection,
                          ::testing::Values (OctaveCase { 0.25f, 200.0f },  // 0.88 of the best: the octave above is reported
                                             OctaveCase { 0.5f, 100.0f })); // 0.60 of the best: the full period stands

TEST (DetectPitch, NoClearPitchGivesZero)
{
    const auto longNoise = kv::test::makeNoiseBuffer (1, 48000, 7);
    const auto silence = juce::AudioBuffer<float> (1, 48000);
    juce::AudioBuffer<float> cleared (silence);
    cleared.clear();

    struct Case
    {
        const char* what;
        juce::AudioBuffer<float> audio;
        double rate;
    };
    const Case cases[] = {
        { "silence", cleared, 48000.0 },
        { "white noise", longNoise, 48000.0 },
        { "below the search range", makeTone (20.0, 48000.0, 48000), 48000.0 },
        { "a single frame", makeTone (100.0, 48000.0, 1), 48000.0 },
        { "no channels", juce::AudioBuffer<float> (0, 4800), 48000.0 },
        { "rate of zero", makeTone (100.0, 48000.0, 48000), 0.0 },
        { "rate not a number", makeTone (100.0, 48000.0, 48000), std::numeric_limits<double>::quiet_NaN() },
        { "rate too low to search", makeTone (100.0, 48000.0, 48000), 300.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (kv::detectPitch (c.audio, c.rate), 0.0f) << c.what;
}

struct TuningCase
{
    float pitch;
    kv::TomTunings expected;
};

class AutoTune : public ::testing::TestWithParam<TuningCase>
{};

TEST_P (AutoTune, PutsTomTwoOnThePitchWithinTheTuneRange)
{
    const auto [detected, expected] = GetParam();
    const auto tunings = kv::autoTuneTunings (detected);
    ASSERT_TRUE (tunings.has_value());
    for (size_t t = 0; t < expected.size(); ++t)
        EXPECT_NEAR ((*tunings)[t], expected[t], 0.01f) << "tom " << t + 1;
}

INSTANTIATE_TEST_SUITE_P (DetectedPitches, AutoTune,
                          ::testing::Values (TuningCase { 100.0f, { 67.59f, 100.0f, 144.83f } },    // inside the range: unscaled
                                             TuningCase { 145.0f, { 98.0f, 145.0f, 210.0f } },      // the default tunings themselves
                                             TuningCase { 50.0f, { 60.0f, 88.78f, 128.57f } },      // low tom lifted to 60 Hz
                                             TuningCase { 350.0f, { 186.67f, 276.19f, 400.0f } })); // high tom brought down to 400 Hz

TEST (AutoTune, NoPitchLeavesTheTomsAlone)
{
    for (const auto pitch : { 0.0f, -10.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        EXPECT_FALSE (kv::autoTuneTunings (pitch).has_value()) << pitch;
}
} // namespace
