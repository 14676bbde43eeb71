#include "engine/StrikeBuilder.h"

namespace kv
{
ScheduledHit makeStrike (int note, int tom, float velocity, int offset, const BlockTiming&,
                         const RawParameters&, int64_t sampleCounter, int32_t& hitCounter) noexcept
{
    // Placeholder until the strike engine lands: position and variation are not computed yet.
    ScheduledHit hit;
    hit.time = sampleCounter + offset;
    hit.request.note = note;
    hit.request.tom = tom;
    hit.request.velocity = velocity;
    ++hitCounter;
    return hit;
}
} // namespace kv
