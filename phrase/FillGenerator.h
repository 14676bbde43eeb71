#pragma once

#include "phrase/FillArchetypes.h"
#include "phrase/FillPattern.h"

#include <cstdint>

namespace kv
{
// Turns (seed, archetype) into a concrete fill. A pure function: the same inputs give the same
// pattern bit for bit on every run and machine, so the audio thread, the export and a reopened
// project all hear the same fill. Allocation-free and safe to call from any thread.
//
// `out` is overwritten; an archetype index outside 0..11 leaves it empty. `depth` is the retry
// level (callers pass 0). Returns the retry level the pattern came from: 0 for a first attempt.
int generateFill (uint32_t seed, int archetypeIndex, FillPattern& out, int depth = 0) noexcept;
} // namespace kv
