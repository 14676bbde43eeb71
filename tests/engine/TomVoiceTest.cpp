#include "EngineTestSupport.h"
#include "ReferenceVoice.h"

#include "engine/TomVoice.h"
#include "engine/VoiceLanes.h"

#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <span>

namespace kv::test
{
namespace
{
// A voice of tom 2 with the default sound, or with only the layers a test wants to hear.
struct VoiceFixture : ::testing::Test
{
    void soloBody()
    {
        store.set (skinLevel, -60.0f);
        store.set (stickLevel, -60.0f);
    }

    RenderedVoice play (const HitParams& hit, double rate = 48000.0, int maxSeconds = 5, int tom = 1)
    {
        voice.prepare (rate);
        voice.start (settingsFrom (store, tom), hit, {});
        return renderUntilSilent (voice, (int) (rate * maxSeconds));
    }

    // Frequency from the upward zero crossings in [begin, end).
    static double crossingFrequency (const std::vector<float>& x, size_t begin, size_t end, double rate)
    {
        double first = -1.0, last = -1.0;
        int count = 0;
        for (size_t i = std::max<size_t> (begin, 1); i < end; ++i)
            if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            {
                const double at = (double) (i - 1) + (double) x[i - 1] / (double) (x[i - 1] - x[i]);
                if (first < 0.0)
                    first = at;
                last = at;
                ++count;
            }
        return count > 1 ? (count - 1) * rate / (last - first) : 0.0;
    }

    // Frequency from the first downward zero crossing of a body that starts at phase 0.
    static double firstHalfCycleFrequency (const std::vector<float>& x, double rate)
    {
        for (size_t i = 2; i < x.size(); ++i)
            if (x[i - 1] > 0.0f && x[i] <= 0.0f)
                return rate / (2.0 * ((double) (i - 1) + (double) x[i - 1] / (double) (x[i - 1] - x[i])));
        return 0.0;
    }

