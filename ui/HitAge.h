#pragma once

#include <algorithm>
#include <cstdint>

namespace kv
{
// How long ago a note was last hit, from the engine's running sample counter and the note's stamp
// (0 = never). Both wrap around at 32 bits; a stamp ahead of the counter counts as never.
inline double hitAgeMs (uint32_t counter, uint32_t stamp, double sampleRate) noexcept
{
    constexpr double neverMs = 9999.0;
    if (stamp == 0 || counter + 1u < stamp)
        return neverMs;
    const double rate = sampleRate > 0.0 ? sampleRate : 44100.0;
    return (double) (uint32_t) (counter - stamp + 1u) * 1000.0 / rate;
}

// A hit's light: full at the hit, gone 200 ms later.
inline float hitFlashAmount (double ageMs) noexcept
{
    constexpr double flashMs = 200.0;
    return (float) std::clamp (1.0 - ageMs / flashMs, 0.0, 1.0);
}
} // namespace kv
