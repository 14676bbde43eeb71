#pragma once

#include "common/BlockTiming.h"
#include "fx/CoefficientInputs.h"

#include <array>

namespace kv
{
// Presence EQ: one peaking biquad (Q 0.9) per channel, both channels with the same coefficients.
class PresencePeak
{
public:
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Returns false at 0 dB, where the stage is bypassed: coefficients and states stay as they were.
    bool update (float frequencyHz, float gainDb) noexcept;

    void process (float* left, float* right, int numSamples) noexcept;

private:
    struct State
    {
        float z1 = 0.0f, z2 = 0.0f;
    };

    double rate = fallbackSampleRate;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    CoefficientInputs<2> inputs;
    std::array<State, 2> states {};
};
} // namespace kv
