// The saturation runs over every sample of both channels. The file is compiled once per instruction
// set (it includes itself through the SIMD library's target loop), so the compiler vectorises the
// loop with the widest vectors the processor has; the best one is chosen on the first call. Built
// without the library (KESTRAVO_SIMD_LANES off) the loop runs as the baseline compiles it.

#include "fx/Drive.h"

// clang-format off
#if KESTRAVO_SIMD_LANES
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "fx/Drive.cpp"
#include <hwy/foreach_target.h> // must come before highway.h
#include <hwy/highway.h>
#endif
// clang-format on

#include "fx/FastTanh.h"

#include <cmath>

#if KESTRAVO_SIMD_LANES
HWY_BEFORE_NAMESPACE();
namespace kv::HWY_NAMESPACE
{
void Saturate (float* samples, int numSamples, float gain, float norm)
{
    saturateSamples (samples, numSamples, gain, norm);
}
} // namespace kv::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#if ! KESTRAVO_SIMD_LANES || HWY_ONCE
namespace kv
{
 #if KESTRAVO_SIMD_LANES
HWY_EXPORT (Saturate);
 #endif

namespace
{
constexpr float maxDriveDb = 18.0f;

void saturate (float* samples, int numSamples, float gain, float norm) noexcept
{
 #if KESTRAVO_SIMD_LANES
    HWY_DYNAMIC_DISPATCH (Saturate) (samples, numSamples, gain, norm);
 #else
    saturateSamples (samples, numSamples, gain, norm);
 #endif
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
#endif
