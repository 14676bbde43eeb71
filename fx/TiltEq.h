#pragma once

#include "fx/CoefficientInputs.h"

#include <array>

namespace kv
{
// Tilt EQ: a complementary one-pole split around 700 Hz; the lows are cut and the highs raised
// by half the tilt each (or the other way round for a negative tilt).
class TiltEq
{
public:
    // Rate-dependent crossover; the filter states restart at 0.
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Tilt in dB. Returns false at 0, where the stage is bypassed and keeps its states.
    bool update (float tiltDb) noexcept;

    void process (float* left, float* right, int numSamples) noexcept;

private:
    float coefficient = 0.0f;
    float lowGain = 1.0f, highGain = 1.0f;
    CoefficientInputs<1> gainInputs;
    std::array<float, 2> states {};
};
} // namespace kv
