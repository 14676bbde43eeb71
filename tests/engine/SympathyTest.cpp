/*
 * Checks the sympathetic resonance stage. Each tom's send excites resonators in the other two
 * toms, whose output is written to the receiving tom's left and right channels (toms[2t] and
 * toms[2t + 1]), behind a follower and gate per tom and with one meter per tom. The fixture drives
 * the stage as the frame does, block by block. beginBlock reads the parameter store, process runs
 * only while the stage is active and the block is not empty, and updateMeters runs on every block.
 * SetUp sets amount 100 and a −40 dB threshold before prepare; tests reset the stage wherever
 * earlier state must not carry over.
 */
#include "common/ParameterTable.h"
#include "engine/Sympathy.h"
#include "engine/VoiceLanes.h"

#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr double rate = 48000.0;

class SympathyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.set (kv::sympathyAmount, 100.0f);
        store.set (kv::sympathyThresh, -40.0f);
        sympathy.prepare (rate);
    }

    // Signals the toms send over a run; each channel defaults to silence.
    struct Run
    {
        // Every channel is sized to numSamples and zeroed, so a test fills only the sends it uses
        // and every tom starts silent.
        explicit Run (int length) : numSamples (length)
        {
            for (auto& channel : send)
                channel.assign ((size_t) numSamples, 0.0f);
            for (auto& channel : toms)
                channel.assign ((size_t) numSamples, 0.0f);
        }

        int numSamples;
        std::array<std::vector<float>, 3> send;
        std::array<std::vector<float>, 6> toms;
    };

    // Drives the stage block by block as the frame does.
    void play (Run& run, int blockSize = 256) { play (sympathy, run, blockSize); }

    // Each block points the stage at the same offset into every send and tom channel, so output is
    // written in place into run.toms. The last block may be shorter than blockSize. Meters update
    // even when process is skipped, which the metering checks depend on.
    void play (kv::Sympathy& stage, Run& run, int blockSize = 256)
    {
        for (int start = 0; start < run.numSamples; start += blockSize)
        {
            const int n = std::min (blockSize, run.numSamples - start);
            std::array<const float*, 3> send {};
            std::array<float*, 6> toms {};
            for (size_t c = 0; c < send.size(); ++c)
                send[c] = run.send[c].data() + start;
            for (size_t c = 0; c < toms.size(); ++c)
                toms[c] = run.toms[c].data() + start;

            stage.beginBlock (store.raw());
            if (stage.isActive() && n > 0)
                stage.process (send.data(), toms.data(), n);
            stage.updateMeters (send.data(), n, meters);
        }
    }

    // A block with no samples: beginBlock, then a zero-length meter update with null send
    // pointers.
    void emptyBlock()
    {
        std::array<const float*, 3> send {};
        sympathy.beginBlock (store.raw());
        sympathy.updateMeters (send.data(), 0, meters);
    }

    void setTunings (float tom1, float tom2, float tom3)
    {
        store.set (kv::tom1Tune, tom1);
        store.set (kv::tom2Tune, tom2);
        store.set (kv::tom3Tune, tom3);
    }

    float meter (int tom) const { return meters[(size_t) tom].load(); }

    kv::ParameterStore store;
    kv::Sympathy sympathy;
    std::array<std::atomic<float>, 3> meters {};
};

// A sine of length samples, padded with silence up to numSamples.
std::vector<float> burst (int numSamples, int length, double frequency, float amplitude)
{
    auto signal = kv::test::makeSine (frequency, rate, length, amplitude);
    signal.resize ((size_t) numSamples, 0.0f);
    return signal;
}

