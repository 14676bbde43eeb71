// The lane renderer is compiled once per instruction set (the file includes itself through the
// SIMD library's target loop) and the best one the processor runs is chosen on the first call.
// Built without the library (KESTRAVO_SIMD_LANES off), the pool renders every voice scalar.

#include "engine/VoiceLanes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

// clang-format off
#if KESTRAVO_SIMD_LANES
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/VoiceLanes.cpp"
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
// One lane is one voice at a time: the pool renders with the scalar voice instead.
void RenderLanes (VoiceLaneBank&, int, int) {}
int LaneWidth()
{
    return 1;
}
int HalfLaneWidth()
{
    return 0;
}
 #else
namespace hn = hwy::HWY_NAMESPACE;

constexpr float envelopeEndLevel = 0.000001f;

// Whether a lane's voice still reads its sample (as it stood before the chunk).
HWY_INLINE bool readsSample (const VoiceLaneBank& b, size_t lane) noexcept
{
    return b.sampleFinished[lane] == 0.0f && b.active[lane] != 0.0f;
}

// A lane's sample channels, left and right (a mono sample's one channel is both).
HWY_INLINE std::pair<const float*, const float*> sampleChannels (const VoiceLaneBank& b, size_t lane) noexcept
{
    return { b.sampleLeft[lane], b.sampleRight[lane] != nullptr ? b.sampleRight[lane] : b.sampleLeft[lane] };
}

// Adds each lane's chunk into its channels, lanes in order: every channel sample receives its
// voices in the order the scalar path adds them.
void mixChunk (VoiceLaneBank& b, size_t base, size_t width, int start) noexcept
{
    const auto& c = b.chunk;
    for (size_t j = 0; j < width; ++j)
    {
        const size_t lane = base + j;
        const int count = (int) c.rendered[j];
        if (count == 0 || (int) lane >= b.numLanes)
            continue;

        b.age[lane] += count;
        float* send = b.send[lane];
        float* left = b.left[lane] + start;
        float* right = b.right[lane];
        if (send != nullptr)
            for (int i = 0; i < count; ++i)
                send[start + i] += c.send[(size_t) i * width + j];
        if (right != nullptr)
        {
            right += start;
            for (int i = 0; i < count; ++i)
            {
                left[i] += c.left[(size_t) i * width + j];
                right[i] += c.right[(size_t) i * width + j];
            }
        }
        else
        {
            for (int i = 0; i < count; ++i)
                left[i] += c.left[(size_t) i * width + j] + c.right[(size_t) i * width + j];
        }
    }
}

// The renderer for groups of up to `maxLanes` lanes (fewer where the instruction set's vectors
// hold fewer floats). Every step is the scalar voice's own arithmetic in the same order, so
// each lane plays the samples its voice would play alone, to the rounding of fused
// multiply-adds where the instruction set has them.
template <size_t maxLanes>
struct Kernels
{
    using DF = hn::CappedTag<float, maxLanes>;
    using DH = hn::Half<DF>;
    using DD = hn::Repartition<double, DF>;
    using DU64 = hn::Repartition<uint64_t, DF>;
    using DU32 = hn::Repartition<uint32_t, DF>;
    using DI32 = hn::Repartition<int32_t, DF>;
    using VF = hn::Vec<DF>;
    using VD = hn::Vec<DD>;
    using VU64 = hn::Vec<DU64>;
    using MF = hn::Mask<DF>;

    static size_t groupWidth() noexcept { return hn::Lanes (DF()); }

    static HWY_INLINE MF loadFlag (const float* p) noexcept { return loadLaneFlags (DF(), p); }

    static HWY_INLINE void storeFlag (MF m, float* p) noexcept { storeLaneFlags (DF(), m, p); }

    // Two double vectors hold the lanes of one float vector: low lanes first.
    struct DoubleLanes
    {
        VD low, high;

        static DoubleLanes load (const double* p) noexcept
        {
            const DD dd;
            return { hn::Load (dd, p), hn::Load (dd, p + hn::Lanes (dd)) };
        }
        void store (double* p) const noexcept
        {
            const DD dd;
            hn::Store (low, dd, p);
            hn::Store (high, dd, p + hn::Lanes (dd));
        }
        static DoubleLanes promote (VF v) noexcept
        {
            const DD dd;
            const DH dh;
            return { hn::PromoteTo (dd, hn::LowerHalf (dh, v)), hn::PromoteTo (dd, hn::UpperHalf (dh, v)) };
        }
        // The float lanes whose double lanes are in `low` and `high`.
        static MF lanesOf (hn::Mask<DD> low, hn::Mask<DD> high) noexcept
        {
            const DD dd;
            const auto one = hn::Set (dd, 1.0);
            return hn::Gt (DoubleLanes { hn::IfThenElseZero (low, one), hn::IfThenElseZero (high, one) }.demote(), hn::Zero (DF()));
        }

        VF demote() const noexcept
        {
            const DF df;
            const DH dh;
            return hn::Combine (df, hn::DemoteTo (dh, high), hn::DemoteTo (dh, low));
        }
    };

    struct EnvelopeLanes
    {
        VF level, increment, multiplier;
        MF attacking, done;
        VF heldLevel; // during a steady stretch, the level of lanes already done

        explicit EnvelopeLanes (const VoiceLaneBank::Envelope& e, size_t base) noexcept
            : level (hn::Load (DF(), e.level + base)),
              increment (hn::Load (DF(), e.increment + base)),
              multiplier (hn::Load (DF(), e.multiplier + base)),
              attacking (loadFlag (e.attacking + base)),
              done (loadFlag (e.done + base)),
              heldLevel (level)
        {
        }

        void store (VoiceLaneBank::Envelope& e, size_t base) const noexcept
        {
            const DF df;
            hn::Store (level, df, e.level + base);
            storeFlag (attacking, e.attacking + base);
            storeFlag (done, e.done + base);
        }

        // Whether no lane attacks and every lane not done stays above the end level for the next n
        // samples (n up to a chunk): then each sounding lane's gain is its level, multiplied by its
        // decay from one sample to the next, and nothing else changes. The margin covers the
        // rounding of the powers against the running products.
        bool decaysThrough (int n) const noexcept
        {
            const DF df;
            if (! hn::AllFalse (df, hn::AndNot (done, attacking)) || n > VoiceLaneBank::maxChunk)
                return false;
            static_assert (VoiceLaneBank::maxChunk == 64);
            auto power = multiplier;
            for (int k = 0; k < 6; ++k)
                power = hn::Mul (power, power);
            const auto lowest = hn::Mul (level, hn::Min (power, hn::Set (df, 1.0f)));
            return hn::AllTrue (df, hn::Or (done, hn::Ge (lowest, hn::Set (df, envelopeEndLevel * 1.001f))));
        }

        // The steady stretch: lanes already done keep their level and give 0.
        void beginSteady() noexcept
        {
            heldLevel = level;
            level = hn::IfThenZeroElse (done, level);
        }
        VF next (std::true_type) noexcept
        {
            const auto out = level;
            level = hn::Mul (level, multiplier);
            return out;
        }
        void endSteady() noexcept { level = hn::IfThenElse (done, heldLevel, level); }

        // The gain for this sample (0 in lanes already done); `done` then tells which lanes ended.
        VF next (std::false_type = {}) noexcept
        {
            const DF df;
            const auto one = hn::Set (df, 1.0f);
            const auto raised = hn::Add (level, increment);
            const auto full = hn::Ge (raised, one);
            const auto attackOut = hn::IfThenElse (full, one, raised);
            const auto decayed = hn::Mul (level, multiplier);
            const auto ends = hn::Lt (decayed, hn::Set (df, envelopeEndLevel));

            const auto out = hn::IfThenZeroElse (done, hn::IfThenElse (attacking, attackOut, level));
            const auto newLevel = hn::IfThenElse (attacking, attackOut, hn::IfThenZeroElse (ends, decayed));
            level = hn::IfThenElse (done, level, newLevel);
            const auto endsNow = hn::AndNot (attacking, ends);
            attacking = hn::AndNot (hn::AndNot (done, full), attacking);
            done = hn::Or (done, endsNow);
            return out;
        }
    };

