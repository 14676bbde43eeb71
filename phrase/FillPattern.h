#pragma once

#include "common/Toms.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kv
{
constexpr int maxFillHits = 64;

// The MIDI note a fill hit strikes; out-of-range tom indices stay on the nearest tom.
constexpr int fillTomNote (int tom) noexcept
{
    return tomNotes[(size_t) std::clamp (tom, 0, numToms - 1)];
}

struct FillHit
{
    uint16_t tick = 0;    // fill ticks from the start of the fill
    uint8_t tom = 0;      // 0 LOW, 1 MID, 2 HIGH
    uint8_t velocity = 0; // as generated, before swing, dynamics and key velocity
};

// A generated fill: hits in ascending tick order.
struct FillPattern
{
    std::array<FillHit, maxFillHits> hits {};
    uint16_t count = 0;
};
} // namespace kv
