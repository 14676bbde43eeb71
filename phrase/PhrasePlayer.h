#pragma once

#include "engine/EditorLink.h"
#include "engine/EngineTypes.h"
#include "phrase/StrikeTarget.h"
#include "plugin/RawParameters.h"

namespace kv
{
// Plays the fill of a held phrase-zone key in time with the block timing.
class PhrasePlayer
{
public:
    // Base note of the phrase zone for the current `phrase_zone` choice.
    static int zoneBaseNote (const RawParameters& params) noexcept;

    void reset() noexcept;

    // Starts a block: the per-block advanced-to offset goes back to 0.
    void beginBlock (const BlockTiming& timing) noexcept;

    // Note events of zone keys (the caller has checked `phrase_enable` for note-ons).
    void noteOn (int note, float velocity, int offset, const BlockTiming& timing) noexcept;
    void noteOff (int note, int offset, const BlockTiming& timing) noexcept;

    // Emits every fill hit due before `offset` of the current block.
    void advance (int offset, const BlockTiming& timing, StrikeTarget& target) noexcept;

    void publish (EditorLink& link) const noexcept;

    static bool isZoneNote (int note, int zoneBase) noexcept { return note >= zoneBase && note < zoneBase + 12; }
};
} // namespace kv