    struct FilterLanes
    {
        VF coefficient, state;

        FilterLanes (const VoiceLaneBank::Filter& f, size_t base) noexcept
            : coefficient (hn::Load (DF(), f.coefficient + base)), state (hn::Load (DF(), f.state + base))
        {
        }
        void store (VoiceLaneBank::Filter& f, size_t base) const noexcept { hn::Store (state, DF(), f.state + base); }

        // The lowpass output; the highpass is the input less it.
        VF lowpass (VF x) noexcept
        {
            const auto v = hn::Mul (hn::Sub (x, state), coefficient);
            const auto y = hn::Add (v, state);
            state = hn::Add (y, v);
            return y;
        }
        VF highpass (VF x) noexcept { return hn::Sub (x, lowpass (x)); }
    };

    // Low 64 bits of a x c for a constant c: one instruction with AVX-512, else from 32-bit products.
    static HWY_INLINE VU64 multiplyLow (VU64 a, uint64_t c) noexcept
    {
        const DU64 d64;
  #if HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX3
        return hn::Mul (a, hn::Set (d64, c));
  #endif
        const DU32 d32;
        const auto cLow = hn::BitCast (d32, hn::Set (d64, c));
        const auto cHigh = hn::BitCast (d32, hn::Set (d64, c >> 32));
        const auto lowLow = hn::MulEven (hn::BitCast (d32, a), cLow);
        const auto cross = hn::Add (hn::MulEven (hn::BitCast (d32, hn::ShiftRight<32> (a)), cLow),
                                    hn::MulEven (hn::BitCast (d32, a), cHigh));
        return hn::Add (lowLow, hn::ShiftLeft<32> (cross));
    }

    // The noise layers' source: the next SplitMix64 output's top 24 bits as 2u - 1.
    struct NoiseLanes
    {
        VU64 low, high;

        explicit NoiseLanes (const uint64_t* p) noexcept
        {
            const DU64 d;
            low = hn::Load (d, p);
            high = hn::Load (d, p + hn::Lanes (d));
        }
        void store (uint64_t* p) const noexcept
        {
            const DU64 d;
            hn::Store (low, d, p);
            hn::Store (high, d, p + hn::Lanes (d));
        }

        static VU64 topBits (VU64& state) noexcept
        {
            const DU64 d;
            state = hn::Add (state, hn::Set (d, 0x9E3779B97F4A7C15ull));
            auto z = multiplyLow (hn::Xor (state, hn::ShiftRight<30> (state)), 0xBF58476D1CE4E5B9ull);
            z = multiplyLow (hn::Xor (z, hn::ShiftRight<27> (z)), 0x94D049BB133111EBull);
            return hn::ShiftRight<40> (z);
        }

        VF next() noexcept
        {
            const DF df;
            const DU32 d32;
            const DI32 di;
            const auto lo = topBits (low);
            const auto hi = topBits (high);
            const auto bits = hn::ConcatEven (d32, hn::BitCast (d32, hi), hn::BitCast (d32, lo));
            const auto u = hn::Mul (hn::ConvertTo (df, hn::BitCast (di, bits)), hn::Set (df, 0x1.0p-24f));
            return hn::Sub (hn::Mul (hn::Set (df, 2.0f), u), hn::Set (df, 1.0f));
        }
    };

    // The body oscillator's waveform, as the scalar bodyWave.
    static HWY_INLINE VF bodyWave (VF phase, VF shape) noexcept
    {
        const DF df;
        const auto t = hn::Max (hn::Min (phase, hn::Sub (hn::Set (df, 0.5f), phase)), hn::Sub (phase, hn::Set (df, 1.0f)));
        const auto t2 = hn::Mul (t, t);
        auto p = hn::Add (hn::Set (df, 42.05869394f), hn::Mul (t2, hn::Set (df, -15.09464258f)));
        p = hn::Add (hn::Set (df, -76.70585975f), hn::Mul (t2, p));
        p = hn::Add (hn::Set (df, 81.60524928f), hn::Mul (t2, p));
        p = hn::Add (hn::Set (df, -41.34170224f), hn::Mul (t2, p));
        p = hn::Add (hn::Set (df, 6.283185307f), hn::Mul (t2, p));
        const auto sine = hn::Mul (t, p);
        const auto triangle = hn::Mul (hn::Set (df, 4.0f), t);
        return hn::Add (hn::Mul (hn::Sub (hn::Set (df, 1.0f), shape), sine), hn::Mul (shape, triangle));
    }

    static HWY_INLINE VF wrapPhase (VF phase) noexcept
    {
        const DF df;
        return hn::IfThenElse (hn::Ge (phase, hn::Set (df, 1.0f)), hn::Sub (phase, hn::Trunc (phase)), phase);
    }

    // The oscillators' phase step, frequency / rate: the float nearest to frequency x the double
    // reciprocal of the rate. With fused multiply-adds the reciprocal splits into two floats, and one
    // product and one fused multiply-add give the float nearest to it (the split leaves out about
    // 2^-48 of it); without them the product runs in doubles.
    struct PhaseStepper
    {
  #if HWY_NATIVE_FMA
        VF high, low;

        explicit PhaseStepper (const DoubleLanes& reciprocal) noexcept : high (reciprocal.demote())
        {
            const auto h = DoubleLanes::promote (high);
            low = DoubleLanes { hn::Sub (reciprocal.low, h.low), hn::Sub (reciprocal.high, h.high) }.demote();
        }

        HWY_INLINE VF operator() (VF frequency) const noexcept { return hn::MulAdd (frequency, high, hn::Mul (frequency, low)); }
  #else
        DoubleLanes reciprocal;

        explicit PhaseStepper (const DoubleLanes& r) noexcept : reciprocal (r) {}

        HWY_INLINE VF operator() (VF frequency) const noexcept
        {
            const auto f = DoubleLanes::promote (frequency);
            return DoubleLanes { hn::Mul (f.low, reciprocal.low), hn::Mul (f.high, reciprocal.high) }.demote();
        }
  #endif
    };

    // Where the lanes read their sample: the four frames around each read position, for both
    // channels. Lanes that play the same sample (the usual case) read it with vector gathers, near
    // its ends too (where missing neighbours are silence); lanes of different samples, one lane at a
    // time.
    struct SampleReader
    {
        using DI = hn::RebindToSigned<DF>;
        using DIH = hn::Rebind<int32_t, DD>;
        using VI = hn::Vec<DI>;

        const float* sharedLeft = nullptr;
        const float* sharedRight = nullptr;
        const float* sharedStereo = nullptr; // both channels frame by frame (the same sample's), or null
        int32_t sharedFrames = 0;
        bool shared = true;
        bool forwardOnly = true; // no lane reads its sample backwards: slides spare those selects

        using DI64 = hn::Repartition<int64_t, DF>;
        using DU64 = hn::Repartition<uint64_t, DF>;

        // Byte offsets of frames i - 1 and i + 1 for the lanes of one 64-bit vector.
        struct Pairs
        {
            hn::Vec<DI64> before, after;

            explicit Pairs (hn::Vec<DI64> first) noexcept
                : before (hn::ShiftLeft<2> (first)), after (hn::ShiftLeft<2> (hn::Add (first, hn::Set (DI64(), 2))))
            {
            }

