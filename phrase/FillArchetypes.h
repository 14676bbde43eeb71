#pragma once

#include <array>
#include <cstdint>

namespace kv
{
constexpr int numFills = 12;

// One kind of fill: how long it is, its grid, and how the walk over the toms behaves.
// Chances are kept as floats and widened to double before every comparison.
struct FillArchetype
{
    const char* name;     // shown by the editor and used in export file names
    uint16_t lengthTicks; // pattern length in fill ticks (48 per quarter note)
    uint8_t stepTicks;    // grid step: 24 eighths, 12 sixteenths, 16 eighth triplets, 8 sixteenth triplets
    uint8_t maxRun;       // main hits allowed on one tom before the walk must move
    float stayChance;     // chance to stay on the current tom after a hit
    float spread;         // favours turning back and skipping a tom when the walk moves
    float ghostChance;    // chance that a repeated hit on the same tom is a ghost note
    float restChance;     // chance that a grid step is silent
    bool flam;            // grace note 3 ticks before every hit that begins a run
    bool build;           // sixteenths for the first half, sixteenth triplets after
};

// The fill of each phrase-zone key, indexed by the key's offset in the zone.
// clang-format off
inline constexpr std::array<FillArchetype, numFills> fillArchetypes {{
    { "SHORT 8",    96,  24, 3, 0.12f, 0.15f, 0.0f,  0.10f, false, false },
    { "SHORT 16",   96,  12, 4, 0.18f, 0.25f, 0.25f, 0.05f, false, false },
    { "SHORT TRIP", 96,  16, 4, 0.17f, 0.30f, 0.20f, 0.05f, false, false },
    { "BAR 8",      192, 24, 3, 0.14f, 0.30f, 0.10f, 0.20f, false, false },
    { "BAR 16",     192, 12, 4, 0.18f, 0.25f, 0.30f, 0.0f,  false, false },
    { "BAR WIDE",   192, 12, 4, 0.15f, 0.60f, 0.30f, 0.05f, false, false },
    { "BAR TRIP",   192, 16, 4, 0.18f, 0.40f, 0.25f, 0.05f, false, false },
    { "BAR FAST",   192, 8,  6, 0.55f, 0.45f, 0.35f, 0.15f, false, false },
    { "BAR FLAM",   192, 24, 3, 0.12f, 0.35f, 0.05f, 0.10f, true,  false },
    { "BAR BUSY",   192, 12, 4, 0.16f, 0.75f, 0.35f, 0.0f,  false, false },
    { "BAR BUILD",  192, 12, 4, 0.20f, 0.40f, 0.25f, 0.0f,  false, true  },
    { "TWO BAR",    384, 12, 4, 0.16f, 0.65f, 0.30f, 0.05f, false, false },
}};
// clang-format on

constexpr bool isFillIndex (int index) noexcept
{
    return index >= 0 && index < numFills;
}
} // namespace kv
