#include "phrase/FillGenerator.h"

#include "common/BlockTiming.h"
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
constexpr int graceVelocity = 56,    graceJitter = 3;
constexpr int repeatVelocity = 78,   repeatJitter = 6;
constexpr int ghostVelocity = 68,    ghostJitter = 6;
constexpr int beatVelocity = 106,    accentJitter = 5;
constexpr int leadHandVelocity = 94;
constexpr int offHandVelocity = 82;
constexpr int finalAccentVelocity = 124;

constexpr int graceLeadTicks = 3;

// A build switches from sixteenths to sixteenth triplets at half a bar.
constexpr int buildSwitchTick = 96;
constexpr int buildEarlyStep = 12;
constexpr int buildLateStep = 8;

// Moving the walk: stepping on always weighs 1; spread favours turning back and skipping a tom.
constexpr double turnBackPerSpread = 0.85, turnBackBase = 0.14;
constexpr double skipPerSpread = 0.45,     skipBase = 0.05;
constexpr int maxMoveTries = 8;

// After a turn or a skip that lands on the wrong hand, the old tom is sometimes played once more.
constexpr double repeatOldTomChance = 0.45;

constexpr int maxRetryDepth = 4;
constexpr uint32_t retryStride = 43;
constexpr uint32_t retryOffset = 136;

constexpr int runLimitFast = 8;     // for the sixteenth-triplet grid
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

constexpr bool isWalkPosition (int p) noexcept { return p >= 0 && p <= 2; }

// Walks the grid once and leaves the sorted, de-duplicated hits of one attempt in `out`.
// Returns the grid step in force when the walk ended.
int walkFill (uint32_t seed, int archetype, HitList& out) noexcept
{
    const auto& a = fillArchetypes[(size_t) archetype];
    FillRandom random (seed, archetype);

    // Walk position p: tom 2 - p, so p = 0 is the high tom. Direction d = +1 moves toward the low tom.
    int p = random.pick (startWeightHigh, startWeightMid, startWeightLow);
    int d = 1;
    int hand = 0;
    int leadHand = 0;
    int run = 0;
    bool repeatOldTom = false;
    int t = 0;
    int step = a.stepTicks;
    const int stepBudget = a.lengthTicks / a.stepTicks;

    HitList raw;

    for (int j = 0; j < stepBudget && t < a.lengthTicks; ++j)
    {
        // The first hit and the last step always sound.
        if (raw.count > 0 && j != stepBudget - 1 && (double) a.restChance > random.next())
        {
            t += step;
            run = 0;
            continue;
        }

        const bool grace = a.flam && run == 0 && ! repeatOldTom;
        if (grace)
            raw.add (std::max (t - graceLeadTicks, 0), 2 - p, graceVelocity + random.jitter (graceJitter));

        int velocity = -1;
        if (repeatOldTom)
            velocity = repeatVelocity + random.jitter (repeatJitter);
        else if (run > 0 && (double) a.ghostChance > random.next())
            velocity = ghostVelocity + random.jitter (ghostJitter);

        if (velocity < 0)
        {
            if (t % ticksPerQuarter == 0)
                velocity = beatVelocity + random.jitter (accentJitter);
            else if (hand == leadHand)
                velocity = leadHandVelocity + random.jitter (accentJitter);
            else
                velocity = offHandVelocity + random.jitter (accentJitter);
        }

        raw.add (t, 2 - p, velocity);
        t += step;
        hand ^= 1;
        ++run;
        if (a.build)
            step = t < buildSwitchTick ? buildEarlyStep : buildLateStep;

        if (repeatOldTom)
        {
            repeatOldTom = false;
            continue;
        }

        if (run < a.maxRun && (double) a.stayChance > random.next())
            continue;

        const int p0 = p;
        const int d0 = d;
        const double spread = (double) a.spread;
        const double turnBack = turnBackPerSpread * spread + turnBackBase;
        const double skip = skipPerSpread * spread + skipBase;
        bool moved = false;

        for (int attempt = 0; attempt < maxMoveTries && ! moved; ++attempt)
        {
            const int choice = random.pick (1.0, turnBack, skip);
            const int nd = choice == 1 ? -d : d;
            const int np = choice == 0 ? p + d : (choice == 1 ? p - d : p + 2 * d);
            if (isWalkPosition (np))
            {
                p = np;
                d = nd;
                moved = true;
            }
        }

        if (! moved)
        {
            d = -d0;
            p = isWalkPosition (p0 + d) ? p0 + d : 1;
        }

        leadHand = d <= 0 ? 1 : 0;
        if ((d != d0 || std::abs (p - p0) >= 2) && hand != leadHand && random.next() < repeatOldTomChance)
        {
            p = p0;
            repeatOldTom = true;
        }
        run = 0;
    }

    // Grace notes may land before earlier hits; a stable sort keeps stored order for equal ticks.
    out.count = 0;
    for (int i = 0; i < raw.count; ++i)
        if (raw[i].tick < a.lengthTicks)
            out.hits[(size_t) out.count++] = raw[i];

    std::stable_sort (out.hits.begin(), out.hits.begin() + out.count,
                      [] (const FillHit& x, const FillHit& y) { return x.tick < y.tick; });

    int kept = 0;
    for (int i = 0; i < out.count; ++i)
    {
        if (kept > 0 && out[i].tick == out[kept - 1].tick && out[i].tom == out[kept - 1].tom)
            continue;
        out[kept++] = out[i];
    }
    out.count = kept;

    return step;
}

