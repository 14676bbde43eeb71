#include "fx/MasterChain.h"

#include <cmath>

namespace kv
{
void MasterChain::prepare (double sampleRate)
{
    transientStage.prepare (sampleRate);
    tiltStage.prepare (sampleRate);
    presenceStage.prepare (sampleRate);
    roomStage.prepare (sampleRate);
    reset();
}

void MasterChain::reset() noexcept
{
    transientStage.reset();
    tiltStage.reset();
    presenceStage.reset();
    roomStage.reset();
}

void MasterChain::updateCoefficients (const RawParameters& params) noexcept
{
    driveOn = driveStage.update (params[drive]);
    transientOn = transientStage.update (params[transAttack], params[transSustain]);
    tiltOn = tiltStage.update (params[eqTilt]);
    presenceOn = presenceStage.update (params[eqPresenceFreq], params[eqPresenceGain]);

    // The room's delays are only worked out while it is heard; at mix 0 it keeps its lines and
    // its tail resumes when the mix comes back.
    const float mix = params[roomMix];
    roomOn = mix > 0.0f;
    if (roomOn)
        roomStage.update (params[roomSize], params[roomPredelay], mix);

    const float outDb = params[outLevel];
    outputOn = outDb != 0.0f;
    if (outputInputs.changed ({ outDb }))
        outputGain = std::pow (10.0f, outDb * 0.05f);
}

// The tilt and presence stages on a stereo block, sample by sample in one loop: each stage's
// recursion is bound by the latency of its arithmetic, and in one loop the two overlap. (The
// transient shaper joins them no faster: the loop then holds more values than there are registers.)
void MasterChain::processTiltAndPresence (float* left, float* right, int numSamples) noexcept
{
    auto tilt = tiltStage.stereoSteps();
    auto presence = presenceStage.stereoSteps();
    for (int i = 0; i < numSamples; ++i)
    {
        float l = left[i], r = right[i];
        tilt (l, r);
        presence (l, r);
        left[i] = l;
        right[i] = r;
    }
    tiltStage.keep (tilt);
    presenceStage.keep (presence);
}

void MasterChain::process (float* left, float* right, int numSamples) noexcept
{
    if (left == nullptr || numSamples <= 0)
        return;

    // Every stage is causal and sample by sample, so running each over the whole block in
    // turn gives exactly the per-sample chain.
    if (driveOn)
        driveStage.process (left, right, numSamples);
    if (transientOn)
        transientStage.process (left, right, numSamples);
    if (tiltOn && presenceOn && right != nullptr)
    {
        processTiltAndPresence (left, right, numSamples);
    }
    else
    {
        if (tiltOn)
            tiltStage.process (left, right, numSamples);
        if (presenceOn)
            presenceStage.process (left, right, numSamples);
    }
    if (roomOn)
        roomStage.process (left, right, numSamples);

    if (outputOn)
    {
        for (int i = 0; i < numSamples; ++i)
            left[i] *= outputGain;
        if (right != nullptr)
            for (int i = 0; i < numSamples; ++i)
                right[i] *= outputGain;
    }
}
} // namespace kv
