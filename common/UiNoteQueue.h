#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace kv
{
// Notes played from the editor: a ring of 32 packed entries with one producer (the message
// thread) and one consumer (the audio thread). The producer never checks for a full ring, so an
// audio thread that falls more than 32 entries behind loses the oldest ones: it skips to the
// newest 32 and delivers each of them once, in order.
class UiNoteQueue
{
public:
    static constexpr int capacity = 32;

    struct Note
    {
        int note;
        bool isOn;
        int velocity; // 0..127
    };

    static constexpr int32_t pack (int note, bool isOn, int velocity) noexcept
    {
        return (note & 0xff) | (isOn ? 0x100 : 0) | ((velocity & 0xff) << 16);
    }

    static constexpr Note unpack (int32_t entry) noexcept { return { entry & 0xff, (entry & 0x100) != 0, (entry >> 16) & 0xff }; }

    // Message thread.
    void push (int note, bool isOn, int velocity) noexcept
    {
        const auto w = writeIndex.load (std::memory_order_relaxed);
        entries[(size_t) (w % capacity)].store (pack (note, isOn, velocity), std::memory_order_relaxed);
        writeIndex.store (w + 1, std::memory_order_release);
    }

    // Audio thread: hands every entry written since the last drain to `handle`, oldest first.
    template <typename Handler>
    void drain (Handler&& handle) noexcept
    {
        const auto w = writeIndex.load (std::memory_order_acquire);
        auto r = readIndex.load (std::memory_order_relaxed);
        if (w - r > (uint32_t) capacity) // the older slots were overwritten by newer entries
            r = w - (uint32_t) capacity;
        for (; r != w; ++r)
            handle (unpack (entries[(size_t) (r % capacity)].load (std::memory_order_relaxed)));
        readIndex.store (r, std::memory_order_release);
    }

private:
    std::array<std::atomic<int32_t>, capacity> entries {};
    std::atomic<uint32_t> writeIndex { 0 };
    std::atomic<uint32_t> readIndex { 0 };
};
} // namespace kv
