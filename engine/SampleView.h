#pragma once

#include "plugin/LoadedSample.h"

namespace kv
{
// What the voices need of the current sample, taken once per block.
struct SampleView
{
    const float* left = nullptr;
    const float* right = nullptr;   // null for a mono sample
    int length = 0;
    float detectedPitch = 0.0f;
    bool present = false;

    static SampleView of (const LoadedSample* sample) noexcept
    {
        SampleView view;
        if (sample == nullptr)
            return view;

        view.present = true;
        view.length = sample->audio.getNumSamples();
        view.detectedPitch = sample->detectedPitch;
        if (view.length >= 1 && sample->audio.getNumChannels() >= 1)
        {
            view.left = sample->audio.getReadPointer (0);
            view.right = sample->audio.getNumChannels() > 1 ? sample->audio.getReadPointer (1) : nullptr;
        }
        return view;
    }
};
} // namespace kv
