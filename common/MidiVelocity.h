#pragma once

namespace kv
{
// MIDI carries velocities as 0..127; the engine plays them as 0..1. Played notes and fill hits
// are scaled alike, so a fill sounds like the same notes played by hand.
constexpr int maxMidiVelocity = 127;
constexpr float midiVelocityScale = 1.0f / (float) maxMidiVelocity;
} // namespace kv