TEST_F (SympathyTest, AStruckTomRingsTheOtherTwoButNotItself)
{
    for (int struck = 0; struck < 3; ++struck)
    {
        SCOPED_TRACE (struck);
        sympathy.reset();
        Run run (24000);
        // A 100 ms burst at 110 Hz on one send only.
        run.send[(size_t) struck] = burst (run.numSamples, 4800, 110.0, 0.5f);
        play (run);

        for (int tom = 0; tom < 3; ++tom)
        {
            // Sums a tom's left and right RMS; the struck tom must be exactly silent, not merely
            // quiet.
            const double level = kv::test::rms (run.toms[(size_t) (2 * tom)]) + kv::test::rms (run.toms[(size_t) (2 * tom + 1)]);
            if (tom == struck)
                EXPECT_EQ (level, 0.0) << "tom " << tom;
            else
                EXPECT_GT (level, 1e-3) << "tom " << tom;
        }
    }
}

TEST_F (SympathyTest, CloseTuningsReceiveMoreOfTheSend)
{
    struct Case
    {
        float sender, receiver, weight;
    };
    // The weights fit 1 / (1 + |log2(receiver / sender)|): 1 for equal tunings, 0.5 for an octave
    // either way, 1/3 for two octaves.
    const Case cases[] = {
        { 150.0f, 150.0f, 1.0f },
        { 100.0f, 200.0f, 0.5f },
        { 200.0f, 100.0f, 0.5f },
        { 100.0f, 400.0f, 1.0f / 3.0f },
        { 100.0f, 150.0f, 1.0f / (std::log2 (1.5f) + 1.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sender << " Hz into " << c.receiver << " Hz");
        // Cleared for each case, because a meter that has read higher only falls gradually and
        // would mask a lower reading.
        meters[1] = 0.0f;
        setTunings (c.sender, c.receiver, 300.0f);

        Run run (256);
        run.send[0].assign (256, 0.1f);
        play (run);

        // The meter maps the received level, from the −40 dB threshold up to 0 dB, onto 0..1. For
        // 100 Hz into 150 Hz the weight is about 0.631, and 0.1 × 0.631 is about −24 dB, so the
        // meter reads about 0.40.
        const float level = 20.0f * std::log10 (0.1f * c.weight);
        EXPECT_NEAR (meter (1), (level + 40.0f) / 40.0f, 1e-5f);
    }
}

TEST_F (SympathyTest, ToneChoosesBetweenFundamentalAndDetunedPartial)
{
    // Tom 2 at 150 Hz with its body partial a fifth up.
    setTunings (100.0f, 150.0f, 300.0f);
    store.set (kv::bodyDetune, 7.0f);
    const double fundamental = 150.0;
    // A fifth up from 150 Hz, about 224.7 Hz.
    const double partial = 150.0 * std::pow (2.0, 7.0 / 12.0);

    struct Case
    {
        float tone;
        double expectedPeak;
        double strong;
        double weak;
    };
    const Case cases[] = {
        { 0.0f, fundamental, fundamental, partial },
        { 1.0f, partial, partial, fundamental },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tone);
        sympathy.reset();
        store.set (kv::sympathyTone, c.tone);

        Run run ((int) rate);
        run.send[0] = burst (run.numSamples, run.numSamples, 100.0, 0.5f);
        play (run);

        // Skips the first 100 ms of output. The peak must sit within 3 Hz of the expected
        // frequency and stand more than 30 dB above the other tone.
        const auto ringing = kv::test::slice (run.toms[2], 4800); // once settled
        EXPECT_NEAR (kv::test::peakFrequency (ringing, rate, 80.0, 500.0, 1.0, 5), c.expectedPeak, 3.0);
        EXPECT_GT (kv::test::toDb (kv::test::toneAmplitude (ringing, c.strong, rate) / kv::test::toneAmplitude (ringing, c.weak, rate)),
                   30.0);
    }

    // At tone 0 the detuned resonator contributes nothing at all, whatever its tuning.
    store.set (kv::sympathyTone, 0.0f);
    // Two runs that differ only in body detune must give identical samples at tone 0.
    std::array<std::vector<float>, 2> outputs;
    const float detunes[] = { 2.0f, 11.0f };
    for (size_t i = 0; i < 2; ++i)
    {
        sympathy.reset();
        store.set (kv::bodyDetune, detunes[i]);
        Run run (9600);
        run.send[0] = burst (run.numSamples, 4800, 100.0, 0.5f);
        play (run);
        outputs[i] = run.toms[2];
    }
    EXPECT_EQ (outputs[0], outputs[1]);
}

