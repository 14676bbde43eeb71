#include "EngineStageRigs.h"
#include "FxStageRigs.h"

#include "support/SignalMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Every DSP stage with the prepare / process / reset shape, swept through the same checks: silence
// stays silence, extreme settings at any rate and block size stay finite and bounded, and reset
// leaves nothing behind. A rig knows how to drive its stage:
//
//   name, maxGain          the stage's name, and the most it may raise the level of loud noise
//   configure (Extreme)    every setting at an end of its range
//   prepare (rate)         as the engine prepares it
//   strike()               a voice starts sounding (stages that take input do nothing)
//   process (l, r, n)      one block, in place (a voice writes what it renders)
//   reset()                back to silence
//
// A new stage is a rig and one more entry in the list below.
namespace kv::test
{
namespace
{
using Stages = ::testing::Types<DriveRig, TransientShaperRig, TiltEqRig, PresencePeakRig, RoomReverbRig, DelayLineRig, MasterChainRig,
                                OnePoleRig, SympathyResonatorRig, SympathyRig, SampleLayerRig, TomVoiceRig, VoicePoolRig>;

struct StageName
{
    template <typename Rig>
    static std::string GetName (int)
    {
        return Rig::name;
    }
};

constexpr double sampleRates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };

// Single samples, short odd runs, and odd blocks longer than the runs the stages work in inside.
constexpr int blockSizes[] = { 1, 7, 509 };

// Long enough for noise to pass the room's longest predelay and comb and come out of its allpasses.
constexpr double loudSeconds = 0.2;

struct Stereo
{
    std::vector<float> left, right;
};

Stereo silence (double seconds, double sampleRate)
{
    const auto n = (size_t) (seconds * sampleRate);
    return { std::vector<float> (n, 0.0f), std::vector<float> (n, 0.0f) };
}

// Loud noise, different on each side.
Stereo loudNoise (double seconds, double sampleRate)
{
    const int n = (int) (seconds * sampleRate);
    return { makeNoise (n, loudLevel, 3), makeNoise (n, loudLevel, 4) };
}

// Loud noise followed by as long a silence, for the tails.
Stereo loudNoiseThenSilence (double seconds, double sampleRate)
{
    auto signal = loudNoise (seconds, sampleRate);
    signal.left.resize (2 * signal.left.size(), 0.0f);
    signal.right.resize (2 * signal.right.size(), 0.0f);
    return signal;
}

template <typename Rig>
void run (Rig& rig, Stereo& signal, int blockSize)
{
    for (size_t start = 0; start < signal.left.size(); start += (size_t) blockSize)
    {
        const int n = (int) std::min ((size_t) blockSize, signal.left.size() - start);
        rig.process (signal.left.data() + start, signal.right.data() + start, n);
    }
}

// Runs `check (rate, extreme, blockSize)` for every case of the sweep, each traced by its case.
template <typename Check>
void forEveryCase (Check&& check)
{
    for (double rate : sampleRates)
        for (auto extreme : allExtremes)
            for (int blockSize : blockSizes)
            {
                SCOPED_TRACE (std::to_string ((int) rate) + " Hz, " + nameOf (extreme) + ", blocks of " + std::to_string (blockSize));
                check (rate, extreme, blockSize);
            }
}

template <typename Rig>
void prepareAt (Rig& rig, Extreme extreme, double rate)
{
    rig.configure (extreme);
    rig.prepare (rate);
}

template <typename Rig>
class StageSweep : public ::testing::Test
{
};

TYPED_TEST_SUITE (StageSweep, Stages, StageName);

TYPED_TEST (StageSweep, SilenceInGivesSilenceOut)
{
    forEveryCase (
        [] (double rate, Extreme extreme, int blockSize)
        {
        TypeParam rig;
        prepareAt (rig, extreme, rate);

        auto signal = silence (0.05, rate);
        run (rig, signal, blockSize);
        EXPECT_EQ (peakLevel (signal.left), 0.0f);
        EXPECT_EQ (peakLevel (signal.right), 0.0f);
    });
}

TYPED_TEST (StageSweep, ExtremeSettingsStayFiniteAndBounded)
{
    float loudest = 0.0f; // whether the sweep heard anything at all
    forEveryCase (
        [&loudest] (double rate, Extreme extreme, int blockSize)
        {
        TypeParam rig;
        prepareAt (rig, extreme, rate);
        rig.strike();

        auto signal = loudNoiseThenSilence (loudSeconds, rate);
        run (rig, signal, blockSize);
        ASSERT_TRUE (allFinite (signal.left));
        ASSERT_TRUE (allFinite (signal.right));
        const float peak = std::max (peakLevel (signal.left), peakLevel (signal.right));
        loudest = std::max (loudest, peak);
        EXPECT_LE (peak, TypeParam::maxGain * loudLevel);
    });
    EXPECT_GT (loudest, 0.0f);
}

// A stage that played loud noise and was reset stays silent, and from then on plays exactly like
// one that never played: nothing of the noise is left anywhere in it.
TYPED_TEST (StageSweep, ResetLeavesNothingBehind)
{
    forEveryCase (
        [] (double rate, Extreme extreme, int blockSize)
        {
        TypeParam used, fresh;
        prepareAt (used, extreme, rate);
        prepareAt (fresh, extreme, rate);

        used.strike();
        auto loud = loudNoise (loudSeconds, rate);
        run (used, loud, blockSize);
        used.reset();

        auto after = silence (0.05, rate);
        auto freshAfter = after;
        run (used, after, blockSize);
        run (fresh, freshAfter, blockSize);
        EXPECT_EQ (peakLevel (after.left), 0.0f);
        EXPECT_EQ (peakLevel (after.right), 0.0f);

        used.strike();
        fresh.strike();
        auto probe = loudNoise (0.02, rate);
        auto freshProbe = probe;
        run (used, probe, blockSize);
        run (fresh, freshProbe, blockSize);
        EXPECT_TRUE (probe.left == freshProbe.left);
        EXPECT_TRUE (probe.right == freshProbe.right);
    });
}
} // namespace
} // namespace kv::test
