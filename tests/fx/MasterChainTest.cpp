/*
 * Tests the master effects chain against fixed numbers, a plain per-sample model of its room, and
 * freshly prepared chains, mostly by exact sample equality. The fixture owns one ParameterStore
 * and one MasterChain. Its run and runThrough helpers feed audio in blocks of at most 512 samples
 * and push store.raw() into updateCoefficients before every block, so a setting changed between
 * runs takes effect at the next block. prepare resets the chain and sets its rate. Free-standing
 * tests check the parts on their own: fastTanh, TransientShaper::gainFor, the room's delay
 * computation and DelayLine.
 */
#include "engine/VoiceLanes.h"
#include "fx/FastTanh.h"
#include "fx/MasterChain.h"

#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace
{
using kv::test::makeNoise;

constexpr int blockSize = 512;

// Unit impulse of the given length; needs numSamples of at least 1, since it writes out[0].
std::vector<float> makeImpulse (int numSamples)
{
    std::vector<float> out ((size_t) numSamples, 0.0f);
    out[0] = 1.0f;
    return out;
}

class MasterChainTest : public ::testing::Test
{
protected:
    // Each test starts from neutral settings on a chain prepared at 48 kHz.
    void SetUp() override
    {
        setNeutral();
        chain.prepare (sampleRate);
    }

    // Zeroes the amount of every stage so each one is skipped; presence frequency, room size and
    // predelay keep whatever the store already holds.
    void setNeutral()
    {
        store.set (kv::drive, 0.0f);
        store.set (kv::transAttack, 0.0f);
        store.set (kv::transSustain, 0.0f);
        store.set (kv::eqTilt, 0.0f);
        store.set (kv::eqPresenceGain, 0.0f);
        store.set (kv::roomMix, 0.0f);
        store.set (kv::outLevel, 0.0f);
    }

    // Turns every stage on at once, with nonzero values on both sides of zero, for tests that must
    // cover all the stages together.
    void setAllOn()
    {
        store.set (kv::drive, 60.0f);
        store.set (kv::transAttack, 50.0f);
        store.set (kv::transSustain, -30.0f);
        store.set (kv::eqTilt, 4.0f);
        store.set (kv::eqPresenceGain, 5.0f);
        store.set (kv::roomMix, 30.0f);
        store.set (kv::outLevel, -3.0f);
    }

    // Keeps the fixture's sampleRate in step with the chain, so sineGainDb and the room's line
    // lengths match the rate the chain actually runs at.
    void prepare (double rate)
    {
        sampleRate = rate;
        chain.prepare (rate);
    }

    // Runs the chain block by block as the processor does; `right` may be empty for a mono output.
    void run (std::vector<float>& left, std::vector<float>* right = nullptr) { runThrough (chain, left, right); }

    // The last block is shorter when the length isn't a multiple of 512, e.g. 1300 samples run as
    // 512, 512 and 276. Coefficients are refreshed before every block, including the first.
    void runThrough (kv::MasterChain& target, std::vector<float>& left, std::vector<float>* right = nullptr)
    {
        for (size_t start = 0; start < left.size(); start += blockSize)
        {
            const int n = (int) std::min<size_t> (blockSize, left.size() - start);
            target.updateCoefficients (store.raw());
            target.process (left.data() + start, right != nullptr ? right->data() + start : nullptr, n);
        }
    }

    // The chain as it stands plays `input` exactly as a chain prepared at `rate` that never knew
    // an earlier setting.
    void expectSoundsLikeAFreshChain (const std::vector<float>& input, double rate)
    {
        // The fresh chain reads the same store, so only past state and past coefficients can make
        // the two outputs differ.
        auto kept = input;
        run (kept);
        kv::MasterChain fresh;
        fresh.prepare (rate);
        auto expected = input;
        runThrough (fresh, expected);
        EXPECT_EQ (kept, expected);
    }

    // Level change in dB of a sine through the chain, measured after the filters have settled.
    double sineGainDb (double frequency)
    {
        // One second of a quarter-amplitude sine; the first quarter (12000 samples at 48 kHz) is
        // left out of both RMS values so filter start-up doesn't count.
        const int n = (int) sampleRate;
        auto left = kv::test::makeSine (frequency, sampleRate, n, 0.25f);
        auto right = left;
        const auto input = left;
        run (left, &right);
        const auto settled = (size_t) n / 4;
        return kv::test::toDb (kv::test::rms (kv::test::slice (left, settled)) / kv::test::rms (kv::test::slice (input, settled)));
    }

    double sampleRate = 48000.0;
    kv::ParameterStore store;
    kv::MasterChain chain;
};

TEST_F (MasterChainTest, NeutralSettingsPassTheMixThroughBitForBit)
{
    // Stages that ran before keep their state but are skipped once neutral.
    setAllOn();
    auto warmLeft = makeNoise (4096, 0.8f, 3);
    auto warmRight = makeNoise (4096, 0.8f, 4);
    run (warmLeft, &warmRight);
    setNeutral();

    // Amplitude 3 is far past full scale, so any stage still running, the drive above all, would
    // alter the samples.
    const auto inputLeft = makeNoise (4096, 3.0f, 5);
    const auto inputRight = makeNoise (4096, 3.0f, 6);

    auto left = inputLeft;
    auto right = inputRight;
    run (left, &right);
    EXPECT_EQ (left, inputLeft);
    EXPECT_EQ (right, inputRight);

    // The mono path (no right channel) must bypass the stages just as the stereo path does.
    auto mono = inputLeft;
    run (mono);
    EXPECT_EQ (mono, inputLeft);
}

TEST_F (MasterChainTest, DriveGainAndNormaliserKeepFullScaleAtFullScale)
{
    struct Case
    {
        float drive;
        float gain;
        float normaliser;
    };
    // The second case shows the normaliser at work: tanh(1.2823) is about 0.8571, and 0.8571 ×
    // 1.1667 is about 1.0, so full scale in still gives full scale out. At drive 100, tanh of the
    // gain is already about 1, so the normaliser stays at 1.
    const Case cases[] = {
        { 100.0f, 7.943282f, 1.0f },
        { 12.0f, 1.2823f, 1.1667f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drive);
        store.set (kv::drive, c.drive);
        chain.updateCoefficients (store.raw());
        EXPECT_NEAR (chain.getDrive().inputGain(), c.gain, 1e-4f);
        EXPECT_NEAR (chain.getDrive().normaliser(), c.normaliser, 1e-4f);

        std::vector<float> left { 1.0f, -1.0f, 0.1f, -0.4f, 2.0f };
        std::vector<float> right = left;
        const auto input = left;
        chain.process (left.data(), right.data(), (int) left.size());

        for (size_t i = 0; i < input.size(); ++i)
        {
            // The chain must follow the exact tanh curve to within 2e-4, even though it computes
            // the drive with fastTanh.
            const float expected = std::tanh (input[i] * c.gain) * c.normaliser;
            EXPECT_NEAR (left[i], expected, 2e-4f);
            EXPECT_EQ (right[i], left[i]);
        }
        // ±1 in must give ±1 out to within 1e-6 in both cases, a tighter bound than the curve
        // check above.
        EXPECT_NEAR (left[0], 1.0f, 1e-6f);
        EXPECT_NEAR (left[1], -1.0f, 1e-6f);
    }
}

TEST (FastTanh, FollowsTanhEverywhere)
{
    float worst = 0.0f;
    // 4,000,001 points spaced 1e-5 apart across [-20, 20].
    for (int i = -2000000; i <= 2000000; ++i)
    {
        const float x = (float) i * 1.0e-5f;
        worst = std::max (worst, std::abs (kv::fastTanh (x) - std::tanh (x)));
    }
    EXPECT_LT (worst, 1.0e-6f);

    // Large magnitudes, where the function must saturate at ±1, and a tiny input near zero.
    for (float x : { 0.0f, 9.0f, 1.0e4f, -1.0e4f, 1.0e-30f })
        EXPECT_NEAR (kv::fastTanh (x), std::tanh (x), 1.0e-6f) << x;
    // Odd symmetry must hold exactly, not only within tolerance.
    EXPECT_EQ (kv::fastTanh (-0.3f), -kv::fastTanh (0.3f));
}

TEST (TransientShaperGain, StaysWithinZeroAndEight)
{
    struct Case
    {
        float attack, sustain, fast, slow, expected;
    };
    // Every expected value fits 1 + 3a(fast − slow) + s·slow, with a and s the percentages divided
    // by 100, held to [0, 8]. For the second row: 1 + 3 × 1 × 0.25 = 1.75. For the third: 1 + 9 +
    // 1 = 11, held to 8.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.7f, 0.2f, 1.0f },     { 100.0f, 0.0f, 0.5f, 0.25f, 1.75f },
        { 100.0f, 100.0f, 4.0f, 1.0f, 8.0f }, // 11 before the limit
        { -100.0f, 0.0f, 1.0f, 0.0f, 0.0f },  // -2 before the limit
        { 0.0f, -100.0f, 2.0f, 2.0f, 0.0f },  // -1 before the limit
        { 0.0f, 50.0f, 0.4f, 0.4f, 1.2f },
    };

    kv::TransientShaper shaper;
    shaper.prepare (48000.0);
    for (const auto& c : cases)
    {
        shaper.update (c.attack, c.sustain);
        EXPECT_FLOAT_EQ (shaper.gainFor (c.fast, c.slow), c.expected) << c.attack << " " << c.sustain;
    }
}