            // This half's pairs with the other half's: frames i - 1, i, i + 1, i + 2 of every lane.
            void read (const Pairs& high, const float* frames, VF (&out)[4]) const noexcept
            {
                const DF df;
                const DU64 du;
                const auto* pairs = reinterpret_cast<const uint64_t*> (frames);
                const auto lowBefore = hn::BitCast (df, hn::GatherOffset (du, pairs, before));
                const auto highBefore = hn::BitCast (df, hn::GatherOffset (du, pairs, high.before));
                const auto lowAfter = hn::BitCast (df, hn::GatherOffset (du, pairs, after));
                const auto highAfter = hn::BitCast (df, hn::GatherOffset (du, pairs, high.after));
                out[0] = hn::ConcatEven (df, highBefore, lowBefore);
                out[1] = hn::ConcatOdd (df, highBefore, lowBefore);
                out[2] = hn::ConcatEven (df, highAfter, lowAfter);
                out[3] = hn::ConcatOdd (df, highAfter, lowAfter);
            }
        };

        // `reading`: the lanes that read their sample in this chunk.
        SampleReader (const VoiceLaneBank& b, size_t base, MF reading) noexcept
        {
            const DF df;
            const intptr_t first = hn::FindFirstTrue (df, reading);
            if (first < 0)
                return;
            const size_t lane = base + (size_t) first;
            const auto [left, right] = sampleChannels (b, lane);
            sharedLeft = left;
            sharedRight = right;
            sharedStereo = b.sampleStereo[lane];
            sharedFrames = b.sampleFrames[lane];

            // Channel addresses compare as 64-bit lanes, one half of the group at a time.
            static_assert (sizeof (const float*) == sizeof (uint64_t), "sample addresses are compared as 64-bit lanes");
            const DD dd;
            const DU64 du;
            const auto readingFlags = DoubleLanes::promote (hn::IfThenElseZero (reading, hn::Set (df, 1.0f)));
            const auto increments = DoubleLanes::load (b.sampleIncrement + base);
            const auto halfShares = [&] (VD readingFlag, VD increment, size_t offset) noexcept
            {
                const auto readingHere = hn::Gt (readingFlag, hn::Zero (dd));
                const auto address = [&] (const float* const* p) noexcept
                { return hn::LoadU (du, reinterpret_cast<const uint64_t*> (p + base + offset)); };
                const auto left = address (b.sampleLeft);
                const auto right = address (b.sampleRight);
                const auto rightOrLeft = hn::IfThenElse (hn::Eq (right, hn::Zero (du)), left, right);
                const auto same = hn::And (hn::Eq (left, hn::Set (du, reinterpret_cast<uint64_t> (sharedLeft))),
                                           hn::Eq (rightOrLeft, hn::Set (du, reinterpret_cast<uint64_t> (sharedRight))));
                shared = shared && hn::AllTrue (dd, hn::Or (hn::Not (readingHere), hn::RebindMask (dd, same)));
                forwardOnly = forwardOnly && hn::AllTrue (dd, hn::Or (hn::Not (readingHere), hn::Ge (increment, hn::Zero (dd))));
            };
            halfShares (readingFlags.low, increments.low, 0);
            halfShares (readingFlags.high, increments.high, hn::Lanes (dd));

            const DI di;
            const auto frames = hn::LoadU (di, b.sampleFrames + base);
            shared = shared
                     && hn::AllTrue (di, hn::Or (hn::Not (hn::RebindMask (di, reading)), hn::Eq (frames, hn::Set (di, sharedFrames))));
        }

        // Splits positions into frame indices (truncation is the floor: positions are never negative
        // while playing) and the fractions between frames.
        static VI indexOf (const DoubleLanes& position, VF& fraction) noexcept
        {
            const DD dd;
            const DIH dih;
            const DH dh;
            const DI di;
            const auto low = hn::DemoteTo (dih, position.low);
            const auto high = hn::DemoteTo (dih, position.high);
            fraction = hn::Combine (DF(), hn::DemoteTo (dh, hn::Sub (position.high, hn::PromoteTo (dd, high))),
                                    hn::DemoteTo (dh, hn::Sub (position.low, hn::PromoteTo (dd, low))));
            return hn::Combine (di, hn::BitCast (hn::Half<DI>(), high), hn::BitCast (hn::Half<DI>(), low));
        }

        // Every sounding lane well inside the shared sample.
        void readInside (VI index, MF sounding, VF (&left)[4], VF (&right)[4]) const noexcept
        {
            const DI di;
            readFrom (hn::IfThenElse (hn::RebindMask (di, sounding), hn::Sub (index, hn::Set (di, 1)), hn::Zero (di)), left, right);
        }

        // The four frames from `first` on, of every lane (all inside the shared sample).
        void readFrom (VI first, VF (&left)[4], VF (&right)[4]) const noexcept
        {
            const Pairs lowLanes (hn::PromoteTo (DI64(), hn::LowerHalf (hn::Half<DI>(), first)));
            const Pairs highLanes (hn::PromoteTo (DI64(), hn::UpperHalf (hn::Half<DI>(), first)));
            lowLanes.read (highLanes, sharedLeft, left);
            lowLanes.read (highLanes, sharedRight, right);
        }

        // Sounding lanes anywhere in the shared sample: each reads the four frames inside it that
        // are nearest to its own and moves them to where they belong, silence filling the rest.
        void readNearEnds (VI index, MF sounding, VF (&left)[4], VF (&right)[4]) const noexcept
        {
            const DF df;
            const DI di;
            const auto wanted = hn::Sub (index, hn::Set (di, 1));
            const auto first = hn::IfThenElseZero (hn::RebindMask (di, sounding),
                                                   hn::Min (hn::Max (wanted, hn::Zero (di)), hn::Set (di, sharedFrames - 4)));
            readFrom (first, left, right);

            // How far each lane's frames sit from those it read: -1 at the start, 1 or 2 at the end.
            const auto shift = hn::Sub (wanted, first);
            const auto back = hn::RebindMask (df, hn::Eq (shift, hn::Set (di, -1)));
            const auto on1 = hn::RebindMask (df, hn::Eq (shift, hn::Set (di, 1)));
            const auto on2 = hn::RebindMask (df, hn::Eq (shift, hn::Set (di, 2)));
            const auto zero = hn::Zero (df);
            for (VF (*frames)[4] : { &left, &right })
            {
                const VF r[4] = { (*frames)[0], (*frames)[1], (*frames)[2], (*frames)[3] };
                (*frames)[0] = hn::IfThenElse (back, zero, hn::IfThenElse (on1, r[1], hn::IfThenElse (on2, r[2], r[0])));
                (*frames)[1] = hn::IfThenElse (back, r[0], hn::IfThenElse (on1, r[2], hn::IfThenElse (on2, r[3], r[1])));
                (*frames)[2] = hn::IfThenElse (back, r[1], hn::IfThenElse (on1, r[3], hn::IfThenElse (on2, zero, r[2])));
                (*frames)[3] = hn::IfThenElse (back, r[2], hn::IfThenElseZero (hn::Not (hn::Or (on1, on2)), r[3]));
            }
        }

        static HWY_INLINE void slideForward (VF (&frames)[4], VF next, MF forward) noexcept
        {
            frames[0] = hn::IfThenElse (forward, frames[1], frames[0]);
            frames[1] = hn::IfThenElse (forward, frames[2], frames[1]);
            frames[2] = hn::IfThenElse (forward, frames[3], frames[2]);
            frames[3] = hn::IfThenElse (forward, next, frames[3]);
        }

