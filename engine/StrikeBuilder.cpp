#include "engine/StrikeBuilder.h"

#include "plugin/Latency.h"

namespace kv
{
ScheduledHit makeStrike (int note, int tom, float velocity, int offset, const BlockTiming& timing,
                         const RawParameters& params, int64_t sampleCounter, int32_t& hitCounter) noexcept
{
    // Placeholder until the strike engine lands: position and variation are not computed yet.
    ScheduledHit hit;
    hit.time = sampleCounter + offset + (params.isOn (timingMode) ? 0 : studioDelaySamples (timing.sampleRate));
    hit.request.note = note;
    hit.request.tom = tom;
    hit.request.velocity = velocity;
    ++hitCounter;
    return hit;
}
} // namespace kv
