#include "fx/Drive.h"

#include "fx/FastTanh.h"

#include <cmath>

namespace kv
{
namespace
{
constexpr float maxDriveDb = 18.0f;

void saturate (float* samples, int numSamples, float gain, float norm) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = fastTanh (samples[i] * gain) * norm;
}
} // namespace

bool Drive::update (float drivePercent) noexcept
{
    if (! (drivePercent > 0.0f))
        return false;
    if (! inputs.changed ({ drivePercent }))
        return true;

    gain = std::pow (10.0f, (drivePercent / 100.0f * maxDriveDb) * 0.05f);
    norm = 1.0f / fastTanh (gain);
    return true;
}

void Drive::process (float* left, float* right, int numSamples) const noexcept
{
    saturate (left, numSamples, gain, norm);
    if (right != nullptr)
        saturate (right, numSamples, gain, norm);
}
} // namespace kv
