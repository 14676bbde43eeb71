#include "CliArgs.h"
#include "Commands.h"

#include <juce_events/juce_events.h>

int main (int argc, char* argv[])
{
    // The processor and its deferred task expect the framework's message thread: this one.
    const juce::ScopedJuceInitialiser_GUI framework;

    juce::StringArray words;
    for (int i = 1; i < argc; ++i)
        words.add (juce::String::fromUTF8 (argv[i]));

    if (words.isEmpty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help")
        return kv::cli::printUsage();

    const auto name = words[0];
    words.remove (0);

    for (const auto& command : kv::cli::allCommands())
        if (name == command.name)
            return command.run (words);

    kv::cli::printError ("kestravo: unknown command '" + name + "'");
    return kv::cli::printUsage();
}
