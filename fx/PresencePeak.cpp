/*
 * Runs one peaking biquad per channel with shared coefficients. prepare fixes the rate and forces
 * the next update to recompute. update rebuilds the coefficients only when frequency or gain
 * moved. process carries both channels' states through a register-held step and stores them back.
 */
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
    // The centre is capped at 0.49 of the rate, keeping w0 below pi; 30 kHz at 48 kHz becomes
    // 23.52 kHz.
    const double w0 = 2.0 * std::numbers::pi * std::min ((double) frequencyHz, maxCentreRatio * rate) / rate;
    const double alpha = std::sin (w0) / (2.0 * presenceQ);
    const double a0 = 1.0 + alpha / a;

    b0 = (float) ((1.0 + alpha * a) / a0);
    b1 = (float) (-2.0 * std::cos (w0) / a0);
    b2 = (float) ((1.0 - alpha * a) / a0);
    // In this peaking design the feedback a1 equals the feed-forward b1.
    a1 = b1;
    a2 = (float) ((1.0 - alpha / a) / a0);
    return true;
}

void PresencePeak::process (float* left, float* right, int numSamples) noexcept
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
            left[i] = step.channel (left[i], step.left);
    }
    // Without storing the states back, the filter would restart every block.
    keep (step);
}
} // namespace kv
