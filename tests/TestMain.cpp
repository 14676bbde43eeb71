#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // Every instance scans the user's preset folder; the tests get an empty home of their own so
    // they never see or touch the real one.
    const auto home = juce::File::createTempFile ("kestravo-test-home");
    home.createDirectory();
   #if JUCE_WINDOWS
    _putenv_s ("APPDATA", home.getFullPathName().toRawUTF8());
   #else
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
   #endif

    // The processor, its parameter tree and its deferred task need the framework's message thread;
    // the test thread plays that part.
    juce::ScopedJuceInitialiser_GUI framework;
    ::testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();
    home.deleteRecursively();
    return result;
}
