#pragma once

#include <cstddef>

namespace kv::test
{
// Counts heap allocations made on the calling thread while a scope is alive. The global
// allocation functions of the test binary are replaced (AllocationCounter.cpp) so that every
// `new`, `new[]` and aligned `new` passes through the counter.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t allocations() const noexcept;

private:
    std::size_t startCount;
    bool wasCounting;
};
} // namespace kv::test
