#pragma once

#include <atomic>

namespace kv::test
{
// In Debug builds a failed framework assertion fails the running test (see TestMain.cpp), except
// inside this scope: tests that feed deliberately damaged data through the framework's readers
// expect it to complain, and check instead that the instrument comes to no harm.
class ScopedFrameworkAssertionsExpected
{
public:
    ScopedFrameworkAssertionsExpected() noexcept { ++activeScopes(); }
    ~ScopedFrameworkAssertionsExpected() { --activeScopes(); }

    ScopedFrameworkAssertionsExpected (const ScopedFrameworkAssertionsExpected&) = delete;
    ScopedFrameworkAssertionsExpected& operator= (const ScopedFrameworkAssertionsExpected&) = delete;

    static bool anyActive() noexcept { return activeScopes().load() > 0; }

private:
    static std::atomic<int>& activeScopes() noexcept
    {
        static std::atomic<int> count { 0 };
        return count;
    }
};
} // namespace kv::test