        // Moves the frames of the lanes going forwards one frame on and of those going backwards one
        // frame back; `next` is the frame that comes into view.
        static HWY_INLINE void slideFrames (VF (&frames)[4], VF next, MF forward, MF backward) noexcept
        {
            const VF was[4] = { frames[0], frames[1], frames[2], frames[3] };
            frames[0] = hn::IfThenElse (forward, was[1], hn::IfThenElse (backward, next, was[0]));
            frames[1] = hn::IfThenElse (forward, was[2], hn::IfThenElse (backward, was[0], was[1]));
            frames[2] = hn::IfThenElse (forward, was[3], hn::IfThenElse (backward, was[1], was[2]));
            frames[3] = hn::IfThenElse (forward, next, hn::IfThenElse (backward, was[2], was[3]));
        }

        // Every sounding lane well inside the shared sample, holding the frames around `held`: moves
        // each lane's frames to `index` when it is at most one frame away, and reports whether all
        // sounding lanes were.
        HWY_INLINE bool slideInside (VI index, VI held, MF sounding, VF (&left)[4], VF (&right)[4]) const noexcept
        {
            const DF df;
            const DI di;
            const auto soundingI = hn::RebindMask (di, sounding);
            const auto delta = hn::IfThenElseZero (soundingI, hn::Sub (index, held));
            const auto one = hn::Set (di, 1);
            const auto forwardI = hn::Eq (delta, one);
            if (forwardOnly)
            {
                if (! hn::AllTrue (di, hn::Or (forwardI, hn::Eq (delta, hn::Zero (di)))))
                    return false;
                if (hn::AllFalse (di, forwardI))
                    return true;
                const auto forward = hn::RebindMask (df, forwardI);
                VF next[2];
                readArriving (hn::IfThenElseZero (forwardI, hn::Add (index, hn::Set (di, 2))), next);
                slideForward (left, next[0], forward);
                slideForward (right, next[1], forward);
                return true;
            }

            const auto backwardI = hn::Eq (delta, hn::Neg (one));
            if (! hn::AllTrue (di, hn::Or (hn::Or (forwardI, backwardI), hn::Eq (delta, hn::Zero (di)))))
                return false;

            const auto moving = hn::Or (forwardI, backwardI);
            if (hn::AllFalse (di, moving))
                return true;

            // The frame that comes into view: index + 2 going forwards, index - 1 going backwards.
            const auto arriving = hn::IfThenElseZero (moving, hn::Add (index, hn::IfThenElse (forwardI, hn::Set (di, 2), hn::Neg (one))));
            const auto forward = hn::RebindMask (df, forwardI);
            const auto backward = hn::RebindMask (df, backwardI);
            VF next[2];
            readArriving (arriving, next);
            slideFrames (left, next[0], forward, backward);
            slideFrames (right, next[1], forward, backward);
            return true;
        }

        // Frame `arriving` of each lane, left and right.
        HWY_INLINE void readArriving (VI arriving, VF (&next)[2]) const noexcept
        {
            const DF df;
            if (sharedStereo != nullptr)
            {
                // One 64-bit read per lane fetches the frame of both channels.
                const DU64 du;
                const auto* frames = reinterpret_cast<const uint64_t*> (sharedStereo);
                const auto low = hn::BitCast (
                    df, hn::GatherOffset (du, frames, hn::ShiftLeft<3> (hn::PromoteTo (DI64(), hn::LowerHalf (hn::Half<DI>(), arriving)))));
                const auto high = hn::BitCast (
                    df, hn::GatherOffset (du, frames, hn::ShiftLeft<3> (hn::PromoteTo (DI64(), hn::UpperHalf (hn::Half<DI>(), arriving)))));
                next[0] = hn::ConcatEven (df, high, low);
                next[1] = hn::ConcatOdd (df, high, low);
            }
            else
            {
                next[0] = hn::GatherIndex (df, sharedLeft, arriving);
                next[1] = hn::GatherIndex (df, sharedRight, arriving);
            }
        }

        // Lanes whose four frames all lie inside the shared sample.
        hn::Mask<DI> inside (VI index) const noexcept
        {
            const DI di;
            return hn::And (hn::Gt (index, hn::Zero (di)), hn::Lt (hn::Add (index, hn::Set (di, 2)), hn::Set (di, sharedFrames)));
        }

        // Whether the shared sample can be read with vectors at all: lanes that have stopped read its
        // first four frames, so there must be four.
        bool vectorReadable() const noexcept { return shared && sharedFrames >= 4; }

        // Whether every sounding lane reads the shared sample with all four frames inside it.
        bool allInside (VI index, MF sounding) const noexcept
        {
            const DI di;
            return vectorReadable() && hn::AllTrue (di, hn::Or (inside (index), hn::Not (hn::RebindMask (di, sounding))));
        }

        // Lane by lane, for lanes of different samples (where the missing neighbours near the ends
        // are silence); of a shared sample, with vectors.
        void readEach (const VoiceLaneBank& b, size_t base, VI index, MF sounding, VF (&left)[4], VF (&right)[4]) const noexcept
        {
            if (vectorReadable())
            {
                readNearEnds (index, sounding, left, right);
                return;
            }

            const DF df;
            const DI di;

            const size_t width = hn::Lanes (df);
            alignas (64) int32_t indices[VoiceLaneBank::maxWidth];
            alignas (64) float frames[2][4][VoiceLaneBank::maxWidth] {};
            hn::Store (index, di, indices);
            for (size_t j = 0; j < width; ++j)
            {
                const size_t lane = base + j;
                if (! readsSample (b, lane))
                    continue;
                const auto [l, r] = sampleChannels (b, lane);
                const int32_t length = b.sampleFrames[lane];
                for (int k = 0; k < 4; ++k)
                {
                    const int32_t f = indices[j] - 1 + k;
                    const bool inFrame = f >= 0 && f < length;
                    frames[0][k][j] = inFrame ? l[f] : 0.0f;
                    frames[1][k][j] = inFrame ? r[f] : 0.0f;
                }
            }
            for (int k = 0; k < 4; ++k)
            {
                left[k] = hn::Load (df, frames[0][k]);
                right[k] = hn::Load (df, frames[1][k]);
            }
        }
    };

    static HWY_INLINE VF interpolate (const VF (&frames)[4], VF w0, VF w1, VF w2, VF w3) noexcept
    {
        auto sum = hn::Add (hn::Mul (frames[0], w0), hn::Mul (frames[1], w1));
        sum = hn::Add (sum, hn::Mul (frames[2], w2));
        return hn::Add (sum, hn::Mul (frames[3], w3));
    }

    // Lanes whose read position is outside [0, length).
    static HWY_INLINE MF outside (const DoubleLanes& position, const DoubleLanes& length) noexcept
    {
        const DD dd;
        const auto within = [&dd] (VD p, VD end) noexcept { return hn::And (hn::Ge (p, hn::Zero (dd)), hn::Lt (p, end)); };
        return hn::Not (DoubleLanes::lanesOf (within (position.low, length.low), within (position.high, length.high)));
    }

    static HWY_INLINE bool anySounding (const float* done, size_t base) noexcept { return ! hn::AllTrue (DF(), loadFlag (done + base)); }

    // Each layer renders the whole chunk for its lanes in a pass of its own (few live vectors, no
    // spills), writes its output sample-major into the chunk and reports, per lane, the index of the
    // sample in which it finished: -1 before the chunk, n while it still sounds. Lanes keep running
    // after their voice has ended; the mix ignores what they play then.
    using LayerEnds = VF;

    // Through a steady stretch no lane ends.
    template <typename Steady>
    static HWY_INLINE void noteEnds (const EnvelopeLanes& envelope, MF soundedBefore, int i, LayerEnds& ends, Steady) noexcept
    {
        if constexpr (! Steady::value)
            ends = hn::IfThenElse (hn::And (soundedBefore, envelope.done), hn::Set (DF(), (float) i), ends);
    }

