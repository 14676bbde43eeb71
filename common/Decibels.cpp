#include "common/Decibels.h"

#include <cmath>

namespace kv
{
float dbToGain (float decibels) noexcept
{
    // Written so that a NaN level is silent as well.
    if (! (decibels > silenceFloorDb))
        return 0.0f;

    return std::pow (10.0f, decibels * 0.05f);
}

float decayToFloorMultiplier (double decaySamples) noexcept
{
    const double dropToFloor = std::pow (10.0, (double) -silenceFloorDb / 20.0); // 1000 for 60 dB
    return (float) std::exp (-std::log (dropToFloor) / decaySamples);
}
} // namespace kv
