#pragma once

#include "common/MidiVelocity.h"
#include "phrase/FillArchetypes.h"

#include <cmath>

namespace kv
{
// How `phrase_swing` and `phrase_dynamics` shape a generated fill. Playback and export share
// these rules so that a dragged-out fill sounds like the played one.

constexpr int swingStepTicks = 12;    // only sixteenth grids swing
constexpr int swingPairTicks = 24;    // every second sixteenth of each pair is delayed
constexpr float maxSwingTicks = 4.0f; // at 100 %
constexpr float neutralDynamics = 70.0f;
constexpr float dynamicsCentre = 64.0f;
constexpr int minVelocity = 1;
constexpr int maxVelocity = maxMidiVelocity;

// The delay, in fill ticks, of a swung sixteenth at `swingPercent`.
inline float swingTicksFor (float swingPercent) noexcept
{
    return std::round (swingPercent / 100.0f * maxSwingTicks);
}

// The swing offset of a hit at `tick` of a fill of archetype `a`.
inline float swingOffsetFor (const FillArchetype& a, int tick, float swingTicks) noexcept
{
    return (a.stepTicks == swingStepTicks && tick % swingPairTicks == swingStepTicks) ? swingTicks : 0.0f;
}

// 70 % keeps the generated velocities, less pulls them toward 64, more spreads them.
inline float applyDynamics (int velocity, float dynamicsPercent) noexcept
{
    return (float) (velocity - (int) dynamicsCentre) * (dynamicsPercent / neutralDynamics) + dynamicsCentre;
}

// Rounds to a MIDI velocity 1..127.
inline int toMidiVelocity (float velocity) noexcept
{
    const float rounded = std::round (velocity);
    if (! (rounded >= (float) minVelocity)) // also catches NaN
        return minVelocity;
    return rounded > (float) maxVelocity ? maxVelocity : (int) rounded;
}
} // namespace kv
