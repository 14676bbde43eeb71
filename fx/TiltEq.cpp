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

// One channel's step: a topology-preserving one-pole lowpass and its complement, each with its gain.
struct TiltStep
{
    float coefficient, lowGain, highGain;

    float operator() (float input, float& state) const noexcept
    {
        const float v = (input - state) * coefficient;
        const float low = v + state;
        state = low + v;
        return (input - low) * highGain + low * lowGain;
    }
};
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
    const TiltStep step { coefficient, lowGain, highGain };
    float leftState = states[0];

    // Both channels in one pass, so their recursions overlap.
    if (right != nullptr)
    {
        float rightState = states[1];
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = step (left[i], leftState);
            right[i] = step (right[i], rightState);
        }
        states[1] = rightState;
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            left[i] = step (left[i], leftState);
    }

    states[0] = leftState;
}
} // namespace kv