    ParameterStore store;
    TomVoice voice;
};

struct ReferenceCase
{
    const char* name;
    double rate;
    std::function<void (ParameterStore&)> setUp;
    std::function<void (HitParams&)> shapeHit;
    std::initializer_list<int> runs;
};

void noChange (ParameterStore&) {}
void neutral (HitParams&) {}

// The cases live as long as the program: their runs are lists held by the cases.
std::span<const ReferenceCase> referenceCases()
{
    static const ReferenceCase cases[] = {
        { "defaults", 48000.0, noChange, neutral, { 512 } },
        { "strong flux, odd runs", 44100.0, noChange, [] (HitParams& h)
          {
              h.pitchOffsetCents = 150.0f; h.decayFactor = 1.25f; h.toneOffset = 0.3f; h.levelDb = 4.0f;
              h.attackOffsetMs = 8.0f; h.pan = 0.7f; h.skinFactor = 1.3f; h.skinLevelAddDb = 4.0f;
          }, { 1, 7, 64, 100 } },
        { "deepest, fastest glide", 44100.0, [] (ParameterStore& s)
          {
              s.set (bodyPitchEnv, 36.0f); s.set (bodyPitchTime, 1.0f); s.set (bodyShape, 1.0f);
              s.set (bodyDetune, 12.0f); s.set (tom2Tune, 400.0f); s.set (pitch, 24.0f);
          }, neutral, { 63 } },
        { "long glide at 96 kHz", 96000.0, [] (ParameterStore& s)
          {
              s.set (bodyPitchEnv, 24.0f); s.set (bodyPitchTime, 120.0f); s.set (tom2Decay, 1500.0f);
              s.set (pitch, -24.0f); s.set (tom2Tune, 60.0f);
          }, [] (HitParams& h) { h.pitchOffsetCents = -150.0f; }, { 333 } },
        { "attacks and negative offsets", 48000.0, [] (ParameterStore& s)
          {
              s.set (bodyAttack, 20.0f); s.set (skinAttack, 0.5f); s.set (skinDecay, 1200.0f);
          }, [] (HitParams& h) { h.attackOffsetMs = -8.0f; h.decayFactor = 0.75f; }, { 128, 5 } },
        { "tone beyond its range at 32 kHz", 32000.0, [] (ParameterStore& s)
          {
              s.set (skinTone, 1.0f); s.set (stickSnap, 1.0f); s.set (stickDecay, 20.0f);
          }, [] (HitParams& h) { h.toneOffset = 0.9f; h.pan = -3.0f; }, { 64 } },
    };
    return cases;
}

struct CaseVoice
{
    VoiceSettings settings;
    HitParams hit;
};

CaseVoice voiceFor (const ReferenceCase& c)
{
    ParameterStore store;
    c.setUp (store);
    auto hit = neutralHit (0.2f);
    c.shapeHit (hit);
    return { settingsFrom (store), hit };
}

float worstDifference (const RenderedVoice& fast, const ReferenceVoice::Output& plain, size_t offset = 0)
{
    float worst = 0.0f;
    for (size_t i = 0; i < plain.left.size(); ++i)
    {
        worst = std::max (worst, std::abs (fast.left[offset + i] - plain.left[i]));
        worst = std::max (worst, std::abs (fast.right[offset + i] - plain.right[i]));
        worst = std::max (worst, std::abs (fast.send[offset + i] - plain.send[i]));
    }
    return worst;
}

// Restores the best instruction set when a test that narrowed it ends.
struct BestLaneTargetAfterwards
{
    ~BestLaneTargetAfterwards() { restrictLaneTarget (0); }
};
} // namespace

// Everything the voice does to save work (the glide recurrence, the sine polynomial, the layers
// rendered in runs) keeps it within 1e-5 of the formulas computed plainly, sample for sample, and
// it ends on the very same sample.
TEST (TomVoiceReference, MatchesThePlainFormulas)
{
    for (const auto& c : referenceCases())
    {
        SCOPED_TRACE (c.name);
        const auto [settings, hit] = voiceFor (c);

        TomVoice voice;
        voice.prepare (c.rate);
        voice.start (settings, hit, {});
        const auto fast = renderUntilSilent (voice, (int) c.rate * 6, c.runs);

        ReferenceVoice reference (settings, hit, c.rate);
        const auto plain = reference.renderToEnd ((int) c.rate * 6);

        ASSERT_EQ (fast.left.size(), plain.left.size());
        EXPECT_LT (worstDifference (fast, plain), 1e-5f);
    }
}

// The same voices rendered side by side, one per lane, with every instruction set this processor
// runs: each starts in the middle of a run of its own, at a rate of its own, and ends on its own
// sample while the other lanes carry on.
TEST (TomVoiceReference, LanesOfEveryInstructionSetMatchThePlainFormulas)
{
    const auto cases = referenceCases();
    std::vector<ReferenceVoice::Output> plain;
    std::vector<CaseVoice> voices;
    for (const auto& c : cases)
    {
        voices.push_back (voiceFor (c));
        ReferenceVoice reference (voices.back().settings, voices.back().hit, c.rate);
        plain.push_back (reference.renderToEnd ((int) c.rate * 6));
    }

    const BestLaneTargetAfterwards restore;
    const auto targets = supportedLaneTargets();
    ASSERT_FALSE (targets.empty());
    for (const auto& target : targets)
    {
        SCOPED_TRACE (target.name);
        restrictLaneTarget (target.id);
        ASSERT_STREQ (activeLaneTargetName(), target.name);
        if (activeLaneWidth() == 1)
            continue; // no vectors: the pool renders scalar

        const int total = 96000 * 6 + 1000;
        auto bank = std::make_unique<VoiceLaneBank>();
        std::vector<TomVoice> lanes (cases.size());
        std::vector<RenderedVoice> out (cases.size());
        std::vector<int> startsAt;
        for (size_t k = 0; k < cases.size(); ++k)
        {
            lanes[k].prepare (cases[k].rate);
            startsAt.push_back (5 + 37 * (int) k);
            out[k].left.assign ((size_t) total, 0.0f);
            out[k].right.assign ((size_t) total, 0.0f);
            out[k].send.assign ((size_t) total, 0.0f);
        }

        const int runs[] = { 1, 7, 64, 100, 333, 512 };
        int position = 0;
        for (int r = 0; position < total; ++r)
        {
            // Runs end where a voice starts, as blocks are cut at strikes.
            int end = std::min (total, position + runs[(size_t) r % std::size (runs)]);
            for (size_t k = 0; k < cases.size(); ++k)
            {
                if (startsAt[k] == position)
                    lanes[k].start (voices[k].settings, voices[k].hit, {});
                if (startsAt[k] > position)
                    end = std::min (end, startsAt[k]);
            }

            bank->numLanes = 0;
            std::vector<size_t> lent;
            for (size_t k = 0; k < cases.size(); ++k)
                if (lanes[k].isActive())
                {
                    bank->load (bank->numLanes++, lanes[k], out[k].left.data(), out[k].right.data(), out[k].send.data());
                    lent.push_back (k);
                }
            if (lent.empty() && position > startsAt.back())
                break;

            renderVoiceLanes (*bank, position, end - position);
            for (size_t i = 0; i < lent.size(); ++i)
                bank->store ((int) i, lanes[lent[i]]);
            position = end;
        }

        for (size_t k = 0; k < cases.size(); ++k)
        {
            SCOPED_TRACE (cases[k].name);
            EXPECT_FALSE (lanes[k].isActive());
            EXPECT_EQ ((size_t) lanes[k].getAge(), plain[k].left.size());
            EXPECT_LT (worstDifference (out[k], plain[k], (size_t) startsAt[k]), 1e-5f);
            // Nothing before the start or after the end.
            EXPECT_EQ (out[k].left[(size_t) startsAt[k] - 1], 0.0f);
            EXPECT_EQ (out[k].left[(size_t) startsAt[k] + plain[k].left.size()], 0.0f);
        }
    }
}

TEST_F (VoiceFixture, BodyStartsAtZeroAndPeaksAtTheTomsTune)
{
    soloBody();
    store.set (bodyDetune, 0.0f);

    for (int tom = 0; tom < numToms; ++tom)
    {
        SCOPED_TRACE (tom);
        const auto out = play (neutralHit(), 48000.0, 5, tom);
        EXPECT_EQ (out.left[0], 0.0f);

        // After the pitch envelope has settled.
        const double peak = peakFrequency (slice (out.left, 9600, 28800), 48000.0, 50.0, 450.0, 0.25);
        EXPECT_NEAR (peak, store.get (tomTune (tom)), 0.5);
    }
}

TEST_F (VoiceFixture, PitchEnvelopeStartsAnOctaveUpAndFallsToTheTune)
{
    soloBody();
    store.set (bodyDetune, 0.0f);
    store.set (bodyShape, 0.0f);
    store.set (tom2Tune, 100.0f);
    store.set (tom2Decay, 1500.0f);
    store.set (bodyPitchTime, 120.0f);

    // The first half cycle lasts 2.5 ms an octave up, and the glide has barely begun.
    store.set (bodyPitchEnv, 12.0f);
    auto out = play (neutralHit());
    EXPECT_NEAR (firstHalfCycleFrequency (out.left, 48000.0), 200.0, 2.0);
    EXPECT_NEAR (crossingFrequency (out.left, 72000, 96000, 48000.0), 100.0, 0.05);

    store.set (bodyPitchEnv, 0.0f);
    out = play (neutralHit());
    EXPECT_NEAR (firstHalfCycleFrequency (out.left, 48000.0), 100.0, 0.1);
    EXPECT_NEAR (crossingFrequency (out.left, 72000, 96000, 48000.0), 100.0, 0.05);
}

TEST_F (VoiceFixture, ZeroDetunePlaysOneOscillatorAtFullAmplitude)
{
    soloBody();
    store.set (bodyDetune, 0.0f);
    store.set (bodyShape, 0.0f);
    store.set (bodyPitchEnv, 0.0f);

    const auto out = play (neutralHit());

    // The first crest, a quarter period in, is a single sine at full amplitude: 0.7071 on each side
    // of a centred voice, less the little the envelope has decayed by then.
    const double quarterPeriod = 48000.0 / (double) store.get (tom2Tune) / 4.0;
    const double envelope = std::pow (10.0, -3.0 * quarterPeriod / (48.0 * (double) store.get (tom2Decay)));
    const float crest = *std::max_element (out.left.begin(), out.left.begin() + (long) (2.0 * quarterPeriod));
    EXPECT_NEAR (crest, 0.70710678 * envelope, 0.001);
}

TEST_F (VoiceFixture, LevelFallsSixtyDecibelsOverTheDecay)
{
    soloBody();
    store.set (bodyPitchEnv, 0.0f);
    store.set (bodyDetune, 0.0f);

    for (float decayMs : { 150.0f, 560.0f, 1500.0f })
    {
        SCOPED_TRACE (decayMs);
        store.set (tom2Decay, decayMs);
        const auto out = play (neutralHit());

        // 20 ms windows centred 20 ms after the start and one decay time later.
        const auto window = [&] (double centreMs)
        { return rms (slice (out.left, (size_t) ((centreMs - 10.0) * 48.0), (size_t) ((centreMs + 10.0) * 48.0))); };
        EXPECT_NEAR (toDb (window (20.0 + (double) decayMs) / window (20.0)), -60.0, 0.5);
    }
}

// A voice whose layers are all silent still runs until its longest envelope has fallen 120 dB
// (twice its decay time): the layers' envelopes are what decides the voice's life.
TEST_F (VoiceFixture, LivesUntilItsLongestEnvelopeEnds)
{
    struct Case
    {
        float tomDecayMs, skinDecayMs, expectedMs;
    };
    const Case cases[] = {
        { 560.0f, 90.0f, 2.0f * 560.0f },
        { 100.0f, 1200.0f, 2.0f * 1200.0f + 0.5f }, // the skin's 0.5 ms attack comes first
        { 60.0f, 30.0f, 2.0f * 60.0f },
    };

    for (auto level : { bodyLevel, skinLevel, stickLevel })
        store.set (level, -60.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tomDecayMs);
        store.set (tom2Decay, c.tomDecayMs);
        store.set (skinDecay, c.skinDecayMs);
        const auto out = play (neutralHit());

        const double expected = (double) c.expectedMs * 48.0;
        EXPECT_NEAR ((double) out.left.size(), expected, expected * 0.0002);
        EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float x) { return x == 0.0f; }));
        EXPECT_FALSE (voice.isActive());
    }
}

