#include "tools/cli/CommandLine.h"

#include <juce_events/juce_events.h>

int main (int argc, char* argv[])
{
    // The processor and its deferred task expect the framework's message thread: this one.
    const juce::ScopedJuceInitialiser_GUI framework;

    return kv::cli::runCommandLine ({ argv + 1, argv + argc });
}
