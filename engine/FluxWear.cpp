/*
 * Turns a strike and the parameters into its per-hit values. computeFluxAmounts gives each of the
 * eight dimensions a 0..1 amount, computeWear turns the bar position into pitch, tone, decay and
 * skin terms, and hitHash folds the strike's identity and a seed into one 64-bit value.
 * drawHitParams derives numbered draws in [-1, 1) from that hash with fluxDraw, scales each by its
 * amount and largest change, and adds the wear and velocity terms from the context. Nothing here
 * keeps state, so equal inputs give equal values.
 */
#include "engine/FluxWear.h"

#include "common/Latency.h"
#include "common/SplitMix64.h"

#include <algorithm>
#include <cmath>

namespace kv
{
namespace
{
// One row of the table below: the dimension's manual switch, its own amount parameter and its
// share of the global flux.
struct FluxDimension
{
    Param manualSwitch;
    Param ownAmount;
    float shareOfFlux; // what the global flux gives the dimension when it is not set by hand
};

// In `Deviation` order.
// clang-format off
constexpr std::array<FluxDimension, numDeviations> fluxDimensions {{
    { fluxPitchManual,  fluxPitch,  0.55f },
    { fluxDecayManual,  fluxDecay,  0.4f },
    { fluxToneManual,   fluxTone,   0.55f },
    { fluxLevelManual,  fluxLevel,  0.9f },
    { fluxAttackManual, fluxAttack, 0.35f },
    { fluxPanManual,    fluxPan,    0.3f },
    { fluxTimingManual, fluxTiming, 1.0f },
    { fluxSkinManual,   fluxSkin,   0.85f },
}};
// clang-format on

// Full wear: -60 cents, tone -0.35, decays 20 % shorter, skin +4 dB.
constexpr float wearPitchCents = -60.0f;
constexpr float wearTone = -0.35f;
constexpr float wearDecayShortening = 0.2f;
constexpr float wearSkinDb = 4.0f;
constexpr float minWearSpanBars = 4.0f;
constexpr float maxWearSpanBars = 128.0f;

// Largest deviations at full flux amounts.
constexpr float maxPitchCents = 150.0f;
constexpr float maxDecayChange = 0.25f;
constexpr float maxToneChange = 0.3f;
constexpr float maxLevelDb = 4.0f;
constexpr float maxAttackMs = 8.0f;
constexpr float maxPanChange = 0.5f;
constexpr float maxTimingMs = (float) (studioDelaySeconds * 1000.0); // a STUDIO hit never sounds before it arrived
constexpr float maxSkinChange = 0.3f;

// Draw numbers passed to fluxDraw, starting at 1; pan takes two of them, so timing is draw 8 and
// skin draw 9.
enum Draw : int
{
    drawPitch = 1,
    drawDecay,
    drawTone,
    drawLevel,
    drawAttack,
    drawPanA,
    drawPanB,
    drawTiming,
    drawSkin
};

// Mixes one 32-bit input into the running hash and re-finalises, so each field changes every later
// step and the order of chaining matters.
uint64_t chain (uint64_t h, uint32_t input) noexcept
{
    return splitmix::finalise ((h ^ (uint64_t) input) + splitmix::golden);
}
} // namespace

// With flux at 50 and pitch not set by hand, pitch gets 0.5 x 0.55 = 0.275; with its switch on it
// takes its own parameter divided by 100. Neither value is clamped here.
FluxAmounts computeFluxAmounts (const RawParameters& params) noexcept
{
    FluxAmounts result;
    const float global = params[flux] / 100.0f;

    for (size_t d = 0; d < fluxDimensions.size(); ++d)
    {
        const auto& dimension = fluxDimensions[d];
        result.amount[d] = params.isOn (dimension.manualSwitch) ? params[dimension.ownAmount] / 100.0f : global * dimension.shareOfFlux;
    }
    return result;
}

WearTerms computeWear (float barPosition, const RawParameters& params) noexcept
{
    const float amount = std::clamp (params[wear] / 100.0f, 0.0f, 1.0f);
    const float span = std::clamp (params[wearSpan], minWearSpanBars, maxWearSpanBars);

    // Pre-roll (a negative position) wears nothing; so does a position that is not a number.
    const float w = barPosition > 0.0f ? amount * std::clamp (barPosition / span, 0.0f, 1.0f) : 0.0f;

    WearTerms terms;
    terms.pitchCents = wearPitchCents * w;
    terms.tone = wearTone * w;
    terms.decayFactor = 1.0f - wearDecayShortening * w;
    terms.skinDb = wearSkinDb * w;
    return terms;
}

uint64_t hitHash (const HitRequest& request, uint32_t seed) noexcept
{
    // The bar starts the chain; the signed fields are cast to 32-bit unsigned, keeping their bits.
    uint64_t h = splitmix::finalise (((uint64_t) request.bar ^ splitmix::golden) + splitmix::golden);
    h = chain (h, (uint32_t) request.tick);
    h = chain (h, (uint32_t) request.note);
    h = chain (h, (uint32_t) request.hitCount);
    return chain (h, seed);
}

float fluxDraw (uint64_t hash, int k) noexcept
{
    // Each k offsets the hash by k golden-ratio steps before finalising, giving a different value
    // per k from one hash.
    const auto z = splitmix::finalise (hash + (uint64_t) k * splitmix::golden);
    return 2.0f * splitmix::unitFromTopBits (z) - 1.0f;
}

HitParams drawHitParams (const HitRequest& request, const HitContext& context, uint32_t seed) noexcept
{
    const auto h = hitHash (request, seed);
    const auto& f = context.flux;

    const float r1 = fluxDraw (h, drawPitch);
    const float r2 = fluxDraw (h, drawDecay);
    const float r3 = fluxDraw (h, drawTone);
    const float r4 = fluxDraw (h, drawLevel);
    const float r5 = fluxDraw (h, drawAttack);
    // Small pan changes are more likely than large ones.
    const float panDraw = (fluxDraw (h, drawPanA) + fluxDraw (h, drawPanB)) / 2.0f; // triangular
    const float r8 = fluxDraw (h, drawTiming);
    const float r9 = fluxDraw (h, drawSkin);

    // LIVE strikes may only drag: a strike cannot be played before it arrives.
    const float j = context.live ? std::abs (r8) : r8;

    HitParams p;
    // Pitch amount 0.275 and r1 = -0.4 give 0.275 x 150 x -0.4 = -16.5 cents, added to the wear's
    // pitch.
    p.pitchOffsetCents = context.wear.pitchCents + f[devPitch] * maxPitchCents * r1;
    p.decayFactor = context.wear.decayFactor * (1.0f + f[devDecay] * maxDecayChange * r2);
    p.toneOffset = context.wear.tone + context.velocity.tone + f[devTone] * maxToneChange * r3;
    p.levelDb = f[devLevel] * maxLevelDb * r4 + context.velocity.levelDb;
    p.attackOffsetMs = f[devAttack] * maxAttackMs * r5;
    p.pan = context.basePan + f[devPan] * maxPanChange * panDraw;
    p.skinFactor = (1.0f + f[devSkin] * maxSkinChange * r9) * context.velocity.skinFactor;
    // Milliseconds to samples, rounded to nearest; with live on, j is never negative, so the
    // offset only delays.
    p.timingOffsetSamples = (int32_t) std::lround ((double) (j * f[devTiming] * maxTimingMs) * 0.001 * context.sampleRate);
    p.skinLevelAddDb = context.wear.skinDb;
    p.hash = h;

    // The published deviations are the draws scaled by the amounts alone, so each lies within plus
    // or minus its amount regardless of the largest changes above.
    p.deviations[devPitch] = r1 * f[devPitch];
    p.deviations[devDecay] = r2 * f[devDecay];
    p.deviations[devTone] = r3 * f[devTone];
    p.deviations[devLevel] = r4 * f[devLevel];
    p.deviations[devAttack] = r5 * f[devAttack];
    p.deviations[devPan] = panDraw * f[devPan];
    p.deviations[devTiming] = j * f[devTiming];
    p.deviations[devSkin] = r9 * f[devSkin];
    return p;
}
} // namespace kv