TEST (PanLaw, IsEqualPowerAndSilencesTheFarSideWhenHardPanned)
{
    EXPECT_NEAR (panGains (0.0f).left, 0.70710678f, 1e-7f);
    EXPECT_NEAR (panGains (0.0f).right, 0.70710678f, 1e-7f);
    EXPECT_EQ (panGains (1.0f).left, 0.0f);
    EXPECT_EQ (panGains (1.0f).right, 1.0f);
    EXPECT_EQ (panGains (-1.0f).right, 0.0f);
    EXPECT_EQ (panGains (-1.0f).left, 1.0f);

    for (float pan : { -0.8f, -0.35f, 0.1f, 0.5f, 0.99f })
    {
        const auto g = panGains (pan);
        EXPECT_NEAR (g.left * g.left + g.right * g.right, 1.0f, 1e-6f);
    }

    // Flux can push the pan past the ends; the law holds it there.
    EXPECT_EQ (panGains (1.6f).left, 0.0f);
    EXPECT_EQ (panGains (-2.0f).right, 0.0f);
}

TEST_F (VoiceFixture, HardPannedVoiceLeavesTheOtherSideSilent)
{
    const auto out = play (neutralHit (1.0f));
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float x) { return x == 0.0f; }));
    EXPECT_GT (rms (out.right), 0.001);
}