TEST_F (SympathyTest, ThresholdDecidesWhetherTheGateOpens)
{
    struct Case
    {
        float thresholdDb;
        float excitation;
        bool rings;
    };
    // Tunings are equal, so the received level equals the excitation. 0.9 is about −0.9 dB, just
    // under a 0 dB threshold, and 1.5 is about +3.5 dB, above it.
    const Case cases[] = {
        { 0.0f, 0.9f, false },    { 0.0f, 1.5f, true }, { -24.0f, 0.9f, true }, { -24.0f, 0.05f, false }, // -26 dB
        { -40.0f, 0.011f, true },                                                                         // -39.2 dB
    };

    setTunings (150.0f, 150.0f, 150.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.thresholdDb << " dB, excitation " << c.excitation);
        sympathy.reset();
        store.set (kv::sympathyThresh, c.thresholdDb);

        Run run (9600);
        run.send[0].assign ((size_t) run.numSamples, c.excitation);
        play (run);

        // gate(1) belongs to the second tom, which send[0] feeds; its left channel is toms[2].
        EXPECT_EQ (sympathy.gate (1) > 0.5f, c.rings);
        EXPECT_EQ (kv::test::rms (run.toms[2]) > 0.0, c.rings);
    }
}

TEST_F (SympathyTest, AfterTheExcitationStopsFollowerAndGateFall60DbPerDecay)
{
    struct Case
    {
        float decayMs;
        float effectiveMs;
    };
    // A 10 ms decay setting behaves as 40 ms, so the shortest settings do not give the fastest
    // fall.
    const Case cases[] = { { 500.0f, 500.0f }, { 10.0f, 40.0f } };

    setTunings (150.0f, 150.0f, 150.0f);
    store.set (kv::sympathyThresh, -24.0f);
    const float threshold = std::pow (10.0f, -24.0f / 20.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.decayMs);
        sympathy.reset();
        store.set (kv::sympathyDecay, c.decayMs);
        // Samples in the effective decay: 24000 at 500 ms and 1920 at 40 ms.
        const int decaySamples = (int) std::lround ((double) c.effectiveMs * 0.001 * rate);

        Run excite (4800);
        excite.send[0].assign ((size_t) excite.numSamples, 0.5f);
        play (excite);
        ASSERT_GT (sympathy.gate (1), 0.99f);

        // Sample by sample from the moment the excitation stops.
        std::vector<float> follower, gate;
        // A one-sample run plays a one-sample block, so follower and gate are read after every
        // sample.
        Run step (1);
        for (int i = 0; i < 3 * decaySamples; ++i)
        {
            play (step);
            follower.push_back (sympathy.follower (1));
            gate.push_back (sympathy.gate (1));
        }

        // After one decay time the follower must be down 60 dB, to 0.001 of its first
        // post-excitation value.
        EXPECT_NEAR (follower[(size_t) decaySamples] / follower[0], 0.001f, 0.00002f);

        // The gate holds while the follower stays above the threshold, then falls at the same rate.
        const auto crossing = (size_t) (std::find_if (follower.begin(), follower.end(), [threshold] (float f) { return f < threshold; })
                                        - follower.begin());
        ASSERT_GT (crossing, 0u);
        ASSERT_LT (crossing + (size_t) decaySamples, gate.size());
        EXPECT_GT (gate[crossing - 1], 0.99f);
        EXPECT_NEAR (gate[crossing - 1 + (size_t) decaySamples] / gate[crossing - 1], 0.001f, 0.00002f);

        // Once the gate drops below 120 dB down the stage falls idle and is silent.
        Run tail (3 * decaySamples);
        play (tail);
        EXPECT_EQ (sympathy.gate (1), 0.0f);
        Run after (1024);
        play (after);
        EXPECT_EQ (kv::test::rms (after.toms[2]) + kv::test::rms (after.toms[3]), 0.0);
    }
}

