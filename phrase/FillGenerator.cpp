#include "phrase/FillGenerator.h"

#include "common/BlockTiming.h"
#include "common/Toms.h"
#include "phrase/FillRandom.h"

#include <algorithm>
#include <cstdlib>

namespace kv
{
namespace
{
constexpr int minimumHits = 3;

// A new pattern prefers to start high: weights of walk positions 0 (HIGH), 1 (MID), 2 (LOW).
constexpr double startWeightHigh = 0.52;
constexpr double startWeightMid = 0.34;
constexpr double startWeightLow = 0.14;

// Main-hit velocity centres and their jitter ranges.
constexpr int graceVelocity = 56, graceJitter = 3;
constexpr int repeatVelocity = 78, repeatJitter = 6;
constexpr int ghostVelocity = 68, ghostJitter = 6;
constexpr int beatVelocity = 106, accentJitter = 5;
constexpr int leadHandVelocity = 94;
constexpr int offHandVelocity = 82;
constexpr int finalAccentVelocity = 124;

constexpr int graceLeadTicks = 3;

// A build switches from sixteenths to sixteenth triplets at half a bar.
constexpr int buildSwitchTick = 96;
constexpr int buildEarlyStep = 12;
constexpr int buildLateStep = 8;

// Moving the walk: stepping on always weighs 1; spread favours turning back and skipping a tom.
enum Move : int
{
    stepOn,
    turnBack,
    skipTom
}; // in the order of their weights
constexpr double stepOnWeight = 1.0;
constexpr double turnBackPerSpread = 0.85, turnBackBase = 0.14;
constexpr double skipPerSpread = 0.45, skipBase = 0.05;
constexpr int maxMoveTries = 8;

// After a turn or a skip that lands on the wrong hand, the old tom is sometimes played once more.
constexpr double repeatOldTomChance = 0.45;

constexpr int maxRetryDepth = 4;
constexpr uint32_t retryStride = 43;
constexpr uint32_t retryOffset = 136;

// A fill resolves on the low tom with at most this many hits of its closing run.
constexpr int maxClosingHitsMoved = 3;

constexpr int runLimitFast = 8; // for the sixteenth-triplet grid
constexpr int runLimit = 6;
constexpr int fastStepTicks = 8;

// Two hits per grid step at most (a grace note and the main hit); the longest grid decides.
constexpr int scratchCapacity = []
{
    int steps = 0;
    for (const auto& a : fillArchetypes)
        steps = std::max (steps, a.lengthTicks / a.stepTicks);
    return std::max (2 * steps, minimumHits);
}();

struct HitList
{
    std::array<FillHit, scratchCapacity> hits {};
    int count = 0;

    void add (int tick, int tom, int velocity) noexcept
    {
        if (count < scratchCapacity)
            hits[(size_t) count++] = { (uint16_t) tick, (uint8_t) tom, (uint8_t) velocity };
    }

