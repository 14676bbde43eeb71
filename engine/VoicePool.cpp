#include "engine/VoicePool.h"

namespace kv
{
void VoicePool::prepare (double) {}

void VoicePool::startVoice (const ScheduledHit& hit, const RawParameters&, int32_t, const SamplePtr&, const SampleView&,
                            EditorLink& link) noexcept
{
    for (size_t i = 0; i < numDeviations; ++i)
        link.lastHitDeviations[i].store (hit.params.deviations[i], std::memory_order_relaxed);
}

void VoicePool::render (int, int, float* const*, float* const*) noexcept {}

float VoicePool::samplePlayhead() const noexcept { return -1.0f; }

int VoicePool::numActiveVoices() const noexcept { return 0; }
} // namespace kv
