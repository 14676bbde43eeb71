#pragma once

#include <cstddef>

namespace kv::test
{
// Counts heap allocations and releases made on the calling thread while a scope is alive. The global
// allocation functions of the test binary are replaced (AllocationCounter.cpp) so that every
// `new`, `new[]` and aligned `new` passes through the counter.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t allocations() const noexcept;
    std::size_t deallocations() const noexcept;

private:
    std::size_t startCount;
    std::size_t startFrees;
    bool wasCounting;
};
} // namespace kv::test
