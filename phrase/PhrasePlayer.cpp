/*
 * Turns presses of phrase-zone keys into tom strikes timed against the block on the audio thread.
 * A note-on records the fill index, the bank claimed for it, its start in quarter notes and its
 * key velocity. Each advance call then walks the pattern from nextHit, adds swing to each hit's
 * tick and turns it into a position. Hits before the call's end position go into the fixed due
 * array, and only after that walk are they turned into sample offsets for the strike target.
 * beginBlock has to run before a block's advance calls, because it resets advancedTo and records
 * the block length that clamps the offsets.
 */
#include "phrase/PhrasePlayer.h"

#include "common/MidiVelocity.h"
#include "phrase/FillShaping.h"
#include "phrase/PhraseZones.h"

#include <cmath>

namespace kv
{
namespace
{
// The order follows the integer `phrase_quantize` returns: 0 off, 1 sixteenth, 2 eighth, 3 bar;
// any other value reaches the default branch and leaves the position unchanged.
enum Quantize : int
{
    quantizeOff,
    quantizeSixteenth,
    quantizeEighth,
    quantizeBar
};

// Position, in quarter notes, of `offset` samples into the block.
double positionAt (int offset, const BlockTiming& timing) noexcept
{
    // At 48000 Hz and 120 bpm, offset 24000 is half a second, which is one quarter note past the
    // block's start position.
    return (double) offset / timing.sampleRate * (timing.tempo / 60.0) + timing.position;
}

// Sample offset of `position` inside the block, kept inside [0, lastOffset].
int offsetOf (double position, const BlockTiming& timing, int lastOffset) noexcept
{
    // The inverse of positionAt. A position before the block gives 0 and one at or past lastOffset
    // gives lastOffset, so every strike offset stays inside 0..lastOffset.
    const double samples = (position - timing.position) * (60.0 / timing.tempo) * timing.sampleRate;
    if (! (samples >= 0.0)) // also catches NaN
        return 0;
    if (samples >= (double) lastOffset)
        return lastOffset;
    return (int) std::lround (samples);
}
} // namespace

PhrasePlayer::PhrasePlayer (FillBanks& fillBanks, const RawParameters& parameters) noexcept : banks (fillBanks), params (parameters) {}

int PhrasePlayer::zoneBaseNote (const RawParameters& params) noexcept
{
    // An out-of-range choice falls back to the nearest end of the table instead of indexing past
    // it.
    const int last = (int) phraseZoneBases.size() - 1;
    const int index = params.asInt (phraseZone);
    return phraseZoneBases[(size_t) (index < 0 ? 0 : (index > last ? last : index))];
}

void PhrasePlayer::reset() noexcept
{
    active = -1;
    nextHit = 0;
    fillStart = 0.0;
    fillVelocity = 0.0f;
    advancedTo = 0;
    blockLength = 0;
    havePreviousBlock = false;
}

void PhrasePlayer::beginBlock (const BlockTiming& timing, int numSamples) noexcept
{
    const bool running = timing.transportRunning();

    // Example: the previous block ended at 10.0 and the transport stopped, so this block starts at
    // 0.0; fillStart moves by -10.0 and the next hit stays as far ahead as it was. Nothing moves
    // when no fill plays.
    if (havePreviousBlock && active >= 0 && running != previousTransportRunning)
        fillStart += timing.position - previousBlockEnd;

    havePreviousBlock = true;
    previousTransportRunning = running;
    // Uses this block's timing, so the next block can compare its start with where this one ends.
    previousBlockEnd = positionAt (numSamples, timing);
    advancedTo = 0;
    blockLength = numSamples;
}

double PhrasePlayer::quantise (double position, const BlockTiming& timing) const noexcept
{
    switch (params.asInt (phraseQuantize))
    {
        // Rounds up to the grid: 5.1 quarters gives ceil(20.4) = 21, which is 5.25; a position
        // already on the grid, such as 5.0, stays where it is.
        case quantizeSixteenth: return std::ceil (position * 4.0) * 0.25;
        case quantizeEighth: return std::ceil (position * 2.0) * 0.5;
        case quantizeBar:
        {
            // With 4 beats per bar, 5.1 gives ceil(1.275) * 4 = 8.0. A host reporting zero or
            // negative beats falls back to the fixed default.
            const double beats = timing.beatsPerBar > 0 ? (double) timing.beatsPerBar : (double) fallbackBeatsPerBar;
            return std::ceil (position / beats) * beats;
        }
        default: return position;
    }
}

void PhrasePlayer::noteOn (int note, float velocity, int offset, const BlockTiming& timing) noexcept
{
    // The negated test also turns a NaN velocity into a note-off.
    if (! (velocity > 0.0f))
    {
        noteOff (note, offset, timing);
        return;
    }

    if (! isZoneNote (note, timing.zoneBase))
        return;

    double position = positionAt (offset, timing);
    if (timing.transportRunning())
        position = quantise (position, timing);

    // The fill reads its pattern from this bank until the next note-on claims another one.
    bankInUse = banks.claimBankForNewFill();
    fillStart = position;
    fillVelocity = velocity;
    // isZoneNote has passed, so active is the key's index inside the zone, from 0 up to numFills -
    // 1.
    active = note - timing.zoneBase;
    lastPlayed = active;
    // A retriggered key restarts its fill from its first hit at the new start.
    nextHit = 0;
}

void PhrasePlayer::noteOff (int note, int, const BlockTiming& timing) noexcept
{
    // Releasing any other key, zone key or not, leaves the playing fill going.
    if (isZoneNote (note, timing.zoneBase) && note - timing.zoneBase == active)
        active = -1;
}

void PhrasePlayer::advance (int offset, const BlockTiming& timing, StrikeTarget& target) noexcept
{
    // Offsets at or before the one already reached were handled by an earlier call in this block.
    if (offset <= advancedTo)
        return;

    advancedTo = offset;
    // advancedTo moves even without a fill, so a fill started later in the block does not replay
    // earlier offsets.
    if (active < 0)
        return;

    const double end = positionAt (offset, timing);
    const float swingTicks = swingTicksFor (params[phraseSwing]);
    const float dynamics = params[phraseDynamics];
    const bool loop = params.isOn (phraseLoop);
    // With fillVelocity 1.0 and neutral 70 % dynamics, a generated velocity of 100 gives 100 *
    // 1.27 = 127, the top MIDI velocity.
    const float keyScale = fillVelocity * (float) maxMidiVelocity / 100.0f;

    const auto& archetype = fillArchetypes[(size_t) active];
    const auto& pattern = banks.pattern (bankInUse, active);
    const double fillLength = archetype.lengthTicks / (double) ticksPerQuarter;
    int numDue = 0;

    // The bound stops a long block with a short looped fill from looping without end; repetitions
    // left over are played in the next call.
    for (int repetition = 0; repetition < maxRepetitionsPerCall; ++repetition)
    {
        while (nextHit < pattern.count && numDue < maxHitsPerCall)
        {
            const auto& hit = pattern.hits[(size_t) nextHit];
            // At 100 % swing swingTicks is 4, so on a 12-tick grid a hit at tick 12 plays at tick
            // 16, while ticks 0 and 24 stay put.
            const float tick = (float) hit.tick + swingOffsetFor (archetype, hit.tick, swingTicks);
            const double position = (double) tick / ticksPerQuarter + fillStart;
            // Hits are in ascending tick order, so the first one at or past the end ends the scan
            // for this call.
            if (position >= end)
                break;

            const int velocity = toMidiVelocity (applyDynamics (hit.velocity, dynamics) * keyScale);
            due[(size_t) numDue++] = { hit.tom, (float) velocity * midiVelocityScale, position };
            ++nextHit;
        }

        // Either the call's end came before the pattern's end, or the due array is full.
        if (nextHit < pattern.count)
            break;

        const double fillEnd = fillStart + fillLength;
        // Every hit has played but the fill's full length has not passed yet, so the next
        // repetition waits.
        if (end < fillEnd)
            break;

        if (loop && archetype.lengthTicks != 0)
        {
            // Restarting at fillEnd rather than at `end` keeps repetitions back to back. The
            // zero-length guard stops a repetition from starting again at the same position
            // forever.
            fillStart = fillEnd;
            nextHit = 0;
        }
        else
        {
            active = -1;
            break;
        }
    }

    // Normally blockLength - 1. An offset beyond the recorded length widens the range to offset -
    // 1.
    const int lastOffset = (blockLength > offset ? blockLength : offset) - 1;
    for (int i = 0; i < numDue; ++i)
    {
        const auto& hit = due[(size_t) i];
        // Strikes are sent in the order they were collected, which is position order within each
        // repetition.
        target.strikeTom (fillTomNote (hit.tom), hit.tom, hit.velocity, offsetOf (hit.position, timing, lastOffset));
    }
}

void PhrasePlayer::publish (EditorLink& link) const noexcept
{
    // Relaxed stores: only these two values are published, with no other data tied to them.
    link.playingFill.store (active, std::memory_order_relaxed);
    link.lastPlayedFill.store (lastPlayed, std::memory_order_relaxed);
}
} // namespace kv
