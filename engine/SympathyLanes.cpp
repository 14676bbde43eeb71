// The sympathy stage with the three toms side by side, compiled once per instruction set (the file
// includes itself through the SIMD library's target loop); the best one the processor runs is
// chosen on the first call. Built without the library (KESTRAVO_SIMD_LANES off) the stage runs
// tom by tom.

#include "engine/SympathyLanes.h"

#include "common/SplitMix64.h"
#include "common/Toms.h"
#include "engine/SympathyResonator.h"

#include <algorithm>

// clang-format off
#if KESTRAVO_SIMD_LANES
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/SympathyLanes.cpp"
#include <hwy/foreach_target.h> // must come before highway.h
#include <hwy/highway.h>
#include "engine/LaneFlags-inl.h"
#endif
// clang-format on

#if KESTRAVO_SIMD_LANES
HWY_BEFORE_NAMESPACE();
namespace kv::HWY_NAMESPACE
{
 #if HWY_TARGET == HWY_SCALAR
bool ProcessSympathyLanes (SympathyLanes&, const float* const*, float* const*, int)
{
    return false;
}
bool ExcitationPeaks (const SympathyLanes&, const float* const*, int, float*)
{
    return false;
}
 #else
namespace hn = hwy::HWY_NAMESPACE;

// Every step is the tom-by-tom stage's own arithmetic in the same order (the file is compiled
// without contraction into fused multiply-adds), so each lane rings exactly as its tom does alone.
using D = hn::FixedTag<float, SympathyLanes::width>;
using DU64 = hn::Repartition<uint64_t, D>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;

constexpr int chunkSize = 64;

// What each tom receives of the other two, |first other x its weight + second other x its
// weight|, for `n` samples: row i holds sample i of the three toms side by side. Four samples at a
// time are worked out per tom across the samples and then turned into rows.
void excitationRows (const SympathyLanes& s, const float* const* send, int n, float (*rows)[SympathyLanes::width]) noexcept
{
    const D d;
    const DU64 du;
    const auto zero = hn::Zero (d);
    const auto excitation = [&] (int tom, const V (&sends)[numToms]) noexcept
    {
        const auto others = otherToms (tom);
        return hn::Abs (hn::Add (hn::Mul (sends[others[0]], hn::Set (d, s.firstWeight[tom])),
                                 hn::Mul (sends[others[1]], hn::Set (d, s.secondWeight[tom]))));
    };

    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const V sends[numToms] = { hn::LoadU (d, send[0] + i), hn::LoadU (d, send[1] + i), hn::LoadU (d, send[2] + i) };
        const auto e0 = excitation (0, sends), e1 = excitation (1, sends), e2 = excitation (2, sends);
        // (e0 e1 e0 e1) and (e2 0 e2 0) pairs, then one 64-bit pair of each per row.
        const auto low01 = hn::BitCast (du, hn::InterleaveLower (d, e0, e1));
        const auto low2 = hn::BitCast (du, hn::InterleaveLower (d, e2, zero));
        const auto high01 = hn::BitCast (du, hn::InterleaveUpper (d, e0, e1));
        const auto high2 = hn::BitCast (du, hn::InterleaveUpper (d, e2, zero));
        hn::Store (hn::BitCast (d, hn::InterleaveLower (du, low01, low2)), d, rows[i]);
        hn::Store (hn::BitCast (d, hn::InterleaveUpper (du, low01, low2)), d, rows[i + 1]);
        hn::Store (hn::BitCast (d, hn::InterleaveLower (du, high01, high2)), d, rows[i + 2]);
        hn::Store (hn::BitCast (d, hn::InterleaveUpper (du, high01, high2)), d, rows[i + 3]);
    }
    for (; i < n; ++i)
    {
        for (int t = 0; t < numToms; ++t)
        {
            const auto others = otherToms (t);
            rows[i][t] = std::abs (send[others[0]][i] * s.firstWeight[t] + send[others[1]][i] * s.secondWeight[t]);
        }
        rows[i][3] = 0.0f;
    }
}