TEST_F (SympathyTest, AMeterThatReceivesNothingFallsByAFifthPerBlock)
{
    setTunings (150.0f, 150.0f, 150.0f);
    // Both of the first two sends at full scale with equal tunings, so the first tom receives 0 dB
    // from the second and its meter reads exactly 1.
    Run loud (256);
    loud.send[0].assign (256, 1.0f);
    loud.send[1].assign (256, 1.0f);
    play (loud);
    ASSERT_FLOAT_EQ (meter (0), 1.0f);

    // Empty blocks and silent blocks alike.
    float expected = 1.0f;
    for (int block = 0; block < 6; ++block)
    {
        if (block % 2 == 0)
            emptyBlock();
        else
        {
            Run silent (128);
            play (silent, 128);
        }
        // Each block multiplies the meter by 0.8, whether the block was empty or held 128 silent
        // samples; after six blocks it reads 0.8^6 ≈ 0.262.
        expected *= 0.8f;
        EXPECT_NEAR (meter (0), expected, 1e-6f) << block;
    }

    // A louder reading jumps straight up.
    play (loud);
    EXPECT_FLOAT_EQ (meter (0), 1.0f);
}

TEST_F (SympathyTest, AmountZeroSkipsTheStageButKeepsMetering)
{
    store.set (kv::sympathyAmount, 0.0f);
    sympathy.beginBlock (store.raw());
    EXPECT_FALSE (sympathy.isActive());

    Run run (512);
    run.send[0].assign (512, 0.1f);
    play (run);
    // The follower stays at 0 because process never ran, yet updateMeters still reads the sends.
    EXPECT_EQ (sympathy.follower (1), 0.0f);
    EXPECT_GT (meter (1), 0.0f);
    for (const auto& channel : run.toms)
        EXPECT_EQ (kv::test::rms (channel), 0.0);

    store.set (kv::sympathyAmount, 0.5f);
    sympathy.beginBlock (store.raw());
    EXPECT_TRUE (sympathy.isActive());
}

TEST_F (SympathyTest, PanPlacesTheResonanceLikeAVoice)
{
    setTunings (150.0f, 150.0f, 150.0f);

    for (float pan : { -1.0f, 0.0f })
    {
        SCOPED_TRACE (pan);
        sympathy.reset();
        store.set (kv::tom2Pan, pan);
        Run run (9600);
        run.send[0] = burst (run.numSamples, 4800, 150.0, 0.5f);
        play (run);

        const double left = kv::test::rms (run.toms[2]);
        const double right = kv::test::rms (run.toms[3]);
        EXPECT_GT (left, 0.0);
        // Hard left puts nothing in the right channel, and centre gives equal left and right.
        if (pan < 0.0f)
            EXPECT_EQ (right, 0.0);
        else
            EXPECT_NEAR (right / left, 1.0, 1e-6);
    }
}

