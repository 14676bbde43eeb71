#pragma once

namespace kv
{
// Levels at or below this are silence; nothing in the engine plays quieter than it.
constexpr float silenceFloorDb = -60.0f;

float dbToGain (float decibels) noexcept;
} // namespace kv
