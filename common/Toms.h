#pragma once

#include <array>
#include <cstddef>

namespace kv
{
// Tom index 0, 1, 2 is the LOW, MID and HIGH tom.
constexpr int numToms = 3;

// MIDI notes of the three toms, by tom index.
constexpr std::array<int, numToms> tomNotes { 36, 38, 40 };

// Names of the three toms, by tom index: their outputs, stems and listings carry them.
constexpr std::array<const char*, numToms> tomNames { "LOW", "MID", "HIGH" };

// Tom index of a MIDI note, or -1 when the note strikes nothing.
constexpr int tomForNote (int note) noexcept
{
    for (int t = 0; t < numToms; ++t)
        if (tomNotes[(size_t) t] == note)
            return t;
    return -1;
}

// The two toms other than `tom`, in tom order: those whose sound makes it ring along.
constexpr std::array<int, 2> otherToms (int tom) noexcept
{
    return { tom == 0 ? 1 : 0, tom == 2 ? 1 : 2 };
}
} // namespace kv
