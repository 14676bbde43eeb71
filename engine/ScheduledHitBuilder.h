#pragma once

#include "common/BlockTiming.h"
#include "common/RawParameters.h"
#include "engine/FluxWear.h"
#include "engine/Hit.h"

namespace kv
{
// Turns a strike of `tom` (note 36, 38 or 40) at `offset` inside the current block into a
// scheduled hit: musical position, repeat mode, velocity terms, per-hit variation and the timing
// mode's delay. Increments `hitCounter`. Pushing the hit and stamping the note are the caller's.
ScheduledHit makeScheduledHit (int note, int tom, float velocity, int offset, const BlockTiming& timing, const RawParameters& params,
                               int64_t sampleCounter, int32_t& hitCounter) noexcept;

// The velocity's effect on tone, level and skin, after the velocity curve.
VelocityTerms computeVelocityTerms (float velocity, const RawParameters& params) noexcept;
} // namespace kv