    // Runs a layer's sample loop, `loop (steady)`, compiled once for the envelope's steady stretch
    // (std::true_type) and once for its full step.
    template <typename Loop>
    static HWY_INLINE void withEnvelope (EnvelopeLanes& envelope, int n, Loop&& loop) noexcept
    {
        if (envelope.decaysThrough (n))
        {
            envelope.beginSteady();
            loop (std::true_type());
            envelope.endSteady();
        }
        else
        {
            loop (std::false_type());
        }
    }

    static HWY_INLINE LayerEnds endsBefore (MF done, int n) noexcept
    {
        const DF df;
        return hn::IfThenElse (done, hn::Set (df, -1.0f), hn::Set (df, (float) n));
    }

    static LayerEnds renderBody (VoiceLaneBank& b, size_t base, int n, float* out) noexcept
    {
        const DF df;
        const size_t width = hn::Lanes (df);
        const auto one = hn::Set (df, 1.0f);
        const auto half = hn::Set (df, 0.5f);

        EnvelopeLanes envelope (b.envelope[0], base);
        auto ends = endsBefore (envelope.done, n);
        const auto gain = hn::Load (df, b.bodyGain + base);
        const auto shape = hn::Load (df, b.bodyShape + base);
        const auto baseFrequency = hn::Load (df, b.baseFrequency + base);
        const auto detuneRatio = hn::Load (df, b.detuneRatio + base);
        auto phase1 = hn::Load (df, b.phase1 + base);
        auto phase2 = hn::Load (df, b.phase2 + base);
        MF settled = loadFlag (b.glideSettled + base);
        auto glideRatio = DoubleLanes::load (b.glideRatio + base);
        auto glideExponent = DoubleLanes::load (b.glideExponent + base);
        const auto glideDecay = DoubleLanes::load (b.glideDecay + base);
        const PhaseStepper phaseStep (DoubleLanes::load (b.reciprocalRate + base));
        const bool gliding = ! hn::AllTrue (df, settled);
        // The glide's exponent only shrinks. Where it starts below 2^-10 in every gliding lane, e^x - 1
        // to degree 3 leaves out less than 4e-14 of each step, and less than 2e-11 of the ratio over
        // the whole glide: far below the rounding of the float ratio the oscillators take.
        const auto small = [] (VD x) noexcept { return hn::Lt (hn::Abs (x), hn::Set (DD(), 0x1p-10)); };
        const bool smallExponent = hn::AllTrue (
            df, hn::Or (settled, DoubleLanes::lanesOf (small (glideExponent.low), small (glideExponent.high))));
        const auto settledStep1 = phaseStep (baseFrequency);
        const auto settledStep2 = phaseStep (hn::Mul (baseFrequency, detuneRatio));

        withEnvelope (envelope, n,
                      [&] (auto steady)
                      {
            for (int i = 0; i < n; ++i)
            {
                const auto sounding = hn::Not (envelope.done);
                const auto e = envelope.next (steady);
                noteEnds (envelope, sounding, i, ends, steady);

                auto step1 = settledStep1, step2 = settledStep2;
                if (gliding)
                {
                    const auto result = glideRatio.demote();
                    const auto x = glideExponent;
                    const auto growth = [smallExponent] (VD a) noexcept
                    {
                        const DD dd;
                        if (smallExponent)
                        {
                            const auto p = hn::Add (hn::Set (dd, 1.0 / 2), hn::Mul (a, hn::Set (dd, 1.0 / 6)));
                            return hn::Mul (a, hn::Add (hn::Set (dd, 1.0), hn::Mul (a, p)));
                        }
                        auto p = hn::Add (hn::Set (dd, 1.0 / 24), hn::Mul (a, hn::Set (dd, 1.0 / 120)));
                        p = hn::Add (hn::Set (dd, 1.0 / 6), hn::Mul (a, p));
                        p = hn::Add (hn::Set (dd, 1.0 / 2), hn::Mul (a, p));
                        p = hn::Add (hn::Set (dd, 1.0), hn::Mul (a, p));
                        return hn::Mul (a, p);
                    };
                    glideRatio.low = hn::Add (glideRatio.low, hn::Mul (glideRatio.low, growth (x.low)));
                    glideRatio.high = hn::Add (glideRatio.high, hn::Mul (glideRatio.high, growth (x.high)));
                    glideExponent.low = hn::Mul (x.low, glideDecay.low);
                    glideExponent.high = hn::Mul (x.high, glideDecay.high);

                    const auto ratio = hn::IfThenElse (settled, one, result);
                    settled = hn::Or (settled, hn::Eq (result, one));
                    const auto frequency = hn::Mul (baseFrequency, ratio);
                    step1 = phaseStep (frequency);
                    step2 = phaseStep (hn::Mul (frequency, detuneRatio));
                }

                const auto a = bodyWave (phase1, shape);
                const auto w = bodyWave (phase2, shape);
                phase1 = wrapPhase (hn::Add (phase1, step1));
                phase2 = wrapPhase (hn::Add (phase2, step2));
                hn::Store (hn::IfThenElseZero (sounding, hn::Mul (hn::Mul (hn::Mul (hn::Add (a, w), half), e), gain)), df,
                           out + (size_t) i * width);
            }
        });

        envelope.store (b.envelope[0], base);
        hn::Store (phase1, df, b.phase1 + base);
        hn::Store (phase2, df, b.phase2 + base);
        storeFlag (settled, b.glideSettled + base);
        glideRatio.store (b.glideRatio + base);
        glideExponent.store (b.glideExponent + base);
        return ends;
    }

    static HWY_INLINE void storeFilters (FilterLanes* filters, int count, VoiceLaneBank::Filter* lanes, size_t base) noexcept
    {
        for (int k = 0; k < count; ++k)
            filters[k].store (lanes[k], base);
    }

    template <size_t... k>
    static HWY_INLINE std::array<FilterLanes, sizeof...(k)> loadFilters (const VoiceLaneBank::Filter* lanes, size_t base,
                                                                         std::index_sequence<k...>) noexcept
    {
        return { FilterLanes (lanes[k], base)... };
    }

    // A noise layer (skin, stick): noise through its filters, shaped by its envelope and gain.
    // `filterChain` takes the filters and the noise sample and returns the filtered sample.
    template <size_t numFilters, typename FilterChain>
    static HWY_INLINE LayerEnds renderNoiseLayer (VoiceLaneBank::Envelope& envelopeLanes, VoiceLaneBank::Lanes<uint64_t>& noiseLanes,
                                                  const VoiceLaneBank::Lanes<float>& gainLanes, VoiceLaneBank::Filter* filterLanes,
                                                  size_t base, int n, float* out, FilterChain&& filterChain) noexcept
    {
        const DF df;
        const size_t width = hn::Lanes (df);
        EnvelopeLanes envelope (envelopeLanes, base);
        auto ends = endsBefore (envelope.done, n);
        NoiseLanes noise (noiseLanes + base);
        const auto gain = hn::Load (df, gainLanes + base);
        auto f = loadFilters (filterLanes, base, std::make_index_sequence<numFilters>());

        withEnvelope (envelope, n,
                      [&] (auto steady)
                      {
            for (int i = 0; i < n; ++i)
            {
                const auto sounding = hn::Not (envelope.done);
                const auto x = filterChain (f, noise.next());
                const auto e = envelope.next (steady);
                noteEnds (envelope, sounding, i, ends, steady);
                hn::Store (hn::IfThenElseZero (sounding, hn::Mul (hn::Mul (e, x), gain)), df, out + (size_t) i * width);
            }
        });

        envelope.store (envelopeLanes, base);
        noise.store (noiseLanes + base);
        storeFilters (f.data(), numFilters, filterLanes, base);
        return ends;
    }

