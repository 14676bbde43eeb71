/*
 * Replaces the global allocation and release functions so that every plain, array, nothrow and
 * aligned `new` or `delete` goes through `malloc`, `aligned_alloc` or `free`. While a thread-local
 * flag is set, each call also bumps a per-thread counter. `ScopedAllocationCounter` records both
 * counters and the flag when it is built, turns counting on, and puts the earlier flag back when
 * it dies. Its queries report the difference since construction, so nested scopes each see their
 * own totals and only the calling thread's calls.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local std::size_t allocationCount = 0;
thread_local std::size_t releaseCount = 0;

void release (void* p) noexcept
{
    // A null pointer is not counted, so deleting null leaves the release count unchanged.
    if (counting && p != nullptr)
        ++releaseCount;
    std::free (p);
}

void* allocate (std::size_t size)
{
    if (counting)
        ++allocationCount;
    // `malloc(0)` may return null, so a zero-size request asks for one byte rather than throwing
    // `bad_alloc`.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        ++allocationCount;
    const auto align = static_cast<std::size_t> (alignment);
    // `aligned_alloc` wants a size that is a multiple of the alignment: size 10 at alignment 64
    // becomes (10 + 63) / 64 × 64 = 64.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn the `bad_alloc` from `allocate` into a null return.
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}

void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}

namespace kv::test
{
// The earlier flag is kept so that an inner counter ending does not switch counting off for an
// outer one.
ScopedAllocationCounter::ScopedAllocationCounter() : startCount (allocationCount), startFrees (releaseCount), wasCounting (counting)
{
    counting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    counting = wasCounting;
}

std::size_t ScopedAllocationCounter::allocations() const noexcept
{
    // The counters are thread-local, so allocations made by other threads never appear here.
    return allocationCount - startCount;
}

std::size_t ScopedAllocationCounter::deallocations() const noexcept
{
    return releaseCount - startFrees;
}
} // namespace kv::test
