#include "fx/TiltEq.h"

#include "engine/EngineTypes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv
{
namespace
{
constexpr float crossoverHz = 700.0f;
constexpr float maxCutoffRatio = 0.49f;

void tilt (float* samples, int numSamples, float& state, float coefficient, float lowGain, float highGain) noexcept
{
    float s = state;
    for (int i = 0; i < numSamples; ++i)
    {
        const float input = samples[i];
        const float v = (input - s) * coefficient;
        const float low = v + s;
        s = low + v;
        samples[i] = (input - low) * highGain + low * lowGain;
    }
    state = s;
}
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
    lowGain = std::pow (10.0f, (-tiltDb * 0.5f) * 0.05f);
    highGain = std::pow (10.0f, (tiltDb * 0.5f) * 0.05f);
    return tiltDb != 0.0f;
}

void TiltEq::process (float* left, float* right, int numSamples) noexcept
{
    tilt (left, numSamples, states[0], coefficient, lowGain, highGain);
    if (right != nullptr)
        tilt (right, numSamples, states[1], coefficient, lowGain, highGain);
}
} // namespace kv
