#include "support/ScopedTemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    // Every instance scans the user's preset folder; the tests get an empty home of their own so
    // they never see or touch the real one.
    const kv::test::ScopedTemporaryHome home;

    // The processor, its parameter tree and its deferred task need the framework's message thread;
    // the test thread plays that part.
    juce::ScopedJuceInitialiser_GUI framework;
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
