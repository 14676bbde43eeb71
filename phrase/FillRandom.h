#pragma once

#include "common/SplitMix64.h"

#include <cmath>
#include <cstdint>

namespace kv
{
// The fill generator's random source: a SplitMix64 stream seeded from (seed, archetype). Every
// draw order and rounding rule here decides the generated patterns, which saved projects and
// exported files rely on, so none of it may change.
class FillRandom
{
public:
    FillRandom (uint32_t seed, int archetype) noexcept
        : state (splitmix::finalise ((uint64_t) seed * splitmix::golden + (uint64_t) (int64_t) archetype * archetypeStride + seedOffset))
    {
    }

    // A double in [0, 1) carrying the top 24 bits of the next output.
    double next() noexcept
    {
        state += splitmix::golden;
        return (double) splitmix::unitFromTopBits (splitmix::finalise (state));
    }

    // An integer in -range .. range: (2u - 1) * range rounded half to even.
    int jitter (int range) noexcept { return (int) roundHalfToEven ((2.0 * next() - 1.0) * range); }

    // Index 0, 1 or 2, chosen with the given weights.
    int pick (double w0, double w1, double w2) noexcept
    {
        const double total = (w0 + w1) + w2;
        double x = next() * total - w0;
        if (x < 0.0)
            return 0;
        x -= w1;
        if (x < 0.0)
            return 1;
        return 2; // also where rounding leaves x just above the last weight
    }

    // Independent of the floating-point rounding mode.
    static double roundHalfToEven (double x) noexcept
    {
        const double below = std::floor (x);
        const double fraction = x - below;
        if (fraction > 0.5)
            return below + 1.0;
        if (fraction < 0.5)
            return below;
        return std::fmod (below, 2.0) == 0.0 ? below : below + 1.0;
    }

private:
    static constexpr uint64_t archetypeStride = 0x9E37ull;
    static constexpr uint64_t seedOffset = 0x0BF30000ull;

    uint64_t state;
};
} // namespace kv
