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

    struct State
    {
        float z1 = 0.0f, z2 = 0.0f;
    };

    // The stage on one stereo sample at a time, its states and coefficients held in registers for a
    // block: `stereoSteps`, then the step on every sample, then `keep`.
    struct StereoStep
    {
        float b0, b1, b2, a1, a2;
        State left, right;

        // One channel, in transposed direct form II.
        float channel (float input, State& s) const noexcept
        {
            const float output = b0 * input + s.z1;
            s.z1 = b1 * input - a1 * output + s.z2;
            s.z2 = b2 * input - a2 * output;
            return output;
        }
        void operator() (float& l, float& r) noexcept
        {
            l = channel (l, left);
            r = channel (r, right);
        }
    };
    StereoStep stereoSteps() const noexcept { return { b0, b1, b2, a1, a2, states[0], states[1] }; }
    void keep (const StereoStep& step) noexcept { states = { step.left, step.right }; }

private:
    double rate = fallbackSampleRate;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    CoefficientInputs<2> inputs;
    std::array<State, 2> states {};
};
} // namespace kv