TEST_F (MasterChainTest, TransientGainOnRealSignalsStaysWithinBounds)
{
    // Loud bursts after silence drive the envelopes far apart in both directions.
    std::vector<float> input (48000, 0.0f);
    // Eight stretches of 6000 samples; the even ones carry a ±1 square wave scaled 1.25, 3.75,
    // 6.25 and 8.75, and the odd ones are silent.
    for (size_t i = 0; i < input.size(); ++i)
        if ((i / 6000) % 2 == 0)
            input[i] = (i % 2 == 0 ? 5.0f : -5.0f) * (float) ((i / 6000) + 1) / 4.0f;

    const float extremes[] = { -100.0f, 100.0f };
    for (float attackPercent : extremes)
        for (float sustainPercent : extremes)
        {
            SCOPED_TRACE (testing::Message() << attackPercent << " " << sustainPercent);
            // Each combination starts from cleared envelopes, so earlier bursts don't carry over
            // into it.
            chain.prepare (sampleRate);
            store.set (kv::transAttack, attackPercent);
            store.set (kv::transSustain, sustainPercent);

            auto left = input;
            auto right = input;
            run (left, &right);

            float lowest = 8.0f, highest = 0.0f;
            // Gain is read as output over input, sample by sample; silent samples are skipped to
            // avoid dividing by zero. The other stages are neutral, so this ratio is the shaper's
            // gain alone.
            for (size_t i = 0; i < input.size(); ++i)
                if (input[i] != 0.0f)
                {
                    const float gain = left[i] / input[i];
                    lowest = std::min (lowest, gain);
                    highest = std::max (highest, gain);
                }
            EXPECT_GE (lowest, 0.0f);
            EXPECT_LE (highest, 8.0f);
        }
}

