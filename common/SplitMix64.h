#pragma once

#include <cstdint>

namespace kv::splitmix
{
// The 64-bit golden-ratio increment of the SplitMix64 sequence.
constexpr uint64_t golden = 0x9E3779B97F4A7C15ull;

// SplitMix64's output finaliser.
constexpr uint64_t finalise (uint64_t z) noexcept
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits of a finalised value as a float in [0, 1); exact, since 24 bits fit a float.
constexpr float unitFromTopBits (uint64_t z) noexcept
{
    return (float) (z >> 40) * 0x1.0p-24f;
}
} // namespace kv::splitmix
