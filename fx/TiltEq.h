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

    // The stage on one stereo sample at a time, its states and coefficients held in registers for a
    // block: `stereoSteps`, then the step on every sample, then `keep`.
    struct StereoStep
    {
        float coefficient, lowGain, highGain;
        float leftState, rightState;

        // One channel: a topology-preserving one-pole lowpass and its complement, each with its gain.
        float channel (float input, float& state) const noexcept
        {
            const float v = (input - state) * coefficient;
            const float low = v + state;
            state = low + v;
            return (input - low) * highGain + low * lowGain;
        }
        void operator() (float& left, float& right) noexcept
        {
            left = channel (left, leftState);
            right = channel (right, rightState);
        }
    };
    StereoStep stereoSteps() const noexcept { return { coefficient, lowGain, highGain, states[0], states[1] }; }
    void keep (const StereoStep& step) noexcept { states = { step.leftState, step.rightState }; }

private:
    float coefficient = 0.0f;
    float lowGain = 1.0f, highGain = 1.0f;
    CoefficientInputs<1> gainInputs;
    std::array<float, 2> states {};
};
} // namespace kv
