#pragma once

namespace kv
{
// Levels at or below this are silence; nothing in the engine plays quieter than it.
constexpr float silenceFloorDb = -60.0f;

float dbToGain (float decibels) noexcept;

// The per-sample factor of a decay that takes a level from full scale down to the silence floor
// in `decaySamples` samples: every decay time of the engine is the time to fall silent.
float decayToFloorMultiplier (double decaySamples) noexcept;
} // namespace kv
