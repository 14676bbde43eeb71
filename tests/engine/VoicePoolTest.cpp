#include "EngineTestSupport.h"

#include "engine/VoicePool.h"

#include "support/AudioFixtures.h"
#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kv::test
{
namespace
{
constexpr int blockCapacity = 8192;

// A pool with its scratch and send channels.
struct PoolRig
{
    PoolRig()
    {
        pool.prepare (48000.0);
        for (size_t c = 0; c < scratch.size(); ++c)
        {
            scratch[c].assign (blockCapacity, 0.0f);
            scratchPointers[c] = scratch[c].data();
        }
        for (size_t c = 0; c < send.size(); ++c)
        {
            send[c].assign (blockCapacity, 0.0f);
            sendPointers[c] = send[c].data();
        }
    }

    ScheduledHit hitOn (int tom)
    {
        ScheduledHit hit;
        hit.time = 0;
        hit.request.tom = tom;
        hit.request.note = tomNotes[(size_t) tom];
        hit.params = neutralHit();
        hit.params.hash += (uint64_t) ++hitCounter;
        return hit;
    }

    int strike (int tom, int32_t solo = 0) { return pool.startVoice (hitOn (tom), store.raw(), solo, sample, view, link); }

    void render (int length, int start = 0) { pool.render (start, length, scratchPointers.data(), sendPointers.data()); }

    void clearBuffers()
    {
        for (auto& c : scratch)
            std::fill (c.begin(), c.end(), 0.0f);
        for (auto& c : send)
            std::fill (c.begin(), c.end(), 0.0f);
    }

    int activeFades() const
    {
        int count = 0;
        for (int i = 0; i < numFadeVoices; ++i)
            count += pool.fadeVoice (i).isActive();
        return count;
    }

    static bool silent (const std::vector<float>& x)
    {
        return std::all_of (x.begin(), x.end(), [] (float v) { return v == 0.0f; });
    }

    ParameterStore store;
    VoicePool pool;
    EditorLink link;
    SamplePtr sample;
    SampleView view;
    int hitCounter = 0;
    std::array<std::vector<float>, 6> scratch;
    std::array<std::vector<float>, 3> send;
    std::array<float*, 6> scratchPointers {};
    std::array<float*, 3> sendPointers {};
};

struct PoolFixture : ::testing::Test, PoolRig
{};
} // namespace

TEST_F (PoolFixture, TakesTheLowestFreeVoice)
{
    store.set (tom1Decay, 60.0f);   // tom 1 rings for 180 ms (its skin is the longest layer)
    store.set (tom2Decay, 1500.0f); // tom 2 for 3 s

    EXPECT_EQ (strike (0), 0);
    EXPECT_EQ (strike (1), 1);
    EXPECT_EQ (strike (1), 2);
    EXPECT_EQ (pool.mainVoiceTom (1), 1);

    for (int i = 0; i < 2; ++i)
        render (blockCapacity);
    EXPECT_EQ (pool.mainVoiceTom (0), VoicePool::freeVoice);
    EXPECT_EQ (pool.mainVoiceTom (1), 1);

    EXPECT_EQ (strike (2), 0);
    EXPECT_EQ (strike (2), 3);
}

// With every voice busy a strike takes the oldest voice of its own tom, else the oldest of all;
// the stolen sound moves to a fade voice.
TEST_F (PoolFixture, StealsTheOldestVoiceOfTheSameTomElseTheOldestOverall)
{
    for (int v = 0; v < numMainVoices; ++v)
    {
        strike (v % 2); // toms 1 and 2 only, voice 0 the oldest
        render (1);
    }

    EXPECT_EQ (strike (1), 1); // oldest tom 2 voice
    EXPECT_EQ (pool.fadeVoiceTom (0), 1);
    EXPECT_EQ (pool.mainVoiceTom (1), 1);

    EXPECT_EQ (strike (2), 0); // no tom 3 voice: oldest overall
    EXPECT_EQ (pool.fadeVoiceTom (1), 0);
    EXPECT_EQ (pool.mainVoiceTom (0), 2);
    EXPECT_TRUE (pool.fadeVoice (1).isFading());
    EXPECT_EQ (pool.fadeVoice (1).getAge(), numMainVoices);
}

TEST_F (PoolFixture, EqualAgesGoToTheHighestIndex)
{
    for (int v = 0; v < numMainVoices; ++v)
        strike (v == 5 || v == 9 ? 1 : 0);
    render (10);

    EXPECT_EQ (strike (1), 9);
    EXPECT_EQ (strike (2), 23);
}

// A ninth steal while eight fades are still sounding cuts the oldest fade.
TEST_F (PoolFixture, FadeVoicesFillFromTheLowestAndCutTheOldest)
{
    for (int v = 0; v < numMainVoices; ++v)
    {
        strike (0);
        render (1);
    }

    for (int s = 0; s < numFadeVoices; ++s)
    {
        EXPECT_EQ (strike (0), s);
        EXPECT_EQ (activeFades(), s + 1);
        EXPECT_TRUE (pool.fadeVoice (s).isFading());
        render (1);
    }
    const int oldestFadeAge = pool.fadeVoice (0).getAge();
    EXPECT_GT (oldestFadeAge, pool.fadeVoice (1).getAge());

    strike (0);
    EXPECT_LT (pool.fadeVoice (0).getAge(), oldestFadeAge);
    EXPECT_EQ (pool.fadeVoice (0).getFadeGain(), 1.0f);
    EXPECT_EQ (activeFades(), numFadeVoices);
}

TEST_F (PoolFixture, StolenSoundStopsAbout144SamplesLaterWhileTheNewHitStartsAtOnce)
{
    for (int v = 0; v < numMainVoices; ++v)
        strike (0);
    render (100);

    const int stolen = strike (0);
    EXPECT_EQ (pool.mainVoice (stolen).getAge(), 0);
    EXPECT_EQ (pool.numActiveVoices(), numMainVoices + 1);

    render (142);
    EXPECT_EQ (activeFades(), 1);
    render (3);
    EXPECT_EQ (activeFades(), 0);
    EXPECT_EQ (pool.fadeVoiceTom (0), VoicePool::freeVoice);
    EXPECT_EQ (pool.numActiveVoices(), numMainVoices);
}

TEST_F (PoolFixture, VoicesWriteTheirTomsChannelsAndSendsOnlyInsideTheRange)
{
    strike (2);
    render (256, 100);

    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE (silent (scratch[(size_t) c])) << c;
    EXPECT_TRUE (silent (send[0]));
    EXPECT_TRUE (silent (send[1]));

    EXPECT_EQ (scratch[4][99], 0.0f);
    EXPECT_EQ (scratch[4][356], 0.0f);
    EXPECT_GT (rms (slice (scratch[4], 100, 356)), 0.001);
    EXPECT_GT (rms (slice (scratch[5], 100, 356)), 0.001);
    EXPECT_GT (rms (slice (send[2], 100, 356)), 0.001);
}

// Soloing tom 1 still starts voices on the other toms, 60 dB down: silent at 0 dB with no level flux.
TEST_F (PoolFixture, SoloedOutTomsStartButStaySilent)
{
    strike (1, soloTom1);
    strike (2, soloTom1);
    EXPECT_EQ (pool.numActiveVoices(), 2);

    render (4800);
    for (const auto& channel : scratch)
        EXPECT_TRUE (silent (channel));
    for (const auto& channel : send)
        EXPECT_TRUE (silent (channel));

    strike (0, soloTom1);
    render (4800);
    EXPECT_GT (rms (slice (scratch[0], 0, 4800)), 0.001);
}

TEST_F (PoolFixture, SoloedLayerPlaysAloneAndTheOthersFallSilent)
{
    // The skin alone: it sounds, but the body and stick (all that feeds sympathy) are gone.
    strike (0, soloSkin);
    render (4800);
    EXPECT_GT (rms (slice (scratch[0], 0, 4800)), 0.001);
    EXPECT_TRUE (silent (send[0]));

    // Body alone on tom 3 beside tom 1 soloed: a tom bit and a layer bit act independently.
    clearBuffers();
    strike (2, soloTom3 | soloBody);
    render (4800);
    EXPECT_GT (rms (slice (send[2], 0, 4800)), 0.001);
}

TEST_F (PoolFixture, PublishesTheDeviationsOfTheLatestHit)
{
    auto hit = hitOn (1);
    for (int d = 0; d < numDeviations; ++d)
        hit.params.deviations[(size_t) d] = 0.1f * (float) (d + 1);
    pool.startVoice (hit, store.raw(), 0, sample, view, link);

    for (int d = 0; d < numDeviations; ++d)
        EXPECT_EQ (link.lastHitDeviations[(size_t) d].load(), 0.1f * (float) (d + 1));
}

// Each voice, and the fade copy of a stolen one, keeps the sample it was started with alive, so a
// sample replaced meanwhile is not freed under it; prepare lets go of all of them.
TEST_F (PoolFixture, VoicesHoldTheSampleTheyStartedWith)
{
    juce::AudioBuffer<float> silence (1, 480);
    silence.clear();
    const auto loaded = makeLoadedSample (std::move (silence), 48000.0);
    sample = loaded;
    view = SampleView::of (loaded.get());

    for (int v = 0; v < numMainVoices; ++v)
        strike (0);
    EXPECT_EQ (pool.mainVoiceSample (3), sample);

    // Sample removed, then a steal: the fade copy keeps the old sample, the new voice holds none.
    sample.reset();
    view = SampleView::of (nullptr);
    const int stolen = strike (0);
    EXPECT_EQ (pool.fadeVoiceSample (0), loaded);
    EXPECT_EQ (pool.mainVoiceSample (stolen), nullptr);
    EXPECT_EQ (loaded.use_count(), numMainVoices + 1);

    // Nothing rendered yet: the voices still holding the sample stand at its first frame.
    EXPECT_EQ (pool.samplePlayhead(), 0.0f);
    pool.render (0, 120, scratchPointers.data(), sendPointers.data());
    const float advanced = pool.samplePlayhead();
    EXPECT_GT (advanced, 0.0f);
    EXPECT_LT (advanced, 1.0f);

    pool.prepare (48000.0);
    EXPECT_EQ (loaded.use_count(), 1);
    EXPECT_EQ (pool.numActiveVoices(), 0);
    EXPECT_EQ (pool.mainVoiceTom (0), VoicePool::freeVoice);
}

namespace
{
// A ringing tone of `frames` frames on each channel; without its channels side by side unless
// `interleaved`. It starts in mid-swing: the silence before the first frame must stay silence.
SamplePtr ringingSample (int channels, int frames, float cyclesPerFrame, bool interleaved = true)
{
    juce::AudioBuffer<float> audio (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            audio.setSample (c, i,
                             0.6f * std::sin ((float) (c + 1) * (cyclesPerFrame * (float) i + 0.7f)) * std::exp (-0.0004f * (float) i));
    auto sample = std::make_shared<LoadedSample>();
    sample->audio = std::move (audio);
    sample->preparedRate = 48000.0;
    if (interleaved)
        interleaveFrames (*sample);
    return sample;
}

struct Strike
{
    int at, tom;
};

// A busy two seconds: strikes at odd offsets on every tom, steals (so the fade voices run), the
// sample layer reversed and transposed, through lowpass and highpass, a second (mono) sample
// loaded half way, so that voices reading different samples sound side by side, and at last a
// sample of three frames, over before its first run ends. The first stereo sample has only its
// channels; the others also hold their frames with both channels side by side. The two stereo
// samples are as long as each other but ring at different pitches: only where they lie tells
// them apart.
std::vector<std::vector<float>> playBusyScene (PoolRig& f)
{
    const auto channelsOnly = ringingSample (2, 5000, 0.03f, false);
    const auto stereo = ringingSample (2, 5000, 0.043f);
    const auto mono = ringingSample (1, 1500, 0.11f);
    const auto tiny = ringingSample (2, 3, 0.5f);
    f.store.set (sampleDecay, 2000.0f);

    std::vector<Strike> strikes;
    for (int k = 0; k < 60; ++k)
        strikes.push_back ({ 13 + k * 1597 % 96000, k % numToms });
    std::sort (strikes.begin(), strikes.end(), [] (auto a, auto b) { return a.at < b.at; });

    std::vector<std::vector<float>> out (9, std::vector<float> (96000, 0.0f));
    constexpr int block = 256;
    size_t next = 0;
    for (int blockStart = 0; blockStart < 96000; blockStart += block)
    {
        f.clearBuffers();
        int position = 0;
        while (position < block)
        {
            int end = block;
            if (next < strikes.size() && strikes[next].at - blockStart < block)
                end = strikes[next].at - blockStart;
            f.render (end - position, position);
            position = end;

            while (next < strikes.size() && strikes[next].at - blockStart == position)
            {
                const auto& s = strikes[next++];
                const auto& current = s.at < 20000 ? channelsOnly : (s.at < 48000 ? stereo : (s.at < 80000 ? mono : tiny));
                f.sample = current;
                f.view = SampleView::of (current.get());
                f.store.set (sampleReverse, next % 4 == 0 ? 1.0f : 0.0f);
                f.store.set (samplePitch, (float) (next % 5) * 3.5f - 7.0f);
                f.store.set (sampleTone, (float) (next % 3) * 0.45f);
                f.strike (s.tom);
            }
        }

        for (size_t c = 0; c < 6; ++c)
            std::copy (f.scratch[c].begin(), f.scratch[c].begin() + block, out[c].begin() + blockStart);
        for (size_t c = 0; c < 3; ++c)
            std::copy (f.send[c].begin(), f.send[c].begin() + block, out[6 + c].begin() + blockStart);
    }
    return out;
}

// Voices that come and go all the time: the first tom's end within a few dozen milliseconds, so
// the voices behind them move to other lanes, while the longer ones pile up and are stolen (some
// just after they moved). Then the strikes stop and the voices die away, down to the few that
// render one by one.
std::vector<std::vector<float>> playChurningScene (PoolRig& f)
{
    f.store.set (tomDecay (0), 60.0f);
    f.store.set (tomDecay (1), 300.0f);
    f.store.set (tomDecay (2), 700.0f);

    constexpr int block = 128;
    constexpr int length = 1125 * block;
    constexpr int strikesUntil = 57600;
    constexpr int spacing = 997;
    std::vector<std::vector<float>> out (9, std::vector<float> (length, 0.0f));
    int strikes = 0;
    for (int blockStart = 0; blockStart < length; blockStart += block)
    {
        f.clearBuffers();
        int position = 0;
        while (position < block)
        {
            const int strikeAt = (strikes + 1) * spacing;
            const int nextStrike = strikeAt < strikesUntil ? strikeAt - blockStart : block;
            const int end = std::min (block, nextStrike);
            f.render (end - position, position);
            position = end;
            if (position == nextStrike)
                f.strike (++strikes * 7 % 5 % numToms);
        }

        for (size_t c = 0; c < 6; ++c)
            std::copy (f.scratch[c].begin(), f.scratch[c].begin() + block, out[c].begin() + blockStart);
        for (size_t c = 0; c < 3; ++c)
            std::copy (f.send[c].begin(), f.send[c].begin() + block, out[6 + c].begin() + blockStart);
    }
    return out;
}

struct RenderingAfterwards
{
    ~RenderingAfterwards()
    {
        setVoiceRendering (VoiceRendering::lanes);
        restrictLaneTarget (0);
    }
};
} // namespace

// The pool's voices side by side in lanes, with every instruction set this processor runs, play
// what they play one by one, sample for sample, whatever starts, steals, moves to another lane and
// ends in mid-block.
TEST (VoicePoolLanes, EveryInstructionSetPlaysWhatTheScalarPathPlays)
{
    const RenderingAfterwards restore;
    for (const auto scene : { playBusyScene, playChurningScene })
    {
        setVoiceRendering (VoiceRendering::scalar);
        PoolRig scalarPool;
        const auto expected = scene (scalarPool);

        setVoiceRendering (VoiceRendering::lanes);
        for (const auto& target : supportedLaneTargets())
        {
            SCOPED_TRACE (target.name);
            restrictLaneTarget (target.id);
            PoolRig lanePool;
            const auto played = scene (lanePool);

            float worst = 0.0f;
            for (size_t c = 0; c < expected.size(); ++c)
                for (size_t i = 0; i < expected[c].size(); ++i)
                    worst = std::max (worst, std::abs (played[c][i] - expected[c][i]));
            EXPECT_LT (worst, 1e-5f);
            EXPECT_GT (*std::max_element (expected[0].begin(), expected[0].end()), 0.1f);
        }
        restrictLaneTarget (0);
    }
}
} // namespace kv::test