    static LayerEnds renderSkin (VoiceLaneBank& b, size_t base, int n, float* out) noexcept
    {
        return renderNoiseLayer<4> (b.envelope[1], b.skinNoise, b.skinGain, b.skinFilter, base, n, out,
                                    [] (auto& f, VF x) { return f[3].lowpass (f[2].lowpass (f[1].highpass (f[0].highpass (x)))); });
    }

    static LayerEnds renderStick (VoiceLaneBank& b, size_t base, int n, float* out) noexcept
    {
        return renderNoiseLayer<2> (b.envelope[2], b.stickNoise, b.stickGain, b.stickFilter, base, n, out,
                                    [] (auto& f, VF x) { return f[1].lowpass (f[0].lowpass (x)); });
    }

    // `finishedBefore`: lanes whose layer had finished, or whose voice has ended, before the chunk.
    static LayerEnds renderSample (VoiceLaneBank& b, size_t base, int n, MF finishedBefore, float* outLeft, float* outRight) noexcept
    {
        const DF df;
        const size_t width = hn::Lanes (df);
        const auto one = hn::Set (df, 1.0f);
        const auto half = hn::Set (df, 0.5f);

        MF finished = finishedBefore;
        EnvelopeLanes envelope (b.envelope[3], base);
        auto ends = endsBefore (finished, n);
        const MF bypass = loadFlag (b.sampleBypass + base);
        const MF highpass = loadFlag (b.sampleHighpass + base);
        const auto gain = hn::Load (df, b.sampleGain + base);
        FilterLanes left0 (b.sampleFilter[0], base), left1 (b.sampleFilter[1], base), right0 (b.sampleFilter[2], base),
            right1 (b.sampleFilter[3], base);
        const SampleReader reader (b, base, hn::Not (finishedBefore));
        auto position = DoubleLanes::load (b.samplePosition + base);
        const auto increment = DoubleLanes::load (b.sampleIncrement + base);
        const auto length = DoubleLanes::load (b.sampleLength + base);

        // The tone filters only where some lane needs them, and the highpass only where some lane has
        // it. The filters of a finished layer run on silence-safe values and are never heard again.
        const MF filtered = hn::Not (hn::Or (bypass, finished));
        const bool anyFiltered = ! hn::AllFalse (df, filtered);
        const bool anyBypassed = ! hn::AllFalse (df, hn::AndNot (finished, bypass));
        const bool anyHighpass = ! hn::AllFalse (df, hn::And (filtered, highpass));
        const auto toneFilter = [&] (FilterLanes& first, FilterLanes& second, VF x) noexcept
        {
            if (! anyFiltered)
                return x;
            VF y;
            if (anyHighpass)
            {
                const auto a = first.lowpass (x);
                const auto ya = hn::IfThenElse (highpass, hn::Sub (x, a), a);
                const auto bOut = second.lowpass (ya);
                y = hn::IfThenElse (highpass, hn::Sub (ya, bOut), bOut);
            }
            else
            {
                y = second.lowpass (first.lowpass (x));
            }
            return anyBypassed ? hn::IfThenElse (bypass, x, y) : y;
        };

        // Whether no sounding lane reaches an end of its sample in this chunk, so that none needs
        // checking for it sample by sample (a lane reading forwards never falls below the position it
        // set out from); and whether every one also reads well inside one shared sample, so that the
        // silence beyond the ends needs no checking either. The margins of whole frames cover the
        // rounding of the running sum against the product.
        bool noneEnds = true;
        bool staysInside = reader.shared && reader.sharedLeft != nullptr;
        {
            const DD dd;
            const auto two = hn::Set (dd, 2.0);
            const DoubleLanes to { hn::Add (position.low, hn::Mul (increment.low, hn::Set (dd, (double) n))),
                                   hn::Add (position.high, hn::Mul (increment.high, hn::Set (dd, (double) n))) };
            const auto clearOfEnd = [&] (VD from, VD last, VD end) noexcept
            { return hn::Lt (hn::Add (hn::Max (from, last), hn::Set (dd, 4.0)), end); };
            const auto endsNowhere = [&] (VD from, VD last, VD end) noexcept
            { return hn::And (clearOfEnd (from, last, end), hn::Or (hn::Ge (last, from), hn::Ge (last, two))); };
            const auto wellInside = [&] (VD from, VD last, VD end) noexcept
            { return hn::And (clearOfEnd (from, last, end), hn::Ge (hn::Min (from, last), two)); };
            noneEnds = hn::AllTrue (df, hn::Or (finished, DoubleLanes::lanesOf (endsNowhere (position.low, to.low, length.low),
                                                                                endsNowhere (position.high, to.high, length.high))));
            staysInside = staysInside && noneEnds
                          && hn::AllTrue (df, hn::Or (finished, DoubleLanes::lanesOf (wellInside (position.low, to.low, length.low),
                                                                                      wellInside (position.high, to.high, length.high))));
        }

        // Inside the sample the four frames of each lane carry over from one sample to the next: a
        // lane whose read moved by one frame takes one new frame, one that stayed takes none.
        VF leftFrames[4], rightFrames[4];
        typename SampleReader::VI heldIndex {};
        bool framesHeld = false;

        withEnvelope (envelope, n,
                      [&] (auto steady)
                      {
            for (int i = 0; i < n; ++i)
            {
                const auto sounding = hn::Not (finished);
                VF t;
                const auto index = SampleReader::indexOf (position, t);
                if (! staysInside && ! reader.allInside (index, sounding))
                {
                    // Through copies, so that the frames carried from sample to sample never need a
                    // place in memory for the call.
                    VF left[4], right[4];
                    reader.readEach (b, base, index, sounding, left, right);
                    std::copy (left, left + 4, leftFrames);
                    std::copy (right, right + 4, rightFrames);
                }
                else if (! framesHeld || ! reader.slideInside (index, heldIndex, sounding, leftFrames, rightFrames))
                    reader.readInside (index, sounding, leftFrames, rightFrames);
                heldIndex = index;
                framesHeld = true;
                position = { hn::Add (position.low, increment.low), hn::Add (position.high, increment.high) };

                t = hn::IfThenElseZero (sounding, t);
                const auto tPlus = hn::Add (t, one);
                const auto tMinus1 = hn::Sub (t, one);
                const auto tMinus2 = hn::Sub (t, hn::Set (df, 2.0f));
                const auto sixth = hn::Set (df, 1.0f / 6.0f);
                const auto w0 = hn::Mul (hn::Mul (hn::Mul (hn::Neg (t), tMinus1), tMinus2), sixth);
                const auto w1 = hn::Mul (hn::Mul (hn::Mul (tPlus, tMinus1), tMinus2), half);
                const auto w2 = hn::Mul (hn::Mul (hn::Mul (hn::Neg (tPlus), t), tMinus2), half);
                const auto w3 = hn::Mul (hn::Mul (hn::Mul (tPlus, t), tMinus1), sixth);

                const auto l = toneFilter (left0, left1, interpolate (leftFrames, w0, w1, w2, w3));
                const auto r = toneFilter (right0, right1, interpolate (rightFrames, w0, w1, w2, w3));
                const auto e = hn::Mul (envelope.next (steady), gain);
                hn::Store (hn::IfThenElseZero (sounding, hn::Mul (l, e)), df, outLeft + (size_t) i * width);
                hn::Store (hn::IfThenElseZero (sounding, hn::Mul (r, e)), df, outRight + (size_t) i * width);

                // This frame still counts; the layer is silent from the next one on.
                finished = hn::Or (finished, envelope.done);
                if (! noneEnds)
                    finished = hn::Or (finished, outside (position, length));
                ends = hn::IfThenElse (hn::And (sounding, finished), hn::Set (df, (float) i), ends);
            }
        });

        envelope.store (b.envelope[3], base);
        storeFlag (finished, b.sampleFinished + base);
        position.store (b.samplePosition + base);
        left0.store (b.sampleFilter[0], base);
        left1.store (b.sampleFilter[1], base);
        right0.store (b.sampleFilter[2], base);
        right1.store (b.sampleFilter[3], base);
        return ends;
    }