TEST_F (MasterChainTest, TiltRaisesOneEndAndCutsTheOtherByHalfTheTilt)
{
    struct Case
    {
        float tilt;
        double frequency;
        double expectedDb;
    };
    // A tilt of T dB moves each end by T/2: +12 gives −6 dB at 30 Hz and +6 dB at 15 kHz, and the
    // sign flips with the tilt.
    const Case cases[] = {
        { 12.0f, 30.0, -6.0 }, { 12.0f, 15000.0, 6.0 }, { -12.0f, 30.0, 6.0 }, { -12.0f, 15000.0, -6.0 }, { 6.0f, 15000.0, 3.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.tilt << " dB at " << c.frequency << " Hz");
        // Re-preparing clears filter state left by the previous case's tilt.
        chain.prepare (sampleRate);
        store.set (kv::eqTilt, c.tilt);
        EXPECT_NEAR (sineGainDb (c.frequency), c.expectedDb, 0.15);
    }
}

TEST_F (MasterChainTest, PresencePeakHitsItsGainAtItsFrequencyAndLeavesTheLowsAlone)
{
    struct Case
    {
        float frequency;
        float gain;
        double probe;
        double expectedDb;
        double tolerance;
    };
    // The last case probes 60 Hz with a 3.5 kHz boost, to show the peak leaves the lows at 0 dB.
    const Case cases[] = {
        { 3500.0f, 12.0f, 3500.0, 12.0, 0.1 },
        { 3500.0f, -12.0f, 3500.0, -12.0, 0.1 },
        { 8000.0f, 6.0f, 8000.0, 6.0, 0.1 },
        { 3500.0f, 12.0f, 60.0, 0.0, 0.1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.gain << " dB at " << c.frequency << " Hz, probe " << c.probe);
        chain.prepare (sampleRate);
        store.set (kv::eqPresenceFreq, c.frequency);
        store.set (kv::eqPresenceGain, c.gain);
        EXPECT_NEAR (sineGainDb (c.probe), c.expectedDb, c.tolerance);
    }
}

