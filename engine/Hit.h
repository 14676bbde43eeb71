#pragma once

#include "common/Deviations.h"

#include <array>
#include <cstdint>

namespace kv
{
// A strike is the act of playing a tom (`strikeTom`); everything a strike produces and carries is
// named for the hit: `HitRequest`, `HitParams`, the `ScheduledHit` waiting in the `HitQueue`, the
// hit hash, the hit counter and the hit stamps.

// The musical identity of one strike; bar, tick, note, tom and hit count seed its variation.
struct HitRequest
{
    uint32_t bar = 0;
    int32_t tick = 0;
    int32_t note = 0;
    int32_t tom = 0;
    int32_t hitCount = 0;
    float velocity = 0.0f;
    float barPosition = 0.0f;
};

// The per-hit values a strike carries to its voice.
struct HitParams
{
    float pitchOffsetCents = 0.0f;
    float decayFactor = 1.0f;
    float toneOffset = 0.0f;
    float levelDb = 0.0f;
    float attackOffsetMs = 0.0f;
    float pan = 0.0f;
    float skinFactor = 1.0f;
    int32_t timingOffsetSamples = 0;
    float skinLevelAddDb = 0.0f;
    uint64_t hash = 0;
    std::array<float, numDeviations> deviations {};
};

// A hit waiting in the hit queue for its sample time.
struct ScheduledHit
{
    static constexpr int64_t consumed = -1;

    int64_t time = consumed; // absolute sample-counter time; -1 once started
    HitRequest request;
    HitParams params;
};
} // namespace kv