    FillHit& operator[] (int i) noexcept { return hits[(size_t) i]; }
};

// The walk's positions run from 0, the high tom, to 2, the low tom.
constexpr bool isWalkPosition (int position) noexcept
{
    return position >= 0 && position < numToms;
}
constexpr int tomAt (int position) noexcept
{
    return numToms - 1 - position;
}

// Walks the grid once and leaves the sorted, de-duplicated hits of one attempt in `out`.
// Returns the grid step in force when the walk ended.
int walkFill (uint32_t seed, int archetypeIndex, HitList& out) noexcept
{
    const auto& archetype = fillArchetypes[(size_t) archetypeIndex];
    FillRandom random (seed, archetypeIndex);

    int position = random.pick (startWeightHigh, startWeightMid, startWeightLow);
    int direction = 1; // +1 walks toward the low tom
    int hand = 0;
    int leadHand = 0;
    int runLength = 0; // main hits on the current tom since the last move or rest
    bool repeatOldTom = false;
    int tick = 0;
    int stepTicks = archetype.stepTicks;
    const int stepBudget = archetype.lengthTicks / archetype.stepTicks;

    HitList raw;

    for (int stepIndex = 0; stepIndex < stepBudget && tick < archetype.lengthTicks; ++stepIndex)
    {
        // The first hit and the last step always sound.
        if (raw.count > 0 && stepIndex != stepBudget - 1 && (double) archetype.restChance > random.next())
        {
            tick += stepTicks;
            runLength = 0;
            continue;
        }

        const bool grace = archetype.flam && runLength == 0 && ! repeatOldTom;
        if (grace)
            raw.add (std::max (tick - graceLeadTicks, 0), tomAt (position), graceVelocity + random.jitter (graceJitter));

        int velocity = -1;
        if (repeatOldTom)
            velocity = repeatVelocity + random.jitter (repeatJitter);
        else if (runLength > 0 && (double) archetype.ghostChance > random.next())
            velocity = ghostVelocity + random.jitter (ghostJitter);

        if (velocity < 0)
        {
            if (tick % ticksPerQuarter == 0)
                velocity = beatVelocity + random.jitter (accentJitter);
            else if (hand == leadHand)
                velocity = leadHandVelocity + random.jitter (accentJitter);
            else
                velocity = offHandVelocity + random.jitter (accentJitter);
        }

        raw.add (tick, tomAt (position), velocity);
        tick += stepTicks;
        hand ^= 1;
        ++runLength;
        if (archetype.build)
            stepTicks = tick < buildSwitchTick ? buildEarlyStep : buildLateStep;

        if (repeatOldTom)
        {
            repeatOldTom = false;
            continue;
        }

        if (runLength < archetype.maxRun && (double) archetype.stayChance > random.next())
            continue;

        const int fromPosition = position;
        const int fromDirection = direction;
        const double spread = (double) archetype.spread;
        const double turnBackWeight = turnBackPerSpread * spread + turnBackBase;
        const double skipWeight = skipPerSpread * spread + skipBase;
        bool moved = false;

        for (int attempt = 0; attempt < maxMoveTries && ! moved; ++attempt)
        {
            const int move = random.pick (stepOnWeight, turnBackWeight, skipWeight);
            const int newDirection = move == turnBack ? -direction : direction;
            const int newPosition = move == stepOn ? position + direction
                                                   : (move == turnBack ? position - direction : position + 2 * direction);
            if (isWalkPosition (newPosition))
            {
                position = newPosition;
                direction = newDirection;
                moved = true;
            }
        }

        if (! moved)
        {
            direction = -fromDirection;
            position = isWalkPosition (fromPosition + direction) ? fromPosition + direction : 1;
        }

        leadHand = direction <= 0 ? 1 : 0;
        const bool turned = direction != fromDirection;
        const bool skipped = std::abs (position - fromPosition) >= 2;
        if ((turned || skipped) && hand != leadHand && random.next() < repeatOldTomChance)
        {
            position = fromPosition;
            repeatOldTom = true;
        }
        runLength = 0;
    }

    // Grace notes may land before earlier hits; a stable sort keeps stored order for equal ticks.
    out.count = 0;
    for (int i = 0; i < raw.count; ++i)
        if (raw[i].tick < archetype.lengthTicks)
            out.hits[(size_t) out.count++] = raw[i];

    std::stable_sort (out.hits.begin(), out.hits.begin() + out.count, [] (const FillHit& x, const FillHit& y) { return x.tick < y.tick; });

    int kept = 0;
    for (int i = 0; i < out.count; ++i)
    {
        if (kept > 0 && out[i].tick == out[kept - 1].tick && out[i].tom == out[kept - 1].tom)
            continue;
        out[kept++] = out[i];
    }
    out.count = kept;

    return stepTicks;
}

// A fill resolves on the low tom: the closing run (at most its last three hits) moves there.
void endOnLowTom (HitList& hits) noexcept
{
    const int last = hits.count - 1;
    const auto tom = hits[last].tom;
    if (tom == 0)
        return;

    int first = last;
    while (first > 0 && hits[first - 1].tom == tom && last - first + 1 < maxClosingHitsMoved)
        --first;

    for (int i = first; i <= last; ++i)
        hits[i].tom = 0;
}

// Breaks up overly long runs on one tom by moving their middle to a neighbouring tom.
void limitRuns (HitList& hits, const FillArchetype& archetype) noexcept
{
    const int limit = archetype.stepTicks == fastStepTicks ? runLimitFast : runLimit;
    const int last = hits.count - 1;
    int runStart = 0;

    while (runStart < hits.count)
    {
        const auto tom = hits[runStart].tom;
        int runLength = 1;
        while (runStart + runLength < hits.count && hits[runStart + runLength].tom == tom)
            ++runLength;

        if (runLength <= limit)
        {
            runStart += runLength;
            continue;
        }

        // The run's middle moves; its last hit never does.
        const int numMoved = std::max (runLength - limit, 2);
        const int moveFrom = runStart + (runLength - numMoved) / 2;
        const int moveTo = std::min (moveFrom + numMoved, last);
        const uint8_t neighbour = tom == 1 ? 0 : 1;
        for (int i = moveFrom; i < moveTo; ++i)
            hits[i].tom = neighbour;

        runStart = moveFrom; // always beyond the old start, since a run over the limit has at least 7 hits
    }
}
} // namespace

int generateFill (uint32_t seed, int archetypeIndex, FillPattern& out, int depth) noexcept
{
    out = {};
    if (! isFillIndex (archetypeIndex))
        return 0;

    const auto& archetype = fillArchetypes[(size_t) archetypeIndex];
    depth = std::clamp (depth, 0, maxRetryDepth);

    HitList hits;
    int finalStep = walkFill (seed, archetypeIndex, hits);

    while (hits.count < minimumHits && depth < maxRetryDepth)
    {
        seed ^= (uint32_t) depth * retryStride + retryOffset;
        ++depth;
        finalStep = walkFill (seed, archetypeIndex, hits);
    }

    while (hits.count < minimumHits)
        hits.add (archetype.lengthTicks - finalStep, 0, finalAccentVelocity);

    endOnLowTom (hits);
    limitRuns (hits, archetype);
    hits[hits.count - 1].velocity = (uint8_t) finalAccentVelocity;

    out.count = (uint16_t) std::min (hits.count, maxFillHits);
    std::copy (hits.hits.begin(), hits.hits.begin() + out.count, out.hits.begin());
    return depth;
}
} // namespace kv
