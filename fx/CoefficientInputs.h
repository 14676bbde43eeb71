#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace kv
{
// The raw parameter values a stage last worked its coefficients out from, so the per-block
// update can skip the transcendental functions while nothing has moved. Values are compared bit
// for bit: -0 and 0 or two different NaNs count as different, so a stage only reuses
// coefficients it would have computed again exactly.
template <std::size_t numInputs>
class CoefficientInputs
{
public:
    // True when nothing is remembered yet or any value differs from the remembered ones; the new
    // values are remembered in that case, so the caller must then compute its coefficients.
    bool changed (const std::array<float, numInputs>& values) noexcept
    {
        std::array<std::uint32_t, numInputs> bits {};
        for (std::size_t i = 0; i < numInputs; ++i)
            bits[i] = std::bit_cast<std::uint32_t> (values[i]);

        if (known && bits == lastBits)
            return false;

        lastBits = bits;
        known = true;
        return true;
    }

    // Forgets the values (a new rate, or coefficients changed some other way): the next update
    // computes again whatever it is given.
    void forget() noexcept { known = false; }

private:
    std::array<std::uint32_t, numInputs> lastBits {};
    bool known = false;
};
} // namespace kv
