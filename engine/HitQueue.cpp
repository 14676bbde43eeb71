/*
 * Stores pending hits in a 256-entry ring: push appends, collectDue lists a block's due entries in
 * time order without changing them, and compact closes the gaps left by entries marked consumed.
 */
#include "engine/HitQueue.h"

#include <algorithm>

namespace kv
{
void HitQueue::push (const ScheduledHit& hit) noexcept
{
    if (count < hitQueueCapacity)
    {
        entries[(size_t) ((head + count) % hitQueueCapacity)] = hit;
        ++count;
        return;
    }

    // When full the head moves on and the new hit takes the oldest entry's slot, which is now the
    // newest position.
    head = (head + 1) % hitQueueCapacity;
    entries[(size_t) ((head + count - 1) % hitQueueCapacity)] = hit;
}

int HitQueue::collectDue (int64_t blockStart, int numSamples, std::array<DueHit, hitQueueCapacity>& due) const noexcept
{
    int numDue = 0;
    const auto blockEnd = blockStart + numSamples;

    for (int sequence = 0; sequence < count; ++sequence)
    {
        const int index = (head + sequence) % hitQueueCapacity;
        const auto time = entries[(size_t) index].time;
        if (time >= blockStart && time < blockEnd)
            due[(size_t) numDue++] = { (int) (time - blockStart), index, sequence };
    }

    // Equal offsets keep queue order, so hits at one sample start oldest first.
    std::sort (due.begin(), due.begin() + numDue,
               [] (const DueHit& a, const DueHit& b) { return a.offset != b.offset ? a.offset < b.offset : a.sequence < b.sequence; });
    return numDue;
}

void HitQueue::compact() noexcept
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const auto& entry = entries[(size_t) ((head + i) % hitQueueCapacity)];
        if (entry.time != ScheduledHit::consumed)
            scratch[(size_t) kept++] = entry;
    }

    // Rebuilt from slot 0, so slot indices from an earlier collectDue are stale afterwards.
    std::copy (scratch.begin(), scratch.begin() + kept, entries.begin());
    head = 0;
    count = kept;
}
} // namespace kv