// Four rows of four (sample i + k holding the toms side by side) as four vectors, one per lane of
// the rows (tom t holding samples i .. i + 3).
HWY_INLINE void transposeRows (const float (*rows)[SympathyLanes::width], V (&columns)[4]) noexcept
{
    const D d;
    const DU64 du;
    const auto r0 = hn::Load (d, rows[0]), r1 = hn::Load (d, rows[1]), r2 = hn::Load (d, rows[2]), r3 = hn::Load (d, rows[3]);
    const auto low01 = hn::BitCast (du, hn::InterleaveLower (d, r0, r1));
    const auto low23 = hn::BitCast (du, hn::InterleaveLower (d, r2, r3));
    const auto high01 = hn::BitCast (du, hn::InterleaveUpper (d, r0, r1));
    const auto high23 = hn::BitCast (du, hn::InterleaveUpper (d, r2, r3));
    columns[0] = hn::BitCast (d, hn::InterleaveLower (du, low01, low23));
    columns[1] = hn::BitCast (d, hn::InterleaveUpper (du, low01, low23));
    columns[2] = hn::BitCast (d, hn::InterleaveLower (du, high01, high23));
    columns[3] = hn::BitCast (d, hn::InterleaveUpper (du, high01, high23));
}

struct OnePoleLanes
{
    V state;

    V lowpass (V x, V coefficient) noexcept
    {
        const auto v = hn::Mul (hn::Sub (x, state), coefficient);
        const auto y = hn::Add (v, state);
        state = hn::Add (y, v);
        return y;
    }
};

// The three band-pass stages of resonators side by side, one per lane.
template <class DR>
struct ResonatorLanes
{
    using VR = hn::Vec<DR>;
    VR s1[SympathyLanes::resonatorStages], s2[SympathyLanes::resonatorStages];
    VR a1, a2, a3;

    // One stage; its new state is kept only in `keep` lanes, the others are cleared.
    HWY_INLINE VR bandPass (int k, VR y, hn::Mask<DR> keep) noexcept
    {
        const DR d;
        const auto two = hn::Set (d, 2.0f);
        const auto h = hn::Sub (y, s2[k]);
        const auto band = hn::Add (hn::Mul (a1, s1[k]), hn::Mul (a2, h));
        const auto low = hn::Add (hn::Add (s2[k], hn::Mul (a2, s1[k])), hn::Mul (a3, h));
        s1[k] = hn::IfThenElseZero (keep, hn::Sub (hn::Mul (two, band), s1[k]));
        s2[k] = hn::IfThenElseZero (keep, hn::Sub (hn::Mul (two, low), s2[k]));
        return band;
    }

    HWY_INLINE VR process (VR input, hn::Mask<DR> keep) noexcept
    {
        const auto first = bandPass (0, input, keep);
        const auto second = bandPass (1, first, keep);
        return bandPass (2, hn::Mul (hn::Set (DR(), SympathyResonator::damping), second), keep);
    }
};

  #if HWY_MAX_BYTES >= 32
// Both resonators of every tom side by side in eight lanes: the fundamental's in the lower four,
// the detuned partial's in the upper four.
struct Resonators
{
    using D8 = hn::FixedTag<float, 2 * SympathyLanes::width>;
    ResonatorLanes<D8> both;

    static hn::Vec<D8> pair (const float* fundamental, const float* detuned) noexcept
    {
        return hn::Combine (D8(), hn::Load (D(), detuned), hn::Load (D(), fundamental));
    }

    explicit Resonators (const SympathyLanes& s) noexcept
    {
        for (int k = 0; k < SympathyLanes::resonatorStages; ++k)
        {
            both.s1[k] = pair (s.fundamental[k][0], s.detuned[k][0]);
            both.s2[k] = pair (s.fundamental[k][1], s.detuned[k][1]);
        }
        both.a1 = pair (s.fundamentalCoefficients[0], s.detunedCoefficients[0]);
        both.a2 = pair (s.fundamentalCoefficients[1], s.detunedCoefficients[1]);
        both.a3 = pair (s.fundamentalCoefficients[2], s.detunedCoefficients[2]);
    }