    // One chunk of one group of lanes: the layers, then the mix, the fades and the voices' ends.
    static HWY_NOINLINE void renderChunk (VoiceLaneBank& b, size_t base, int n) noexcept
    {
        const DF df;
        const size_t width = hn::Lanes (df);
        auto& c = b.chunk;
        const auto zero = hn::Zero (df);
        const auto one = hn::Set (df, 1.0f);
        const auto half = hn::Set (df, 0.5f);

        MF running = loadFlag (b.active + base);
        if (hn::AllFalse (df, running))
        {
            hn::Store (zero, df, c.rendered);
            return;
        }

        const bool bodySounds = anySounding (b.envelope[0].done, base);
        const bool skinSounds = anySounding (b.envelope[1].done, base);
        const bool stickSounds = anySounding (b.envelope[2].done, base);
        // A lane whose voice has ended reads no more of its sample.
        const MF sampleFinished = hn::Or (loadFlag (b.sampleFinished + base), hn::Not (running));
        const bool sampleSounds = ! hn::AllTrue (df, sampleFinished);

        const auto before = hn::Set (df, -1.0f);
        const auto bodyEnds = bodySounds ? renderBody (b, base, n, c.body) : before;
        const auto skinEnds = skinSounds ? renderSkin (b, base, n, c.skin) : before;
        const auto stickEnds = stickSounds ? renderStick (b, base, n, c.stick) : before;
        const auto sampleEnds = sampleSounds ? renderSample (b, base, n, sampleFinished, c.sampleLeft, c.sampleRight) : before;
        // The sample in which the last layer finished.
        const auto lastEnd = hn::Max (hn::Max (bodyEnds, skinEnds), hn::Max (stickEnds, sampleEnds));

        const MF fading = loadFlag (b.fading + base);
        const bool anyFading = ! hn::AllFalse (df, hn::And (fading, running));
        auto fadeGain = hn::Load (df, b.fadeGain + base);
        const auto fadeStep = hn::Load (df, b.fadeStep + base);
        const auto voiceGain = hn::Load (df, b.voiceGain + base);
        const auto panLeft = hn::Load (df, b.panLeft + base);
        const auto panRight = hn::Load (df, b.panRight + base);
        auto rendered = zero;
        // Whether a voice that is not fading ends inside the chunk with its last layer: only then
        // does each sample need checking for it.
        const bool layersEnd = ! hn::AllTrue (df, hn::Or (hn::Not (running), hn::Or (fading, hn::Ge (lastEnd, hn::Set (df, (float) n)))));

        for (int i = 0; i < n; ++i)
        {
            // A fade ends before the sample whose gain would reach 0.
            if (anyFading)
            {
                const auto fadingNow = hn::And (fading, running);
                fadeGain = hn::IfThenElse (fadingNow, hn::Sub (fadeGain, fadeStep), fadeGain);
                running = hn::AndNot (hn::And (fadingNow, hn::Le (fadeGain, zero)), running);
                if (hn::AllFalse (df, running))
                    break;
            }

            const size_t at = (size_t) i * width;
            const auto body = bodySounds ? hn::Load (df, c.body + at) : zero;
            const auto skin = skinSounds ? hn::Load (df, c.skin + at) : zero;
            const auto stick = stickSounds ? hn::Load (df, c.stick + at) : zero;
            const auto sampleLeft = sampleSounds ? hn::Load (df, c.sampleLeft + at) : zero;
            const auto sampleRight = sampleSounds ? hn::Load (df, c.sampleRight + at) : zero;

            auto mono = hn::Mul (hn::Add (hn::Add (skin, body), stick), voiceGain);
            auto sl = hn::Mul (sampleLeft, voiceGain);
            auto sr = hn::Mul (sampleRight, voiceGain);
            // The skin's noise does not make the other drums ring.
            auto excitation = hn::Add (hn::Mul (hn::Add (body, stick), voiceGain), hn::Mul (hn::Add (sl, sr), half));
            if (anyFading)
            {
                mono = hn::IfThenElse (fading, hn::Mul (mono, fadeGain), mono);
                sl = hn::IfThenElse (fading, hn::Mul (sl, fadeGain), sl);
                sr = hn::IfThenElse (fading, hn::Mul (sr, fadeGain), sr);
                excitation = hn::IfThenElse (fading, hn::Mul (excitation, fadeGain), excitation);
            }

            hn::Store (hn::Mul (hn::Add (sl, mono), panLeft), df, c.left + at);
            hn::Store (hn::Mul (hn::Add (sr, mono), panRight), df, c.right + at);
            hn::Store (excitation, df, c.send + at);
            rendered = hn::Add (rendered, hn::IfThenElseZero (running, one));

            // A voice that is not fading ends with the sample in which its last layer finished.
            if (layersEnd)
            {
                running = hn::AndNot (hn::AndNot (fading, hn::Ge (hn::Set (df, (float) i), lastEnd)), running);
                if (hn::AllFalse (df, running))
                    break;
            }
        }

        hn::Store (rendered, df, c.rendered);
        storeFlag (running, b.active + base);
        hn::Store (fadeGain, df, b.fadeGain + base);
    }

    // Every chunk of [start, start + length) for the lanes [base, base + groupWidth()).
    static void renderGroup (VoiceLaneBank& bank, size_t base, int start, int length) noexcept
    {
        const size_t width = groupWidth();
        for (int done = 0; done < length; done += VoiceLaneBank::maxChunk)
        {
            const int n = std::min (VoiceLaneBank::maxChunk, length - done);
            renderChunk (bank, base, n);
            mixChunk (bank, base, width, start + done);
        }
    }
};

// The group in which the last lanes render: lanes that fit in half a vector (where that still holds
// four floats) render in half-width vectors, which take about half the time.
using FullGroup = Kernels<VoiceLaneBank::maxWidth>;
using HalfGroup = Kernels<VoiceLaneBank::maxWidth / 2>;

size_t halfGroupWidth() noexcept
{
    const size_t half = HalfGroup::groupWidth();
    return half < FullGroup::groupWidth() && half >= 4 ? half : 0;
}

void RenderLanes (VoiceLaneBank& bank, int start, int length)
{
    const size_t half = halfGroupWidth();
    for (size_t base = 0; base < (size_t) bank.numLanes;)
    {
        if ((size_t) bank.numLanes - base <= half)
        {
            HalfGroup::renderGroup (bank, base, start, length);
            base += half;
        }
        else
        {
            FullGroup::renderGroup (bank, base, start, length);
            base += FullGroup::groupWidth();
        }
    }
}

int HalfLaneWidth()
{
    return (int) halfGroupWidth();
}

int LaneWidth()
{
    return (int) FullGroup::groupWidth();
}
 #endif

const char* LaneTargetName()
{
    return hwy::TargetName (HWY_TARGET);
}
} // namespace kv::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif // KESTRAVO_SIMD_LANES

#if ! KESTRAVO_SIMD_LANES || HWY_ONCE
 #include "engine/NoiseSource.h"
 #include "engine/OnePole.h"
 #include "engine/PitchGlide.h"
 #include "engine/SampleLayer.h"
 #include "engine/TomVoice.h"
 #include "engine/VoiceEnvelope.h"

 #include <atomic>

namespace kv
{
namespace
{
std::atomic<VoiceRendering> chosenRendering { VoiceRendering::lanes };

float flag (bool b) noexcept
{
    return b ? 1.0f : 0.0f;
}
} // namespace

void setVoiceRendering (VoiceRendering rendering) noexcept
{
    chosenRendering.store (rendering, std::memory_order_relaxed);
}

VoiceRendering getVoiceRendering() noexcept
{
    return chosenRendering.load (std::memory_order_relaxed);
}