// A fill resolves on the low tom: the closing run (at most its last three hits) moves there.
void endOnLowTom (HitList& hits) noexcept
{
    const int last = hits.count - 1;
    const auto tom = hits[last].tom;
    if (tom == 0)
        return;

    int first = last;
    while (first > 0 && hits[first - 1].tom == tom && last - first + 1 < 3)
        --first;

    for (int i = first; i <= last; ++i)
        hits[i].tom = 0;
}

// Breaks up overly long runs on one tom by moving their middle to a neighbouring tom.
void limitRuns (HitList& hits, const FillArchetype& a) noexcept
{
    const int limit = a.stepTicks == fastStepTicks ? runLimitFast : runLimit;
    const int last = hits.count - 1;
    int s = 0;

    while (s < hits.count)
    {
        const auto tom = hits[s].tom;
        int n = 1;
        while (s + n < hits.count && hits[s + n].tom == tom)
            ++n;

        if (n <= limit)
        {
            s += n;
            continue;
        }

        const int m = std::max (n - limit, 2);
        const int start = s + (n - m) / 2;
        const int end = std::min (start + m, last);
        const uint8_t neighbour = tom == 1 ? 0 : 1;
        for (int i = start; i < end; ++i)
            hits[i].tom = neighbour;

        s = start;  // always beyond the old s, since a run over the limit has at least 7 hits
    }
}
} // namespace

int generateFill (uint32_t seed, int archetype, FillPattern& out, int depth) noexcept
{
    out = {};
    if (! isFillIndex (archetype))
        return 0;

    const auto& a = fillArchetypes[(size_t) archetype];
    depth = std::clamp (depth, 0, maxRetryDepth);

    HitList hits;
    int finalStep = walkFill (seed, archetype, hits);

    while (hits.count < minimumHits && depth < maxRetryDepth)
    {
        seed ^= (uint32_t) depth * retryStride + retryOffset;
        ++depth;
        finalStep = walkFill (seed, archetype, hits);
    }

    while (hits.count < minimumHits)
        hits.add (a.lengthTicks - finalStep, 0, finalAccentVelocity);

    endOnLowTom (hits);
    limitRuns (hits, a);
    hits[hits.count - 1].velocity = (uint8_t) finalAccentVelocity;

    out.count = (uint16_t) std::min (hits.count, maxFillHits);
    std::copy (hits.hits.begin(), hits.hits.begin() + out.count, out.hits.begin());
    return depth;
}
} // namespace kv
