#include "fx/PresencePeak.h"

#include "engine/EngineTypes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv
{
namespace
{
constexpr double presenceQ = 0.9;
constexpr double maxCentreRatio = 0.49;

struct Coefficients
{
    float b0, b1, b2, a1, a2;
};

// Transposed direct form II.
void filter (float* samples, int numSamples, float& z1, float& z2, const Coefficients& c) noexcept
{
    float s1 = z1, s2 = z2;
    for (int i = 0; i < numSamples; ++i)
    {
        const float input = samples[i];
        const float output = c.b0 * input + s1;
        s1 = c.b1 * input - c.a1 * output + s2;
        s2 = c.b2 * input - c.a2 * output;
        samples[i] = output;
    }
    z1 = s1;
    z2 = s2;
}
} // namespace

void PresencePeak::prepare (double sampleRate) noexcept
{
    rate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    reset();
}

void PresencePeak::reset() noexcept
{
    states = {};
}

bool PresencePeak::update (float frequencyHz, float gainDb) noexcept
{
    if (gainDb == 0.0f)
        return false;

    // Peaking EQ of the widely used audio EQ cookbook.
    const double a = std::pow (10.0, (double) gainDb / 40.0);
    const double w0 = 2.0 * std::numbers::pi * std::min ((double) frequencyHz, maxCentreRatio * rate) / rate;
    const double alpha = std::sin (w0) / (2.0 * presenceQ);
    const double a0 = 1.0 + alpha / a;

    b0 = (float) ((1.0 + alpha * a) / a0);
    b1 = (float) (-2.0 * std::cos (w0) / a0);
    b2 = (float) ((1.0 - alpha * a) / a0);
    a1 = b1;
    a2 = (float) ((1.0 - alpha / a) / a0);
    return true;
}

void PresencePeak::process (float* left, float* right, int numSamples) noexcept
{
    const Coefficients c { b0, b1, b2, a1, a2 };
    filter (left, numSamples, states[0].z1, states[0].z2, c);
    if (right != nullptr)
        filter (right, numSamples, states[1].z1, states[1].z2, c);
}
} // namespace kv
