/*
 * Tests of the fixed-capacity hit queue. `collectDue` picks the hits inside a block and sorts them
 * by offset, with ties kept in push order. Consumed hits are marked through `slot` and removed by
 * `compact`. A push onto a full queue drops the oldest entry.
 */
#include "engine/HitQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Only the time and the note are set; the note serves as a tag to tell the entries apart.
kv::ScheduledHit hitAt (int64_t time, int note)
{
    kv::ScheduledHit hit;
    hit.time = time;
    hit.request.note = note;
    return hit;
}
} // namespace

TEST (HitQueue, DueHitsComeSortedByOffsetThenQueueOrder)
{
    kv::HitQueue queue;
    queue.push (hitAt (1030, 1));
    queue.push (hitAt (1010, 2));
    queue.push (hitAt (1030, 3));
    queue.push (hitAt (2000, 4)); // a later block
    queue.push (hitAt (999, 5));  // before this block

    std::array<kv::HitQueue::DueHit, kv::hitQueueCapacity> due {};
    // The block covers times 1000 to 1511, so 1010, 1030 and 1030 are due while 999 and 2000 are
    // not. Each offset is measured from the block start, so 1010 gives 10.
    const int n = queue.collectDue (1000, 512, due);
    ASSERT_EQ (n, 3);
    EXPECT_EQ (due[0].offset, 10);
    EXPECT_EQ (queue.slot (due[0].slot).request.note, 2);
    EXPECT_EQ (queue.slot (due[1].slot).request.note, 1);
    EXPECT_EQ (queue.slot (due[2].slot).request.note, 3);

    // Marking the collected hits as consumed lets `compact` remove them, which leaves notes 4 and
    // 5 in push order from index 0.
    for (int i = 0; i < n; ++i)
        queue.slot (due[(size_t) i].slot).time = kv::ScheduledHit::consumed;
    queue.compact();

    ASSERT_EQ (queue.size(), 2);
    EXPECT_EQ (queue.headIndex(), 0);
    EXPECT_EQ (queue.at (0).request.note, 4);
    EXPECT_EQ (queue.at (1).request.note, 5);
}

TEST (HitQueue, AFullQueueDropsItsOldestEntry)
{
    kv::HitQueue queue;
    // One push past capacity: note 0 is dropped, and the last index holds the note equal to the
    // capacity.
    for (int i = 0; i < kv::hitQueueCapacity + 1; ++i)
        queue.push (hitAt (5000 + i, i));

    ASSERT_EQ (queue.size(), kv::hitQueueCapacity);
    EXPECT_EQ (queue.at (0).request.note, 1);                          // the first one is gone
    EXPECT_EQ (queue.at (kv::hitQueueCapacity - 1).request.note, 256); // the newest is last

    queue.compact();
    EXPECT_EQ (queue.at (0).request.note, 1);
    EXPECT_EQ (queue.size(), kv::hitQueueCapacity);
}
