#pragma once

#include "engine/EditorLink.h"
#include "engine/EngineTypes.h"
#include "engine/SampleView.h"
#include "plugin/RawParameters.h"

namespace kv
{
// The 24 main voices and the 8 fade voices, with their tom indices and sample references.
class VoicePool
{
public:
    // Gives every voice the rate, clears its running state and marks every voice free.
    void prepare (double sampleRate);

    // Starts a voice for a due hit: picks or steals one (handing a stolen sound to a fade voice),
    // applies the solo mask, publishes the hit's deviations into `link`.
    void startVoice (const ScheduledHit& hit, const RawParameters& params, int32_t soloMask,
                     const SamplePtr& sample, const SampleView& view, EditorLink& link) noexcept;

    // Adds every sounding voice into the tom scratch channels (six: left and right per tom) and the
    // sympathy send channels (three, main voices only) over [start, start + length).
    void render (int start, int length, float* const* tomScratch, float* const* send) noexcept;

    // Position 0..1 of the furthest-advanced sample among the main voices, or -1.
    float samplePlayhead() const noexcept;

    int numActiveVoices() const noexcept;
};
} // namespace kv
