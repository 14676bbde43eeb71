#pragma once

#include <juce_core/juce_core.h>

#include <span>

namespace kv::cli
{
// One subcommand of the tool; `run` receives the words after the subcommand's name and returns
// the process exit code.
struct Command
{
    const char* name;
    const char* usage;
    int (*run) (const juce::StringArray& args);
};

std::span<const Command> allCommands();

int printUsage();
} // namespace kv::cli
