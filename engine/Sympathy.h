#pragma once

#include "plugin/RawParameters.h"

#include <array>
#include <atomic>

namespace kv
{
// Sympathetic resonance: each tom rings along with what the other two send it.
class Sympathy
{
public:
    void prepare (double sampleRate);

    // Followers, gates and filter states back to 0; the published meters keep their values.
    void reset() noexcept;

    // Takes the block's parameters and computes the coefficients.
    void beginBlock (const RawParameters& params) noexcept;

    // True when the stage runs this block (amount above 0).
    bool isActive() const noexcept;

    // Reads the three send channels and adds the resonance into the six tom scratch channels.
    void process (const float* const* send, float* const* tomScratch, int numSamples) noexcept;

    // Publishes the excitation each tom received; called every block, even when inactive.
    void updateMeters (std::array<std::atomic<float>, 3>& meters) noexcept;
};
} // namespace kv
