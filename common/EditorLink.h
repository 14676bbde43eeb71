#pragma once

#include "common/Deviations.h"
#include "common/Toms.h"
#include "common/UiNoteQueue.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace kv
{
// Everything the engine and the editor share. The engine writes its published values once per
// block (or per strike) with relaxed stores; the editor reads them while painting and may see the
// previous block's value. The editor writes the solo mask and the note queue.
struct EditorLink
{
    static constexpr int firstStampNote = 36;
    static constexpr int numStampNotes = 36; // notes 36 to 71

    // Engine to editor.
    std::array<std::atomic<float>, numToms> sympathyMeter {};
    std::array<std::atomic<float>, numDeviations> lastHitDeviations {};
    std::atomic<bool> transportRunning { false };
    std::array<std::atomic<int32_t>, numStampNotes> hitStamps {};
    std::atomic<int64_t> sampleCounter { 0 };
    std::atomic<int32_t> playingFill { -1 };
    std::atomic<int32_t> lastPlayedFill { -1 };
    std::atomic<float> samplePlayhead { -1.0f };

    // Editor to engine.
    std::atomic<int32_t> soloMask { 0 };
    UiNoteQueue uiNotes;

    std::atomic<int32_t>* hitStampFor (int note) noexcept
    {
        const int index = note - firstStampNote;
        return (index >= 0 && index < numStampNotes) ? &hitStamps[(size_t) index] : nullptr;
    }
};

// Solo mask bits.
enum SoloBit : int32_t
{
    soloTom1 = 1 << 0,
    soloTom2 = 1 << 1,
    soloTom3 = 1 << 2,
    soloBody = 1 << 3,
    soloSkin = 1 << 4,
    soloStick = 1 << 5,
    soloSample = 1 << 6,
    soloTomBits = soloTom1 | soloTom2 | soloTom3,
    soloLayerBits = soloBody | soloSkin | soloStick | soloSample
};
} // namespace kv
