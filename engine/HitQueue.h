#pragma once

#include "engine/Hit.h"

#include <array>
#include <cstddef>

namespace kv
{
constexpr int hitQueueCapacity = 256;

// Pending hits: a fixed ring of 256 entries. A full queue drops its oldest entry.
class HitQueue
{
public:
    struct DueHit
    {
        int offset;   // sample offset inside the block
        int slot;     // storage slot of the entry
        int sequence; // position in queue order, breaks ties between equal offsets
    };

    void clear() noexcept
    {
        head = 0;
        count = 0;
    }

    void push (const ScheduledHit& hit) noexcept;

    // Collects the entries due in [blockStart, blockStart + numSamples), sorted by offset and then
    // by queue order, into `due`; returns how many there are.
    int collectDue (int64_t blockStart, int numSamples, std::array<DueHit, hitQueueCapacity>& due) const noexcept;

    // Keeps the entries not yet consumed, in queue order, from slot 0 onwards.
    void compact() noexcept;

    ScheduledHit& slot (int index) noexcept { return entries[(size_t) index]; }
    const ScheduledHit& slot (int index) const noexcept { return entries[(size_t) index]; }

    // The i-th pending entry in queue order (0 = oldest).
    const ScheduledHit& at (int i) const noexcept { return entries[(size_t) ((head + i) % hitQueueCapacity)]; }

    int size() const noexcept { return count; }
    int headIndex() const noexcept { return head; }

private:
    std::array<ScheduledHit, hitQueueCapacity> entries {};
    std::array<ScheduledHit, hitQueueCapacity> scratch {}; // compaction storage, never reallocated
    int head = 0;
    int count = 0;
};
} // namespace kv