 #if KESTRAVO_SIMD_LANES
HWY_EXPORT (RenderLanes);
HWY_EXPORT (LaneWidth);
HWY_EXPORT (HalfLaneWidth);
HWY_EXPORT (LaneTargetName);

std::vector<LaneTarget> supportedLaneTargets()
{
    std::vector<LaneTarget> targets;
    for (const auto id : hwy::SupportedAndGeneratedTargets())
        targets.push_back ({ id, hwy::TargetName (id) });
    return targets;
}

void restrictLaneTarget (int64_t id)
{
    hwy::SetSupportedTargetsForTest (id);
    hwy::GetChosenTarget().Update (hwy::SupportedTargets());
}

const char* activeLaneTargetName() noexcept
{
    return HWY_DYNAMIC_DISPATCH (LaneTargetName)();
}

int activeLaneWidth() noexcept
{
    return HWY_DYNAMIC_DISPATCH (LaneWidth)();
}

int voicesForLanes (int voices) noexcept
{
    const int width = activeLaneWidth();
    const int half = HWY_DYNAMIC_DISPATCH (HalfLaneWidth)();
    if (width <= 1 || voices <= 0)
        return 0;

    // Costs in voices rendered alone, four lanes to a voice.
    const int past = voices % width;
    int alone = 0;
    if (past > 0)
    {
        const int fullGroup = width / 4;
        const int halfGroup = half / 4;
        if (half == 0)
            alone = past < fullGroup ? past : 0;
        else if (past <= half)
            alone = past < halfGroup ? past : 0;
        else
            alone = halfGroup + (past - half) < fullGroup ? past - half : 0;
    }
    return voices - alone;
}

void renderVoiceLanes (VoiceLaneBank& bank, int start, int length) noexcept
{
    // Lanes past the last voice sit out: silent, with every layer finished.
    for (int i = bank.numLanes; i < VoiceLaneBank::capacity; ++i)
    {
        bank.active[i] = 0.0f;
        for (auto& e : bank.envelope)
            e.done[i] = 1.0f;
        bank.sampleFinished[i] = 1.0f;
    }

    if (bank.numLanes > 0 && length > 0)
        HWY_DYNAMIC_DISPATCH (RenderLanes) (bank, start, length);
}
 #else
namespace
{
constexpr const char* scalarOnly = "scalar";
}

std::vector<LaneTarget> supportedLaneTargets()
{
    return { { 0, scalarOnly } };
}

void restrictLaneTarget (int64_t) {}

const char* activeLaneTargetName() noexcept
{
    return scalarOnly;
}

int activeLaneWidth() noexcept
{
    return 1;
}

int voicesForLanes (int) noexcept
{
    return 0;
}

void renderVoiceLanes (VoiceLaneBank&, int, int) noexcept {}
 #endif

void VoiceLaneBank::load (int i, const TomVoice& v, float* leftOut, float* rightOut, float* sendOut) noexcept
{
    const auto loadEnvelope = [i] (Envelope& lanes, const VoiceEnvelope& e) noexcept
    {
        lanes.level[i] = e.level;
        lanes.increment[i] = e.attackIncrement;
        lanes.multiplier[i] = e.decayMultiplier;
        lanes.attacking[i] = flag (e.attacking);
        lanes.done[i] = flag (e.done);
    };
    const auto loadFilter = [i] (Filter& lanes, const OnePole& f) noexcept
    {
        lanes.coefficient[i] = f.coefficient;
        lanes.state[i] = f.state;
    };

    left[i] = leftOut;
    right[i] = rightOut;
    send[i] = sendOut;
    age[i] = v.age;
    active[i] = flag (v.active);
    fading[i] = flag (v.fading);
    fadeGain[i] = v.fadeGain;
    fadeStep[i] = v.fadeStep;
    voiceGain[i] = v.voiceGain;
    panLeft[i] = v.pan.left;
    panRight[i] = v.pan.right;
    reciprocalRate[i] = 1.0 / (double) v.sampleRateF;

    loadEnvelope (envelope[0], v.body.envelope);
    bodyGain[i] = v.body.gain;
    bodyShape[i] = v.body.shape;
    baseFrequency[i] = v.body.baseFrequency;
    detuneRatio[i] = v.body.detuneRatio;
    phase1[i] = v.body.phase1;
    phase2[i] = v.body.phase2;
    glideSettled[i] = flag (v.body.glide.settled);
    glideRatio[i] = v.body.glide.ratio;
    glideDecay[i] = v.body.glide.decayPerSample;
    glideExponent[i] = v.body.glide.a;

    loadEnvelope (envelope[1], v.skin.envelope);
    skinGain[i] = v.skin.gain;
    skinNoise[i] = v.skin.noise.state;
    for (int k = 0; k < 4; ++k)
        loadFilter (skinFilter[k], v.skin.filters[(size_t) k]);

    loadEnvelope (envelope[2], v.stick.envelope);
    stickGain[i] = v.stick.gain;
    stickNoise[i] = v.stick.noise.state;
    for (int k = 0; k < 2; ++k)
        loadFilter (stickFilter[k], v.stick.filters[(size_t) k]);

    const auto& s = v.sample;
    loadEnvelope (envelope[3], s.envelope);
    sampleLeft[i] = s.leftData;
    sampleRight[i] = s.rightData;
    sampleStereo[i] = s.stereoData;
    sampleFrames[i] = s.numFrames;
    sampleFinished[i] = flag (s.finished);
    sampleGain[i] = s.gain;
    sampleBypass[i] = flag (s.bypass);
    sampleHighpass[i] = flag (s.filters[0].highpass);
    samplePosition[i] = s.position;
    sampleLength[i] = (double) s.numFrames;
    sampleIncrement[i] = s.increment;
    for (int k = 0; k < 4; ++k)
        loadFilter (sampleFilter[k], s.filters[(size_t) k]);
}

void VoiceLaneBank::storeSummary (int i, TomVoice& v) const noexcept
{
    v.age = age[i];
    v.active = active[i] != 0.0f;
    v.fadeGain = fadeGain[i];
}

void VoiceLaneBank::store (int i, TomVoice& v) const noexcept
{
    const auto storeEnvelope = [i] (const Envelope& lanes, VoiceEnvelope& e) noexcept
    {
        e.level = lanes.level[i];
        e.attacking = lanes.attacking[i] != 0.0f;
        e.done = lanes.done[i] != 0.0f;
    };

    storeSummary (i, v);

    storeEnvelope (envelope[0], v.body.envelope);
    v.body.phase1 = phase1[i];
    v.body.phase2 = phase2[i];
    v.body.glide.settled = glideSettled[i] != 0.0f;
    v.body.glide.ratio = glideRatio[i];
    v.body.glide.a = glideExponent[i];

    storeEnvelope (envelope[1], v.skin.envelope);
    v.skin.noise.state = skinNoise[i];
    for (int k = 0; k < 4; ++k)
        v.skin.filters[(size_t) k].state = skinFilter[k].state[i];

    storeEnvelope (envelope[2], v.stick.envelope);
    v.stick.noise.state = stickNoise[i];
    for (int k = 0; k < 2; ++k)
        v.stick.filters[(size_t) k].state = stickFilter[k].state[i];

    auto& s = v.sample;
    storeEnvelope (envelope[3], s.envelope);
    s.finished = sampleFinished[i] != 0.0f;
    s.position = samplePosition[i];
    for (int k = 0; k < 4; ++k)
        s.filters[(size_t) k].state = sampleFilter[k].state[i];
}
} // namespace kv
#endif
