#pragma once

#include "common/BlockTiming.h"
#include "common/Deviations.h"
#include "common/RawParameters.h"
#include "engine/Hit.h"

#include <array>
#include <cstdint>

namespace kv
{
// How far each dimension may deviate per strike, 0..1, indexed by `Deviation`.
struct FluxAmounts
{
    std::array<float, numDeviations> amount {};

    float operator[] (Deviation d) const noexcept { return amount[(size_t) d]; }
};

// What the song's progress does to the heads: lower pitch and tone, shorter decay, more skin.
struct WearTerms
{
    float pitchCents = 0.0f;
    float tone = 0.0f;
    float decayFactor = 1.0f;
    float skinDb = 0.0f;
};

// How hard the strike was played.
struct VelocityTerms
{
    float tone = 0.0f;
    float levelDb = 0.0f;
    float skinFactor = 1.0f;
};

// Everything besides the strike's identity that shapes its per-hit values.
struct HitContext
{
    VelocityTerms velocity;
    float basePan = 0.0f;
    FluxAmounts flux;
    WearTerms wear;
    bool live = false;
    double sampleRate = fallbackSampleRate;
};

// The flux amounts: a dimension's own parameter when its manual switch is on, else a fixed share
// of the global flux.
FluxAmounts computeFluxAmounts (const RawParameters& params) noexcept;

// Wear at a position in bars: grows linearly from bar 0 to its full amount after the wear span.
WearTerms computeWear (float barPosition, const RawParameters& params) noexcept;

// The hit's hash: bar, tick, note, hit count and seed chained through the SplitMix64 finaliser.
// The tom, the velocity and the bar position are deliberately not part of it.
uint64_t hitHash (const HitRequest& request, uint32_t seed) noexcept;

// Draw k (1..9) of a hit: the k-th SplitMix64 value after `hash`, in [-1, 1).
float fluxDraw (uint64_t hash, int k) noexcept;

// The per-hit values of a strike. Deterministic: the same strike, context and seed always give
// the same values.
HitParams drawHitParams (const HitRequest& request, const HitContext& context, uint32_t seed) noexcept;
} // namespace kv
