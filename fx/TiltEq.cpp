#include "fx/TiltEq.h"

#include "common/BlockTiming.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv
{
namespace
{
constexpr float crossoverHz = 700.0f;
constexpr float maxCutoffRatio = 0.49f;
} // namespace

void TiltEq::prepare (double sampleRate) noexcept
{
    const auto sr = (float) (sampleRate > 0.0 ? sampleRate : fallbackSampleRate);
    const float cutoff = std::min (sr * maxCutoffRatio, crossoverHz);
    const float g = std::tan (std::numbers::pi_v<float> * cutoff / sr);
    coefficient = g / (1.0f + g);
    reset();
}

void TiltEq::reset() noexcept
{
    states = {};
}

bool TiltEq::update (float tiltDb) noexcept
{
    // The gains do not depend on the rate, so a new rate leaves them valid.
    if (! gainInputs.changed ({ tiltDb }))
        return tiltDb != 0.0f;

    lowGain = std::pow (10.0f, (-tiltDb * 0.5f) * 0.05f);
    highGain = std::pow (10.0f, (tiltDb * 0.5f) * 0.05f);
    return tiltDb != 0.0f;
}

void TiltEq::process (float* left, float* right, int numSamples) noexcept
{
    auto step = stereoSteps();
    // Both channels in one pass, so their recursions overlap.
    if (right != nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
            step (left[i], right[i]);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            left[i] = step.channel (left[i], step.leftState);
    }
    keep (step);
}
} // namespace kv