    // `keep`: 1 in the lanes of toms whose resonators carry on, 0 where they are cleared.
    HWY_INLINE void process (V drive, V keep, V& ringing, V& partial) noexcept
    {
        const D8 d8;
        const auto band = both.process (hn::Combine (d8, drive, drive), hn::Gt (hn::Combine (d8, keep, keep), hn::Zero (d8)));
        ringing = hn::LowerHalf (D(), band);
        partial = hn::UpperHalf (D(), band);
    }

    void store (SympathyLanes& s) const noexcept
    {
        for (int k = 0; k < SympathyLanes::resonatorStages; ++k)
        {
            hn::Store (hn::LowerHalf (D(), both.s1[k]), D(), s.fundamental[k][0]);
            hn::Store (hn::UpperHalf (D(), both.s1[k]), D(), s.detuned[k][0]);
            hn::Store (hn::LowerHalf (D(), both.s2[k]), D(), s.fundamental[k][1]);
            hn::Store (hn::UpperHalf (D(), both.s2[k]), D(), s.detuned[k][1]);
        }
    }
};
  #else
// The fundamental's resonators, then the detuned partial's, four lanes each.
struct Resonators
{
    ResonatorLanes<D> fundamental, detuned;

    static void loadBank (ResonatorLanes<D>& r, const SympathyLanes::Lanes (&states)[SympathyLanes::resonatorStages][2],
                          const SympathyLanes::Lanes (&coefficients)[3]) noexcept
    {
        for (int k = 0; k < SympathyLanes::resonatorStages; ++k)
        {
            r.s1[k] = hn::Load (D(), states[k][0]);
            r.s2[k] = hn::Load (D(), states[k][1]);
        }
        r.a1 = hn::Load (D(), coefficients[0]);
        r.a2 = hn::Load (D(), coefficients[1]);
        r.a3 = hn::Load (D(), coefficients[2]);
    }

    static void storeBank (const ResonatorLanes<D>& r, SympathyLanes::Lanes (&states)[SympathyLanes::resonatorStages][2]) noexcept
    {
        for (int k = 0; k < SympathyLanes::resonatorStages; ++k)
        {
            hn::Store (r.s1[k], D(), states[k][0]);
            hn::Store (r.s2[k], D(), states[k][1]);
        }
    }

    explicit Resonators (const SympathyLanes& s) noexcept
    {
        loadBank (fundamental, s.fundamental, s.fundamentalCoefficients);
        loadBank (detuned, s.detuned, s.detunedCoefficients);
    }

    HWY_INLINE void process (V drive, V keep, V& ringing, V& partial) noexcept
    {
        const auto keepMask = hn::Gt (keep, hn::Zero (D()));
        ringing = fundamental.process (drive, keepMask);
        partial = detuned.process (drive, keepMask);
    }

    void store (SympathyLanes& s) const noexcept
    {
        storeBank (fundamental, s.fundamental);
        storeBank (detuned, s.detuned);
    }
};
  #endif

// The meters' peaks: the same excitation as the stage hears, across as many samples as fit a vector.
bool ExcitationPeaks (const SympathyLanes& s, const float* const* send, int numSamples, float* peaks)
{
    const hn::ScalableTag<float> d;
    const size_t width = hn::Lanes (d);
    for (int t = 0; t < numToms; ++t)
    {
        const auto others = otherToms (t);
        const float* first = send[others[0]];
        const float* second = send[others[1]];
        const float firstWeight = s.firstWeight[t], secondWeight = s.secondWeight[t];
        const auto w1 = hn::Set (d, firstWeight), w2 = hn::Set (d, secondWeight);
        auto peak = hn::Zero (d);
        size_t i = 0;
        for (; i + width <= (size_t) numSamples; i += width)
            peak = hn::Max (hn::Abs (hn::Add (hn::Mul (hn::LoadU (d, first + i), w1), hn::Mul (hn::LoadU (d, second + i), w2))), peak);
        float result = hn::GetLane (hn::MaxOfLanes (d, peak));
        for (; i < (size_t) numSamples; ++i)
            result = std::max (result, std::abs (first[i] * firstWeight + second[i] * secondWeight));
        peaks[t] = result;
    }
    return true;
}

