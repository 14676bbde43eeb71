#pragma once

namespace kv
{
struct LoadedSample;

// What the voices need of the current sample, taken once per block.
struct SampleView
{
    const float* left = nullptr;
    const float* right = nullptr;  // null for a mono sample
    const float* stereo = nullptr; // both channels side by side, frame by frame; null when not prepared
    int length = 0;
    float detectedPitch = 0.0f;
    bool present = false;

    // The view of `sample`; an empty view for none.
    static SampleView of (const LoadedSample* sample) noexcept;
};
} // namespace kv
