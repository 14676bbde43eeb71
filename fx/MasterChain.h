#pragma once

#include "plugin/RawParameters.h"

namespace kv
{
// The main mix's chain: drive, transient shaper, tilt EQ, presence peak, room, output gain.
class MasterChain
{
public:
    // Sizes and clears the delay lines and computes the rate-dependent coefficients.
    void prepare (double sampleRate);
    void reset() noexcept;

    // Reads the parameters once per block and updates the coefficients.
    void updateCoefficients (const RawParameters& params) noexcept;

    // Processes the main mix in place; `right` is null for a mono main output.
    void process (float* left, float* right, int numSamples) noexcept;
};
} // namespace kv
