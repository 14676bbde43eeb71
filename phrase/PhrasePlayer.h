#pragma once

#include "common/BlockTiming.h"
#include "common/EditorLink.h"
#include "common/RawParameters.h"
#include "phrase/FillBanks.h"
#include "phrase/StrikeTarget.h"

#include <array>

namespace kv
{
// Plays the fill of a held phrase-zone key in time with the block timing. Audio thread only;
// allocation-free. The fill's hits go to the same strike a played tom note makes.
class PhrasePlayer
{
public:
    // Both must outlive the player.
    PhrasePlayer (FillBanks& banks, const RawParameters& params) noexcept;

    // Base note of the phrase zone for the current `phrase_zone` choice.
    static int zoneBaseNote (const RawParameters& params) noexcept;

    static bool isZoneNote (int note, int zoneBase) noexcept { return note >= zoneBase && note < zoneBase + numFills; }

    // Stops any fill and forgets the previous block (the engine clock restarts at a prepare).
    // The last played fill is kept for the editor.
    void reset() noexcept;

    // Starts a block of `numSamples`: the advanced-to offset goes back to 0. When the transport
    // started or stopped since the previous block, a playing fill is moved by the jump of the
    // block position so that its remaining hits keep their distance from those already played.
    void beginBlock (const BlockTiming& timing, int numSamples) noexcept;

    // Note events of zone keys (the caller has checked `phrase_enable` for note-ons). A note-on
    // starts, or restarts, the key's fill, quantised upward while the transport runs; a note-on
    // of velocity 0 counts as a note-off. A note-off stops the fill only when it is the fill's key.
    void noteOn (int note, float velocity, int offset, const BlockTiming& timing) noexcept;
    void noteOff (int note, int offset, const BlockTiming& timing) noexcept;

    // Emits every fill hit due before `offset` of the current block to `target`. Calls that do
    // not move past the offset already reached in this block do nothing.
    void advance (int offset, const BlockTiming& timing, StrikeTarget& target) noexcept;

    // Playing fill (-1 none) and last played fill (-1 until one has started).
    void publish (EditorLink& link) const noexcept;

    int activeFill() const noexcept { return active; }
    int lastPlayedFill() const noexcept { return lastPlayed; }

    // Hits and pattern repetitions one `advance` handles at most; the rest follows in the next
    // call, late but not lost.
    static constexpr int maxHitsPerCall = 64;
    static constexpr int maxRepetitionsPerCall = 64;

private:
    struct DueHit
    {
        int tom;
        float velocity;
        double position; // quarter notes
    };

    double quantise (double position, const BlockTiming& timing) const noexcept;

    FillBanks& banks;
    const RawParameters& params;

    int active = -1;
    int lastPlayed = -1;
    int bankInUse = 0;
    int nextHit = 0;
    double fillStart = 0.0;
    float fillVelocity = 0.0f;

    int advancedTo = 0;
    int blockLength = 0;

    bool havePreviousBlock = false;
    bool previousTransportRunning = false;
    double previousBlockEnd = 0.0; // where the previous block's position source ended

    std::array<DueHit, maxHitsPerCall> due {};
};
} // namespace kv
