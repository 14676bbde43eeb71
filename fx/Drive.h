#pragma once

#include "fx/CoefficientInputs.h"

namespace kv
{
// Saturating input drive: tanh with up to +18 dB of input gain, normalised so that full scale
// stays full scale.
class Drive
{
public:
    // Returns false at drive 0, where the stage is bypassed and keeps its previous gains.
    bool update (float drivePercent) noexcept;

    void process (float* left, float* right, int numSamples) const noexcept;

    float inputGain() const noexcept { return gain; }
    float normaliser() const noexcept { return norm; }

private:
    float gain = 1.0f;
    float norm = 1.0f;
    CoefficientInputs<1> inputs;
};
} // namespace kv
