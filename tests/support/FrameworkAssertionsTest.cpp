#include "support/FrameworkAssertions.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
// The Debug test run relies on this: a framework assertion that nobody expected fails the test.
TEST (FrameworkAssertions, FailTheTestUnlessExpected)
{
#if JUCE_DEBUG
    EXPECT_NONFATAL_FAILURE (jassertfalse, "JUCE Assertion failure");

    const kv::test::ScopedFrameworkAssertionsExpected expected;
    jassertfalse;
#else
    GTEST_SKIP() << "framework assertions are compiled out of this build";
#endif
}
} // namespace
