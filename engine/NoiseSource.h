#pragma once

#include "common/SplitMix64.h"

#include <cstdint>

namespace kv
{
struct VoiceLaneBank;
class Sympathy;

// White noise in [-1, 1) from a SplitMix64 sequence: the same seed always gives the same noise,
// so a strike replayed with the same hash sounds the same.
class NoiseSource
{
public:
    // The lane renderers copy the running state in and out.
    friend struct VoiceLaneBank;
    friend class Sympathy;

    void seed (uint64_t newState) noexcept { state = newState; }

    float next() noexcept
    {
        state += splitmix::golden;
        return 2.0f * splitmix::unitFromTopBits (splitmix::finalise (state)) - 1.0f;
    }

private:
    uint64_t state = 0;
};
} // namespace kv