bool ProcessSympathyLanes (SympathyLanes& s, const float* const* send, float* const* tomScratch, int numSamples)
{
    const D d;
    const auto zero = hn::Zero (d);
    const auto one = hn::Set (d, 1.0f);
    const auto attack = hn::Set (d, s.attack);
    const auto release = hn::Set (d, s.release);
    const auto threshold = hn::Set (d, s.threshold);
    const auto gateFloor = hn::Set (d, s.gateFloor);
    const auto noiseCoefficient = hn::Set (d, s.noiseCoefficient);
    const auto fundamentalShare = hn::Set (d, s.fundamentalShare);
    const auto detunedShare = hn::Set (d, s.detunedShare);
    const auto outputScale = hn::Set (d, s.outputScale);
    const auto amount = hn::Set (d, s.amount);

    auto follower = hn::Load (d, s.follower);
    auto gate = hn::Load (d, s.gate);
    auto active = loadLaneFlags (d, s.active);
    auto idle = loadLaneFlags (d, s.idle);
    OnePoleLanes noiseFilter[2] = { { hn::Load (d, s.noiseFilter[0]) }, { hn::Load (d, s.noiseFilter[1]) } };
    Resonators resonators (s);

    // Per chunk, one row per sample with the toms side by side. The gates never depend on the
    // noise or the filters, so they run first; then each tom's noise; then the filters.
    alignas (16) float levels[chunkSize][SympathyLanes::width];
    alignas (16) float followers[chunkSize][SympathyLanes::width];
    alignas (16) float gates[chunkSize][SympathyLanes::width];
    alignas (16) float soundingFlags[chunkSize][SympathyLanes::width];
    alignas (16) float noise[chunkSize][SympathyLanes::width] {};
    alignas (16) float outputs[chunkSize][SympathyLanes::width];
    uint8_t produced[chunkSize];
    uint8_t opened[chunkSize];

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int n = std::min (chunkSize, numSamples - start);
        const float* chunkSend[3] = { send[0] + start, send[1] + start, send[2] + start };
        excitationRows (s, chunkSend, n, levels);

        for (int i = 0; i < n; ++i)
        {
            const auto level = hn::Load (d, levels[i]);
            follower = hn::IfThenElse (hn::Gt (level, follower), hn::Add (follower, hn::Mul (hn::Sub (level, follower), attack)),
                                       hn::Mul (follower, release));

            // Open: the gate rises. Closed: it falls, and once below the floor the tom goes idle
            // with its filters cleared; an idle tom adds nothing.
            const auto open = hn::And (hn::Ge (follower, threshold), hn::Gt (follower, zero));
            const auto closing = hn::AndNot (idle, hn::Not (open));
            const auto fallen = hn::Mul (gate, release);
            const auto dying = hn::And (closing, hn::Lt (fallen, gateFloor));
            gate = hn::IfThenElse (open, hn::Add (gate, hn::Mul (hn::Sub (one, gate), attack)),
                                   hn::IfThenElse (closing, hn::IfThenZeroElse (dying, fallen), gate));
            const auto sounding = hn::Or (open, hn::AndNot (dying, closing));
            hn::StoreMaskBits (d, sounding, &produced[i]);
            hn::StoreMaskBits (d, hn::AndNot (active, open), &opened[i]);
            active = open;
            idle = hn::AndNot (open, hn::Or (idle, dying));

            hn::Store (follower, d, followers[i]);
            hn::Store (gate, d, gates[i]);
            storeLaneFlags (d, sounding, soundingFlags[i]);
        }

        // Every new opening plays the same noise from its start.
        for (int t = 0; t < 3; ++t)
        {
            uint64_t state = s.noise[t];
            for (int i = 0; i < n; ++i)
            {
                if ((opened[i] >> t) & 1)
                    state = s.noiseSeed[t];
                if ((produced[i] >> t) & 1)
                {
                    state += splitmix::golden;
                    noise[i][t] = 2.0f * splitmix::unitFromTopBits (splitmix::finalise (state)) - 1.0f;
                }
                else
                {
                    noise[i][t] = 0.0f;
                }
            }
            s.noise[t] = state;
        }

        for (int i = 0; i < n; ++i)
        {
            const auto soundingFlag = hn::Load (d, soundingFlags[i]);
            const auto sounding = hn::Gt (soundingFlag, zero);
            auto drive = hn::Mul (hn::Mul (hn::Load (d, noise[i]), hn::Load (d, followers[i])), hn::Load (d, gates[i]));
            drive = noiseFilter[0].lowpass (drive, noiseCoefficient);
            drive = noiseFilter[1].lowpass (drive, noiseCoefficient);
            noiseFilter[0].state = hn::IfThenElseZero (sounding, noiseFilter[0].state);
            noiseFilter[1].state = hn::IfThenElseZero (sounding, noiseFilter[1].state);

            V ringing, partial;
            resonators.process (drive, soundingFlag, ringing, partial);
            const auto out = hn::Mul (hn::Mul (hn::Add (hn::Mul (fundamentalShare, ringing), hn::Mul (detunedShare, partial)), outputScale),
                                      amount);
            hn::Store (out, d, outputs[i]);
        }

        // Four samples at a time, turned from rows (the toms side by side) into each tom's samples.
        int i = 0;
        for (; i + 4 <= n; i += 4)
        {
            V toms[4], flags[4];
            transposeRows (outputs + i, toms);
            transposeRows (soundingFlags + i, flags);
            for (int t = 0; t < numToms; ++t)
            {
                const auto sounding = hn::Gt (flags[t], zero);
                const auto add = [&] (float* channel, float pan) noexcept
                {
                    const auto was = hn::LoadU (d, channel);
                    hn::StoreU (hn::IfThenElse (sounding, hn::Add (was, hn::Mul (toms[t], hn::Set (d, pan))), was), d, channel);
                };
                add (tomScratch[2 * t] + start + i, s.panLeft[t]);
                add (tomScratch[2 * t + 1] + start + i, s.panRight[t]);
            }
        }
        for (int t = 0; t < 3; ++t)
        {
            float* left = tomScratch[2 * t] + start;
            float* right = tomScratch[2 * t + 1] + start;
            const float panLeft = s.panLeft[t], panRight = s.panRight[t];
            for (int k = i; k < n; ++k)
                if ((produced[k] >> t) & 1)
                {
                    left[k] += outputs[k][t] * panLeft;
                    right[k] += outputs[k][t] * panRight;
                }
        }
    }

    hn::Store (follower, d, s.follower);
    hn::Store (gate, d, s.gate);
    storeLaneFlags (d, active, s.active);
    storeLaneFlags (d, idle, s.idle);
    hn::Store (noiseFilter[0].state, d, s.noiseFilter[0]);
    hn::Store (noiseFilter[1].state, d, s.noiseFilter[1]);
    resonators.store (s);
    return true;
}
 #endif
} // namespace kv::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif // KESTRAVO_SIMD_LANES

#if ! KESTRAVO_SIMD_LANES || HWY_ONCE
namespace kv
{
 #if KESTRAVO_SIMD_LANES
HWY_EXPORT (ProcessSympathyLanes);
HWY_EXPORT (ExcitationPeaks);

bool processSympathyLanes (SympathyLanes& lanes, const float* const* send, float* const* tomScratch, int numSamples) noexcept
{
    return HWY_DYNAMIC_DISPATCH (ProcessSympathyLanes) (lanes, send, tomScratch, numSamples);
}

bool sympathyExcitationPeaks (const SympathyLanes& lanes, const float* const* send, int numSamples, float (&peaks)[3]) noexcept
{
    return HWY_DYNAMIC_DISPATCH (ExcitationPeaks) (lanes, send, numSamples, peaks);
}
 #else
bool processSympathyLanes (SympathyLanes&, const float* const*, float* const*, int) noexcept
{
    return false;
}

bool sympathyExcitationPeaks (const SympathyLanes&, const float* const*, int, float (&)[3]) noexcept
{
    return false;
}
 #endif
} // namespace kv
#endif