// The stage works its coefficients out again only when a setting they follow has moved: whichever
// moves, the next block rings exactly as a stage that had that setting from the start.
TEST_F (SympathyTest, EverySettingTakesEffectInTheBlockAfterItMoves)
{
    struct Change
    {
        kv::Param id;
        float value;
    };
    // Each change moves one setting the stage builds its coefficients from, from the shared
    // tunings 110, 130 and 150 Hz.
    for (const auto change : { Change { kv::tom1Tune, 95.0f }, Change { kv::tom2Tune, 230.0f }, Change { kv::tom3Tune, 61.0f },
                               Change { kv::bodyDetune, 7.0f }, Change { kv::tom1Pan, -0.6f }, Change { kv::tom2Pan, 0.8f },
                               Change { kv::tom3Pan, 1.0f }, Change { kv::sympathyThresh, -12.0f }, Change { kv::sympathyDecay, 90.0f } })
    {
        SCOPED_TRACE ((int) change.id);
        setTunings (110.0f, 130.0f, 150.0f);
        kv::Sympathy moved;
        moved.prepare (rate);
        moved.beginBlock (store.raw()); // takes the settings as they were, renders nothing
        store.set (change.id, change.value);
        kv::Sympathy fresh;
        fresh.prepare (rate);

        Run movedRun (9600), freshRun (9600);
        for (int tom = 0; tom < 3; ++tom)
            movedRun.send[(size_t) tom] = freshRun.send[(size_t) tom] = burst (9600, 2400 * (tom + 1), 70.0 + 50.0 * tom, 0.5f);
        // moved saw the old settings once and fresh never saw them, so any coefficient left over
        // from before the change shows up as a difference.
        play (moved, movedRun);
        play (fresh, freshRun);

        EXPECT_EQ (movedRun.toms, freshRun.toms);
        // Requires sound on the first and last channels, so the two runs cannot match merely by
        // both being silent.
        EXPECT_GT (kv::test::rms (freshRun.toms[0]) + kv::test::rms (freshRun.toms[5]), 1e-4);
        // Puts the default back so the next change starts from the same settings.
        store.set (change.id, kv::parameterRow (change.id).defaultValue);
    }
}

TEST_F (SympathyTest, ExtremeSettingsNeverProduceNanOrInfinity)
{
    struct Setting
    {
        float t1, t2, t3, detune, decay, tone, pan;
    };
    // Settings at the ends of their ranges: lowest and highest tunings, detune 0 and 12, decay 0
    // and 1500 ms, tone 0 to 1, and pan hard left, centre and hard right.
    const Setting settings[] = {
        { 60.0f, 400.0f, 60.0f, 12.0f, 0.0f, 1.0f, 1.0f },
        { 400.0f, 400.0f, 400.0f, 12.0f, 1500.0f, 0.0f, -1.0f },
        { 60.0f, 60.0f, 60.0f, 0.0f, 1500.0f, 0.5f, 0.0f },
    };

    for (double sampleRate : { 22050.0, 192000.0 })
        for (const auto& s : settings)
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, tunings " << s.t1 << " " << s.t2 << " " << s.t3);
            sympathy.prepare (sampleRate);
            setTunings (s.t1, s.t2, s.t3);
            store.set (kv::bodyDetune, s.detune);
            store.set (kv::sympathyDecay, s.decay);
            store.set (kv::sympathyTone, s.tone);
            for (int t = 0; t < 3; ++t)
                store.set (kv::tomPan (t), s.pan);

            Run run (48000);
            for (size_t t = 0; t < 3; ++t)
                run.send[t] = burst (run.numSamples, 24000, 60.0 + 100.0 * (double) t, 10.0f);
            play (run, 512);

            for (const auto& channel : run.toms)
                EXPECT_TRUE (kv::test::allFinite (channel));
            for (int t = 0; t < 3; ++t)
                EXPECT_TRUE (std::isfinite (meter (t)));
        }
}

TEST_F (SympathyTest, ResetSilencesTheStageAndKeepsTheMeters)
{
    Run run (4800);
    run.send[0].assign (4800, 0.5f);
    play (run);
    const float meterBefore = meter (1);
    ASSERT_GT (sympathy.gate (1), 0.0f);

    // reset clears gate and follower but not the meters, which the fixture owns and passes only to
    // updateMeters.
    sympathy.reset();
    EXPECT_EQ (sympathy.gate (1), 0.0f);
    EXPECT_EQ (sympathy.follower (1), 0.0f);
    EXPECT_EQ (meter (1), meterBefore);

    Run after (1024);
    play (after);
    // With no new excitation, the stage stays silent after reset.
    EXPECT_EQ (kv::test::rms (after.toms[2]), 0.0);
}

