#include "engine/ScheduledHitBuilder.h"

#include "common/Latency.h"

#include <algorithm>
#include <cmath>

namespace kv
{
namespace
{
enum RepeatMode : int
{
    repeatLocked = 0,
    repeatEvolve = 1
    // anything else plays FREE
};

// Velocity shaping: the curve knob moves the exponent from 2 (soft) down to 0.5 (hard).
constexpr float curveExponentAtZero = 2.0f;
constexpr float curveExponentRange = 1.5f;
constexpr float velocityPivot = 0.75f; // the velocity that leaves tone and skin alone
constexpr float velocityToneScale = 0.4f;
constexpr float velocitySkinScale = 0.6f;
constexpr float minVelocityGain = 0.000001f;

constexpr double barWrap = 4294967296.0; // bars seed the hash as unsigned 32-bit values

uint32_t barForHash (double bar) noexcept
{
    // fmod keeps the conversion defined for any finite bar, pre-roll (negative) bars included.
    return (uint32_t) (int64_t) std::fmod (bar, barWrap);
}
} // namespace

VelocityTerms computeVelocityTerms (float velocity, const RawParameters& params) noexcept
{
    const float v = std::clamp (velocity, 0.0f, 1.0f);
    const float k = std::pow (v, curveExponentAtZero - curveExponentRange * params[velocityCurve]);

    VelocityTerms terms;
    terms.tone = params[velToTone] / 100.0f * (k - velocityPivot) * velocityToneScale;
    terms.levelDb = 20.0f * std::log10 (std::max (minVelocityGain, k));
    terms.skinFactor = params[velToSkin] / 100.0f * (k - velocityPivot) * velocitySkinScale + 1.0f;
    return terms;
}

ScheduledHit makeScheduledHit (int note, int tom, float velocity, int offset, const BlockTiming& timing, const RawParameters& params,
                               int64_t sampleCounter, int32_t& hitCounter) noexcept
{
    const double sampleRate = timing.sampleRate > 0.0 ? timing.sampleRate : fallbackSampleRate;
    const int beatsPerBar = timing.beatsPerBar >= 1 ? timing.beatsPerBar : fallbackBeatsPerBar;
    const int ticksPerBar = beatsPerBar * ticksPerQuarter;

    // Musical position of the strike, in quarter notes; a host position that is not a number
    // counts as the song's start.
    double position = (double) offset / sampleRate * timing.tempo / 60.0 + timing.position;
    if (! std::isfinite (position))
        position = 0.0;

    const double bar = std::floor (position / beatsPerBar);
    const auto tick = std::clamp (std::llround ((position - bar * beatsPerBar) * ticksPerQuarter), 0LL, (long long) ticksPerBar - 1);

    HitRequest request;
    request.bar = barForHash (bar);
    request.tick = (int32_t) tick;
    request.note = note;
    request.tom = tom;
    request.velocity = velocity;
    request.barPosition = (float) (position / beatsPerBar);

    // Without a running transport the position is only the engine clock: no bars to evolve over,
    // and wear only if it is meant to keep growing with the time the instrument runs.
    if (! timing.transportRunning())
    {
        request.bar = 0;
        if (params.isOn (wearResetOnStop))
            request.barPosition = 0.0f;
    }

    switch (params.asInt (repeatMode))
    {
        case repeatLocked:
            request.bar = 0;
            request.hitCount = 0;
            break;
        case repeatEvolve: request.hitCount = 0; break;
        default:
            request.bar = 0;
            request.hitCount = hitCounter;
            break;
    }

    // Wraps instead of overflowing on very long sessions.
    hitCounter = (int32_t) ((uint32_t) hitCounter + 1u);

    HitContext context;
    context.velocity = computeVelocityTerms (velocity, params);
    context.basePan = params[tomPan (std::clamp (tom, 0, numToms - 1))];
    context.flux = computeFluxAmounts (params);
    context.wear = computeWear (request.barPosition, params);
    context.live = timing.live;
    context.sampleRate = sampleRate;

    ScheduledHit hit;
    hit.request = request;
    hit.params = drawHitParams (request, context, (uint32_t) params.asInt (globalSeed));
    hit.time = sampleCounter + hit.params.timingOffsetSamples + offset + (timing.live ? 0 : studioDelaySamples (sampleRate));
    return hit;
}
} // namespace kv
