#include "fx/PresencePeak.h"

#include "common/BlockTiming.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv
{
namespace
{
constexpr double presenceQ = 0.9;
constexpr double maxCentreRatio = 0.49;

// Transposed direct form II.
struct PeakStep
{
    float b0, b1, b2, a1, a2;

    float operator() (float input, float& z1, float& z2) const noexcept
    {
        const float output = b0 * input + z1;
        z1 = b1 * input - a1 * output + z2;
        z2 = b2 * input - a2 * output;
        return output;
    }
};
} // namespace

void PresencePeak::prepare (double sampleRate) noexcept
{
    rate = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    inputs.forget();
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
    if (! inputs.changed ({ frequencyHz, gainDb }))
        return true;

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
    const PeakStep step { b0, b1, b2, a1, a2 };
    float l1 = states[0].z1, l2 = states[0].z2;

    // Both channels in one pass, so their recursions overlap.
    if (right != nullptr)
    {
        float r1 = states[1].z1, r2 = states[1].z2;
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = step (left[i], l1, l2);
            right[i] = step (right[i], r1, r2);
        }
        states[1] = { r1, r2 };
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            left[i] = step (left[i], l1, l2);
    }

    states[0] = { l1, l2 };
}
} // namespace kv