TEST_F (MasterChainTest, RoomDelaysFollowSizeRateAndPredelay)
{
    struct Case
    {
        double rate;
        float size;
        float predelayMs;
        std::array<int, 4> combs;
        std::array<int, 2> allpasses;
        int predelay;
    };
    // Predelays follow from milliseconds and rate: 12 ms × 48 = 576 and 80 ms × 44.1 = 3528
    // samples. The allpass lengths shift with the rate but not with the size.
    const Case cases[] = {
        { 48000.0, 0.42f, 12.0f, { 1677, 1912, 2099, 2173 }, { 240, 82 }, 576 },
        { 44100.0, 1.0f, 80.0f, { 2727, 3109, 3412, 3529 }, { 221, 75 }, 3528 },
        { 48000.0, 0.0f, 0.0f, { 742, 849, 929, 961 }, { 240, 82 }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, size " << c.size);
        // Uses the fixture's prepare, so sampleRate matches each case's rate.
        prepare (c.rate);
        store.set (kv::roomMix, 20.0f);
        store.set (kv::roomSize, c.size);
        store.set (kv::roomPredelay, c.predelayMs);
        // Delays are read straight after updateCoefficients, without processing any audio.
        chain.updateCoefficients (store.raw());

        const auto delays = chain.getRoom().currentDelays();
        EXPECT_EQ (delays.combs, c.combs);
        EXPECT_EQ (delays.allpasses, c.allpasses);
        EXPECT_EQ (chain.getRoom().predelaySamples(), c.predelay);
    }
}

TEST (RoomDelays, EveryReachableDelayFitsItsLineAndTheCombsShareNoFactor)
{
    const double rates[] = { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    for (double rate : rates)
    {
        SCOPED_TRACE (rate);
        const int longLine = kv::roomLongLineLength (rate);
        const int allpassLine = kv::roomAllpassLineLength (rate);
        int longest = 0;

        // Room size is swept in 20001 steps over [0, 1] at each rate. Every pair of combs must be
        // coprime, and every delay must fall strictly inside its line.
        for (int step = 0; step <= 20000; ++step)
        {
            const auto delays = kv::computeRoomDelays ((float) step / 20000.0f, rate);
            for (size_t k = 0; k < 4; ++k)
            {
                longest = std::max (longest, delays.combs[k]);
                for (size_t j = 0; j < k; ++j)
                    ASSERT_EQ (std::gcd (delays.combs[k], delays.combs[j]), 1) << "size step " << step;
            }
            ASSERT_LT (delays.allpasses[0], allpassLine);
            ASSERT_LT (delays.allpasses[1], allpassLine);
        }
        EXPECT_LT (longest, longLine);
    }
}

TEST_F (MasterChainTest, AtLowRatesTheLongestCombStillFitsAndPlays)
{
    // Near full size at 22.05 kHz the coprime search lands beyond 80 ms plus a dozen samples.
    prepare (22050.0);
    const float sizes[] = { 1.0f, 0.99963f };
    for (float size : sizes)
    {
        SCOPED_TRACE (size);
        store.set (kv::roomSize, size);
        store.set (kv::roomPredelay, 80.0f);
        store.set (kv::roomMix, 100.0f);

        auto left = makeNoise (22050, 1.0f, 7);
        auto right = makeNoise (22050, 1.0f, 8);
        run (left, &right);

        // The delays the room ends up with must be the ones computed for that size, not cut short
        // to fit its long line.
        const auto wanted = kv::computeRoomDelays (size, 22050.0);
        EXPECT_EQ (chain.getRoom().currentDelays().combs, wanted.combs);
        EXPECT_LT (wanted.combs[3], chain.getRoom().longLineLength());
        EXPECT_TRUE (kv::test::allFinite (left));
        EXPECT_TRUE (kv::test::allFinite (right));
    }
    EXPECT_EQ (kv::computeRoomDelays (0.99963f, 22050.0).combs[3], 1777);
}

TEST (DelayLine, DelaysAreKeptInsideTheLine)
{
    kv::DelayLine line;
    line.allocate (100);

    struct Case
    {
        int asked;
        int kept;
    };
    // Delays are clamped to [0, length − 1]: −5 becomes 0, and 100 or 1 << 30 becomes 99 on a line
    // of 100.
    const Case cases[] = { { -5, 0 }, { 0, 0 }, { 37, 37 }, { 99, 99 }, { 100, 99 }, { 1 << 30, 99 } };
    for (const auto& c : cases)
    {
        line.setDelay (c.asked);
        EXPECT_EQ (line.delay(), c.kept) << c.asked;
    }

    // An impulse comes back after exactly the delay, even at the longest one, across the
    // line's wrap and whatever the block size.
    for (int delay : { 0, 1, 99 })
        for (int runLength : { 1, 7, 64, 250 })
        {
            line.clear();
            line.setDelay (delay);
            std::vector<float> input (250, 0.0f), output (250, 0.0f);
            input[3] = 1.0f;
            // Blocks of 1, 7, 64 and 250 samples; 250 is not a multiple of 7 or 64, so the last
            // block is short.
            for (int start = 0; start < 250; start += runLength)
                line.processPlainDelay (input.data() + start, output.data() + start, std::min (runLength, 250 - start));

            for (int i = 0; i < 250; ++i)
                ASSERT_EQ (output[(size_t) i], i == 3 + delay ? 1.0f : 0.0f)
                    << "delay " << delay << ", block " << runLength << ", sample " << i;
        }
}

// The room written plainly from its per-sample formulas, one channel.
class PlainRoom
{
public:
    PlainRoom (int longLength, int allpassLength) : predelay (longLength), combs (4, Line (longLength)), allpasses (2, Line (allpassLength))
    {
    }

    // Predelay is read after the write and advance, at write − P − 1, which is the sample written
    // P steps ago; P = 0 returns this step's dry sample.
    float step (float dry, int predelaySamples, const kv::RoomDelays& delays, float mix)
    {
        predelay.data[(size_t) predelay.write] = dry;
        predelay.advance();
        const float p = predelay.at (predelay.write - predelaySamples - 1);

        std::array<float, 4> y {};
        for (size_t k = 0; k < 4; ++k)
        {
            auto& comb = combs[k];
            // Each comb reads the value written combs[k] samples ago, then stores that value times
            // 0.85 plus the predelayed input.
            y[k] = comb.at (comb.write - delays.combs[k]);
            comb.data[(size_t) comb.write] = y[k] * 0.85f + p;
            comb.advance();
        }

        // The sum is grouped left to right so float rounding happens in a fixed order, because the
        // test compares bit for bit.
        float s = (((y[0] + y[1]) + y[2]) + y[3]) * 0.07499998807907104f;
        for (size_t k = 0; k < 2; ++k)
        {
            auto& allpass = allpasses[k];
            const float d = allpass.at (allpass.write - delays.allpasses[k]);
            // Allpass: the output is the delayed value minus half the input, and the line stores
            // half the delayed value plus the input. Each stage's output feeds the next.
            const float out = d - 0.5f * s;
            allpass.data[(size_t) allpass.write] = d * 0.5f + s;
            allpass.advance();
            s = out;
        }

        return (1.0f - mix) * dry + mix * s;
    }

private:
    struct Line
    {
        explicit Line (int length) : data ((size_t) length, 0.0f) {}

        // A negative index is wrapped only once, so callers must not ask for anything further back
        // than the line's length.
        float at (int index) const { return data[(size_t) (index < 0 ? index + (int) data.size() : index)]; }
        void advance() { write = (write + 1) % (int) data.size(); }

        std::vector<float> data;
        int write = 0;
    };

    Line predelay;
    std::vector<Line> combs, allpasses;
};

TEST_F (MasterChainTest, RoomMatchesItsPlainPerSampleFormBitForBit)
{
    // 37% mix becomes 0.37 in the model, and 12 ms at 48 kHz is the 576-sample predelay passed to
    // step.
    const float mix = 37.0f;
    store.set (kv::roomMix, mix);
    store.set (kv::roomPredelay, 12.0f);

    // One model per channel: the chain's left and right rooms keep separate state and are fed
    // different noise.
    std::array<PlainRoom, 2> plain { PlainRoom (kv::roomLongLineLength (sampleRate), kv::roomAllpassLineLength (sampleRate)),
                                     PlainRoom (kv::roomLongLineLength (sampleRate), kv::roomAllpassLineLength (sampleRate)) };
    const auto left = makeNoise (30000, 0.9f, 12);
    const auto right = makeNoise (30000, 0.9f, 13);
    auto chainLeft = left, chainRight = right;

    // Uneven blocks, with the size changing half way.
    std::mt19937 rng (14);
    // Fixed seed, so the uneven block lengths of 1 to 700 are the same on every run.
    std::uniform_int_distribution<int> blockSizes (1, 700);
    for (size_t start = 0; start < left.size();)
    {
        // The size jumps from 0.42 to 0.9 at sample 15000, in whichever block contains that
        // sample. The model uses the new delays from the very next sample.
        const float size = start < left.size() / 2 ? 0.42f : 0.9f;
        store.set (kv::roomSize, size);
        const int n = std::min (blockSizes (rng), (int) (left.size() - start));
        chain.updateCoefficients (store.raw());
        chain.process (chainLeft.data() + start, chainRight.data() + start, n);

        const auto delays = kv::computeRoomDelays (size, sampleRate);
        for (size_t i = start; i < start + (size_t) n; ++i)
        {
            ASSERT_EQ (chainLeft[i], plain[0].step (left[i], 576, delays, mix / 100.0f)) << i;
            ASSERT_EQ (chainRight[i], plain[1].step (right[i], 576, delays, mix / 100.0f)) << i;
        }
        start += (size_t) n;
    }
}

TEST_F (MasterChainTest, FullRoomMixGivesOnlyTheReverb)
{
    store.set (kv::roomSize, 0.42f);
    store.set (kv::roomPredelay, 12.0f);
    // Predelay plus the shortest comb: the impulse leaves the predelay at 576 and comes back out
    // of the first comb 1677 samples later. The longer combs echo later still.
    const int firstEcho = 576 + 1677;

    struct Case
    {
        float mix;
        float direct;
    };
    const Case cases[] = { { 100.0f, 0.0f }, { 50.0f, 0.5f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mix);
        // Re-preparing clears the tail left by the previous case's impulse.
        chain.prepare (sampleRate);
        store.set (kv::roomMix, c.mix);

        auto left = makeImpulse (8192);
        auto right = makeImpulse (8192);
        run (left, &right);

        EXPECT_EQ (left[0], c.direct);
        for (int i = 1; i < firstEcho; ++i)
            ASSERT_EQ (left[(size_t) i], 0.0f) << i;

        // The first comb's echo passes both allpasses' direct paths: 0.075 x (-0.5) x (-0.5).
        EXPECT_NEAR (left[(size_t) firstEcho], c.mix / 100.0f * 0.075f * 0.25f, 1e-7f);
        EXPECT_EQ (right, left);
    }
}

TEST_F (MasterChainTest, RoomAtZeroMixKeepsItsTailForLater)
{
    store.set (kv::roomMix, 100.0f);
    store.set (kv::roomPredelay, 0.0f);

    const int n = 6 * blockSize;
    auto continuous = makeImpulse (n);
    run (continuous);

    // Re-preparing resets the chain, so this run starts from the same state the continuous run
    // did.
    chain.prepare (sampleRate);
    auto first = makeImpulse (3 * blockSize);
    run (first);

    store.set (kv::roomMix, 0.0f);
    auto pause = makeNoise (2 * blockSize, 0.5f);
    const auto pauseInput = pause;
    // At zero mix the output must equal the input exactly, and the room must not take in this
    // noise.
    run (pause);
    EXPECT_EQ (pause, pauseInput);

    store.set (kv::roomMix, 100.0f);
    std::vector<float> rest (3 * blockSize, 0.0f);
    run (rest);

    first.insert (first.end(), rest.begin(), rest.end());
    // The room's state is held during the pause, so the last three blocks continue the first three
    // as if the pause never happened, and the tail is still nonzero.
    EXPECT_EQ (first, continuous);
    EXPECT_GT (kv::test::rms (rest), 0.0);
}

// The mono chain runs its stages one after the other; the stereo chain runs tilt and presence
// sample by sample in one loop. Both give the same samples.
TEST_F (MasterChainTest, MonoOutputIsTheStereoChainWithBothSidesEqual)
{
    setAllOn();
    const auto input = makeNoise (8192, 0.7f, 9);

    // Mono run first, then the same input as an identical stereo pair on a freshly prepared chain.
    auto mono = input;
    run (mono);

    chain.prepare (sampleRate);
    auto left = input;
    auto right = input;
    run (left, &right);
    EXPECT_EQ (mono, left);

    // The stereo detector averages both sides, so a one-sided stereo mix is shaped differently.
    chain.prepare (sampleRate);
    auto oneSided = input;
    std::vector<float> silent (input.size(), 0.0f);
    run (oneSided, &silent);
    EXPECT_NE (oneSided, mono);
}

// The drive and the room are compiled once per instruction set (chosen for the whole process, as
// for the voices' lanes); every one the processor runs gives the same samples.
TEST_F (MasterChainTest, EveryInstructionSetGivesTheSameSamples)
{
    struct AllTargetsAfterwards
    {
        // Calls restrictLaneTarget(0) when the scope ends, however the test leaves, so the
        // restriction set in the loop doesn't outlast this test.
        ~AllTargetsAfterwards() { kv::restrictLaneTarget (0); }
    } restore;

    setAllOn();
    const auto leftInput = makeNoise (6000, 0.9f, 21);
    const auto rightInput = makeNoise (6000, 0.9f, 22);
    std::vector<float> firstLeft, firstRight;
    for (const auto& target : kv::supportedLaneTargets())
    {
        SCOPED_TRACE (target.name);
        kv::restrictLaneTarget (target.id);
        chain.prepare (sampleRate);
        auto left = leftInput, right = rightInput;
        run (left, &right);
        // The first target's output is the reference that every later target must match exactly.
        if (firstLeft.empty())
        {
            firstLeft = left;
            firstRight = right;
            continue;
        }
        EXPECT_EQ (left, firstLeft);
        EXPECT_EQ (right, firstRight);
    }
}

TEST_F (MasterChainTest, ExtremeSettingsNeverProduceNanOrInfinity)
{
    struct Setting
    {
        float drive, attack, sustain, tilt, presenceFreq, presenceGain, size, predelay, mix, out;
    };
    // Each stage at or near its limits, including a 1% room mix, at 22.05, 48 and 192 kHz.
    const Setting settings[] = {
        { 100.0f, 100.0f, 100.0f, 12.0f, 8000.0f, 12.0f, 1.0f, 80.0f, 100.0f, 12.0f },
        { 0.0f, -100.0f, -100.0f, -12.0f, 1500.0f, -12.0f, 0.0f, 0.0f, 100.0f, -24.0f },
        { 100.0f, 100.0f, -100.0f, 12.0f, 8000.0f, 12.0f, 0.0f, 0.0f, 1.0f, 12.0f },
    };
    const double rates[] = { 22050.0, 48000.0, 192000.0 };

    for (double rate : rates)
        for (const auto& s : settings)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, drive " << s.drive << ", mix " << s.mix);
            prepare (rate);
            store.set (kv::drive, s.drive);
            store.set (kv::transAttack, s.attack);
            store.set (kv::transSustain, s.sustain);
            store.set (kv::eqTilt, s.tilt);
            store.set (kv::eqPresenceFreq, s.presenceFreq);
            store.set (kv::eqPresenceGain, s.presenceGain);
            store.set (kv::roomSize, s.size);
            store.set (kv::roomPredelay, s.predelay);
            store.set (kv::roomMix, s.mix);
            store.set (kv::outLevel, s.out);

            // One second of noise at amplitude 4, then an equal length of silence in which
            // feedback paths decay.
            auto left = makeNoise ((int) rate, 4.0f, 10);
            auto right = makeNoise ((int) rate, 4.0f, 11);
            left.resize (left.size() * 2, 0.0f); // and a long silent tail
            right.resize (right.size() * 2, 0.0f);
            run (left, &right);
            EXPECT_TRUE (kv::test::allFinite (left));
            EXPECT_TRUE (kv::test::allFinite (right));
        }
}

// A chain that has kept its settings for a while must sound exactly like a chain that has only
// ever known the new ones: silence leaves every stage's state at zero, so only the coefficients
// can tell the two apart.
TEST_F (MasterChainTest, AChangeAfterUnchangedBlocksSoundsLikeAFreshChain)
{
    struct Change
    {
        kv::Param slot;
        float value;
    };
    // Each row changes one parameter away from setAllOn. The warm-up runs silence first, so only
    // the old coefficients could make the chain differ from a fresh one.
    const Change changes[] = {
        { kv::drive, 20.0f },   { kv::transAttack, -40.0f },     { kv::transSustain, 60.0f },
        { kv::eqTilt, -6.0f },  { kv::eqPresenceFreq, 6000.0f }, { kv::eqPresenceGain, -8.0f },
        { kv::roomSize, 0.9f }, { kv::roomPredelay, 40.0f },     { kv::roomMix, 80.0f },
        { kv::outLevel, 6.0f },
    };
    // Long enough for the room's longest predelay and comb to come through.
    const auto input = makeNoise (16 * blockSize, 0.8f, 12);
    const std::vector<float> silence (8 * blockSize, 0.0f);

    for (const auto& change : changes)
    {
        SCOPED_TRACE (testing::Message() << "parameter " << (int) change.slot << " to " << change.value);
        setAllOn();
        prepare (sampleRate);
        auto quiet = silence;
        run (quiet);
        store.set (change.slot, change.value);
        expectSoundsLikeAFreshChain (input, sampleRate);
    }
}

TEST_F (MasterChainTest, ANewRateWithUnchangedSettingsSoundsLikeAFreshChain)
{
    setAllOn();
    const double rates[] = { 44100.0, 96000.0, 22050.0 };
    for (double rate : rates)
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        // Warms the chain at 48 kHz, then moves it to the new rate, which must clear every trace
        // of the old one.
        prepare (48000.0);
        auto warm = makeNoise (4 * blockSize, 0.8f, 13);
        run (warm);
        prepare (rate);
        expectSoundsLikeAFreshChain (makeNoise (16 * blockSize, 0.8f, 14), rate);
    }
}

TEST_F (MasterChainTest, ProcessingBeforePrepareIsHarmless)
{
    // Coefficients are set but prepare is never called, so no rate or delay lines have been set
    // up. The test asks only that the output stays finite.
    kv::MasterChain fresh;
    setAllOn();
    fresh.updateCoefficients (store.raw());
    std::vector<float> left (256, 0.5f), right (256, 0.5f);
    fresh.process (left.data(), right.data(), (int) left.size());
    EXPECT_TRUE (kv::test::allFinite (left));
    EXPECT_TRUE (kv::test::allFinite (right));
}
} // namespace
