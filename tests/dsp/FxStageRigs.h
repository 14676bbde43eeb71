#pragma once

#include "StageRig.h"
#include "fx/DelayLine.h"
#include "fx/Drive.h"
#include "fx/MasterChain.h"
#include "fx/PresencePeak.h"
#include "fx/RoomReverb.h"
#include "fx/TiltEq.h"
#include "fx/TransientShaper.h"

#include <array>
#include <limits>

// Rigs for the master chain and its stages, each driven the way the chain drives it: settings
// read once per block, a stage that reports itself neutral is skipped.
namespace kv::test
{
struct DriveRig : ParameterRig
{
    static constexpr const char* name = "Drive";
    static constexpr float maxGain = 1.0f; // bypassed it passes the input; driven, full scale stays at full scale

    void prepare (double) {}
    void strike() {}
    void reset() {}

    void process (float* left, float* right, int numSamples)
    {
        if (stage.update (store.get (drive)))
            stage.process (left, right, numSamples);
    }

    Drive stage;
};

struct TransientShaperRig : PreparedStageRig<TransientShaper>
{
    static constexpr const char* name = "TransientShaper";
    static constexpr float maxGain = 8.0f; // its gain is held within 0..8

    void process (float* left, float* right, int numSamples)
    {
        if (stage.update (store.get (transAttack), store.get (transSustain)))
            stage.process (left, right, numSamples);
    }
};

struct TiltEqRig : PreparedStageRig<TiltEq>
{
    static constexpr const char* name = "TiltEq";
    static constexpr float maxGain = 4.0f; // a one-pole split whose bands move 6 dB each way: 2 x (input - low) + low / 2

    void process (float* left, float* right, int numSamples)
    {
        if (stage.update (store.get (eqTilt)))
            stage.process (left, right, numSamples);
    }
};

struct PresencePeakRig : PreparedStageRig<PresencePeak>
{
    static constexpr const char* name = "PresencePeak";
    static constexpr float maxGain = 8.0f; // 12 dB at its centre, and the ringing of a Q of 0.9 on top

    void process (float* left, float* right, int numSamples)
    {
        if (stage.update (store.get (eqPresenceFreq), store.get (eqPresenceGain)))
            stage.process (left, right, numSamples);
    }
};

struct RoomReverbRig : PreparedStageRig<RoomReverb>
{
    static constexpr const char* name = "RoomReverb";
    static constexpr float maxGain = 8.0f; // four combs (at most 1 / (1 - 0.85) each) scaled by 0.075, two allpasses (at most 2 each)

    void process (float* left, float* right, int numSamples)
    {
        stage.update (store.get (roomSize), store.get (roomPredelay), store.get (roomMix));
        stage.process (left, right, numSamples);
    }
};

// A line used in each of its three ways in turn (plain delay, feedback comb, allpass), with the
// room's coefficients; the delays go to 0 or far past the end of the line, which keeps them inside.
struct DelayLineRig
{
    static constexpr const char* name = "DelayLine";
    static constexpr float maxGain = 16.0f; // the comb at most 1 / (1 - 0.85), the allpass at most 2

    void configure (Extreme extreme)
    {
        for (int k = 0; k < 3; ++k)
            delays[(size_t) k] = atMaximum (extreme, k) ? std::numeric_limits<int>::max() : 0;
    }

    void prepare (double sampleRate)
    {
        for (auto& channel : channels)
        {
            for (auto* line : { &channel.plain, &channel.comb, &channel.allpass })
                line->allocate ((int) (sampleRate * 0.1));
            channel.comb.setCoefficient (0.85f);
            channel.allpass.setCoefficient (0.5f);
        }
    }

    void strike() {}

    void reset()
    {
        for (auto& channel : channels)
            for (auto* line : { &channel.plain, &channel.comb, &channel.allpass })
                line->clear();
    }

    void process (float* left, float* right, int numSamples)
    {
        channels[0].process (left, numSamples, delays);
        channels[1].process (right, numSamples, delays);
    }

    struct Channel
    {
        void process (float* samples, int numSamples, const std::array<int, 3>& delays)
        {
            plain.setDelay (delays[0]);
            comb.setDelay (delays[1]);
            allpass.setDelay (delays[2]);
            plain.processPlainDelay (samples, samples, numSamples);
            comb.processComb (samples, samples, numSamples, false);
            allpass.processAllpass (samples, numSamples);
        }

        DelayLine plain, comb, allpass;
    };

    std::array<Channel, 2> channels;
    std::array<int, 3> delays {};
};

struct MasterChainRig : PreparedStageRig<MasterChain>
{
    static constexpr const char* name = "MasterChain";
    // The stages in series, the drive at most passing its input, and the output level's 12 dB.
    static constexpr float maxGain = TransientShaperRig::maxGain * TiltEqRig::maxGain * PresencePeakRig::maxGain * RoomReverbRig::maxGain
                                     * 4.0f;

    void process (float* left, float* right, int numSamples)
    {
        stage.updateCoefficients (store.raw());
        stage.process (left, right, numSamples);
    }
};
} // namespace kv::test
