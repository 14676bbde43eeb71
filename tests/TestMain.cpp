#include "support/FrameworkAssertions.h"
#include "support/ScopedTemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
// In Debug builds the framework reports a failed jassert through the current logger (and would
// otherwise only print it): here it fails the running test, so assertions fire in the test suite.
class AssertionsFailTests final : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
        {
            if (! kv::test::ScopedFrameworkAssertionsExpected::anyActive())
                ADD_FAILURE() << message;
        }
        else
            std::cerr << message << std::endl;
    }
};
} // namespace

int main (int argc, char** argv)
{
    // Every instance scans the user's preset folder; the tests get an empty home of their own so
    // they never see or touch the real one.
    const kv::test::ScopedTemporaryHome home;

    AssertionsFailTests assertionLogger;
    juce::Logger::setCurrentLogger (&assertionLogger);

    // The processor, its parameter tree and its deferred task need the framework's message thread;
    // the test thread plays that part.
    juce::ScopedJuceInitialiser_GUI framework;
    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
