#include "common/UiNoteQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
TEST (UiNoteQueue, DeliversNotesInOrder)
{
    kv::UiNoteQueue queue;
    queue.push (38, true, 100);
    queue.push (38, false, 0);
    queue.push (127, true, 127);

    std::vector<kv::UiNoteQueue::Note> seen;
    queue.drain ([&] (const kv::UiNoteQueue::Note& n) { seen.push_back (n); });
    ASSERT_EQ (seen.size(), 3u);
    EXPECT_EQ (seen[0].note, 38);
    EXPECT_TRUE (seen[0].isOn);
    EXPECT_EQ (seen[0].velocity, 100);
    EXPECT_FALSE (seen[1].isOn);
    EXPECT_EQ (seen[2].note, 127);
    EXPECT_EQ (seen[2].velocity, 127);

    // Packed layout: note in bits 0-7, on flag in bit 8, velocity in bits 16-23.
    EXPECT_EQ (kv::UiNoteQueue::pack (40, true, 64), 40 | 0x100 | (64 << 16));
}

// A reader that fell behind by more than the ring holds gets the newest 32 entries, each once and
// in order: a note played twice, or a lost note-off that leaves a fill playing, would be audible.
TEST (UiNoteQueue, FallingBehindLosesOnlyTheOldestEntries)
{
    for (const int written : { 31, 32, 33, 40, 100 })
    {
        kv::UiNoteQueue queue;
        for (int i = 0; i < written; ++i)
            queue.push (i, i % 2 == 0, 1); // alternating on and off

        std::vector<kv::UiNoteQueue::Note> seen;
        queue.drain ([&] (const kv::UiNoteQueue::Note& n) { seen.push_back (n); });

        const int first = std::max (0, written - kv::UiNoteQueue::capacity);
        ASSERT_EQ ((int) seen.size(), written - first) << written << " written";
        for (size_t k = 0; k < seen.size(); ++k)
        {
            EXPECT_EQ (seen[k].note, first + (int) k) << written << " written";
            EXPECT_EQ (seen[k].isOn, (first + (int) k) % 2 == 0);
        }

        // Caught up: nothing is delivered again, and new entries follow on.
        seen.clear();
        queue.drain ([&] (const kv::UiNoteQueue::Note& n) { seen.push_back (n); });
        EXPECT_TRUE (seen.empty());
        queue.push (60, false, 0);
        queue.drain ([&] (const kv::UiNoteQueue::Note& n) { seen.push_back (n); });
        ASSERT_EQ (seen.size(), 1u);
        EXPECT_EQ (seen[0].note, 60);
    }
}
} // namespace