TEST_F (VoiceFixture, SkinNoiseDoesNotReachTheSympathySend)
{
    store.set (bodyLevel, -60.0f);
    store.set (stickLevel, -60.0f);
    const auto out = play (neutralHit());

    EXPECT_GT (rms (slice (out.left, 0, 4800)), 0.001);
    EXPECT_TRUE (std::all_of (out.send.begin(), out.send.end(), [] (float x) { return x == 0.0f; }));
}

// A stolen voice's copy keeps playing what the voice would have played, at a gain falling
// linearly from 1 to silence over 3 ms, and then stops.
TEST_F (VoiceFixture, FadeCopyFallsLinearlyToSilenceIn3ms)
{
    for (double rate : { 48000.0, 44100.0 })
    {
        SCOPED_TRACE (rate);
        voice.prepare (rate);
        voice.start (settingsFrom (store), neutralHit(), {});
        renderUntilSilent (voice, 300); // let it ring a little first

        TomVoice faded = voice;
        faded.beginFade();
        const auto original = renderUntilSilent (voice, 400);
        const auto fadeOut = renderUntilSilent (faded, 400);

        const double fadeSamples = rate * 0.003;
        EXPECT_NEAR ((double) fadeOut.left.size(), fadeSamples, 1.0);
        EXPECT_FALSE (faded.isActive());

        for (size_t i = 0; i < fadeOut.left.size(); ++i)
        {
            const float gain = 1.0f - (float) ((double) (i + 1) / fadeSamples);
            EXPECT_NEAR (fadeOut.left[i], original.left[i] * gain, 1e-6f) << i;
        }
    }
}

// Settings no control can produce (a decay of 0 or below, a NaN level, no glide time) still give a
// voice that ends after its first sample and plays nothing that is not a number.
TEST_F (VoiceFixture, UnplayableSettingsEndQuietlyInsteadOfBlowingUp)
{
    auto settings = settingsFrom (store);
    settings.decayMs = 0.0f;
    settings.skinDecayMs = -50.0f;
    settings.skinAttackMs = 0.0f;
    settings.stickDecayMs = 0.0f;
    settings.bodyLevelDb = std::numeric_limits<float>::quiet_NaN();
    settings.bodyPitchTimeMs = 0.0f;

    voice.prepare (48000.0);
    voice.start (settings, neutralHit(), {});
    const auto out = renderUntilSilent (voice, 48000);

    EXPECT_EQ (out.left.size(), 1u);
    EXPECT_FALSE (voice.isActive());
    for (size_t i = 0; i < out.left.size(); ++i)
    {
        EXPECT_TRUE (std::isfinite (out.left[i]));
        EXPECT_TRUE (std::isfinite (out.right[i]));
    }
}
} // namespace kv::test