// The three toms side by side in vector lanes, with every instruction set this processor runs,
// ring and meter exactly as they do one after the other: gates opening, closing, falling idle and opening
// again (the noise restarting), at odd block sizes and with the tunings and pans changing.
TEST_F (SympathyTest, TomsSideBySideRingAsTheyDoOneByOne)
{
    // Puts lanes rendering back with no target restriction when the test ends, even if an
    // assertion returns early.
    struct RestoreLanes
    {
        ~RestoreLanes()
        {
            kv::setVoiceRendering (kv::VoiceRendering::lanes);
            kv::restrictLaneTarget (0);
        }
    } restore;

    // Bursts on each tom in turn, long gaps that let the gates close and fall idle, a hum that
    // hovers around the threshold.
    const auto scene = [this]
    {
        Run run (48000);
        run.send[0] = burst (run.numSamples, 6000, 150.0, 0.8f);
        const auto second = burst (run.numSamples - 20000, 3000, 210.0, 0.6f);
        std::copy (second.begin(), second.end(), run.send[1].begin() + 20000);
        for (int i = 0; i < run.numSamples; ++i)
            run.send[2][(size_t) i] = 0.012f * std::sin (0.0007f * (float) i) * std::sin (0.05f * (float) i);
        // The first 6000 samples of send 0 are copied again at 36000, so the first tom's burst
        // starts anew after a long gap.
        std::copy (run.send[0].begin(), run.send[0].begin() + 6000, run.send[0].begin() + 36000);
        return run;
    };
    std::vector<float> readings;
    const auto playAll = [&]
    {
        readings.clear();
        sympathy.reset();
        for (auto& m : meters)
            m.store (0.0f);
        store.set (kv::sympathyDecay, 60.0f); // gates fall idle within the gaps
        Run run = scene();
        int start = 0, block = 0;
        // Block sizes cycle through 1, 37, 256, 64, 3 and 512, so the lanes meet many partial
        // blocks.
        const int sizes[] = { 1, 37, 256, 64, 3, 512 };
        while (start < run.numSamples)
        {
            // Tunings and pans move now and then, as automation would.
            setTunings (140.0f + (float) (block % 5) * 7.0f, 150.0f, 290.0f - (float) (block % 3) * 11.0f);
            store.set (kv::tom2Pan, (float) (block % 7) / 3.5f - 1.0f);
            const int n = std::min (sizes[block % 6], run.numSamples - start);
            Run part (n);
            // Each block gets its own zeroed Run; its sends are copied in and its outputs copied
            // back into the full run.
            for (size_t c = 0; c < 3; ++c)
                std::copy (run.send[c].begin() + start, run.send[c].begin() + start + n, part.send[c].begin());
            play (part, n);
            for (size_t c = 0; c < 6; ++c)
                std::copy (part.toms[c].begin(), part.toms[c].end(), run.toms[c].begin() + start);
            for (int t = 0; t < 3; ++t)
                readings.push_back (meter (t));
            start += n;
            ++block;
        }
        return run.toms;
    };

    // The scalar path gives the reference output and readings.
    kv::setVoiceRendering (kv::VoiceRendering::scalar);
    const auto expected = playAll();
    const auto expectedReadings = readings;
    ASSERT_GT (kv::test::rms (expected[2]), 0.0);
    ASSERT_GT (kv::test::rms (expected[0]), 0.0);

    kv::setVoiceRendering (kv::VoiceRendering::lanes);
    // Each supported lane target is tried in turn. Audio may differ from the reference by less
    // than 1e-6, but meter readings must match exactly.
    for (const auto& target : kv::supportedLaneTargets())
    {
        SCOPED_TRACE (target.name);
        kv::restrictLaneTarget (target.id);
        const auto played = playAll();
        float worst = 0.0f;
        for (size_t c = 0; c < expected.size(); ++c)
            for (size_t i = 0; i < expected[c].size(); ++i)
                worst = std::max (worst, std::abs (played[c][i] - expected[c][i]));
        EXPECT_LT (worst, 1e-6f);
        EXPECT_EQ (readings, expectedReadings);
    }
}
} // namespace
