#pragma once

#include "tools/cli/CommandLine.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <sstream>

namespace kv::test
{
// What one run of the tool printed and returned.
struct ToolRun
{
    int code;
    juce::String out;
    juce::String err;
};

// Runs the tool's command line on `words`, as main() would, with its standard output and error
// captured.
inline ToolRun runTool (const juce::StringArray& words)
{
    std::vector<std::string> arguments;
    for (const auto& word : words)
        arguments.push_back (word.toStdString());

    std::ostringstream out, err;
    auto* oldOut = std::cout.rdbuf (out.rdbuf());
    auto* oldErr = std::cerr.rdbuf (err.rdbuf());
    const int code = kv::cli::runCommandLine (arguments);
    std::cout.rdbuf (oldOut);
    std::cerr.rdbuf (oldErr);
    return { code, juce::String (out.str()), juce::String (err.str()) };
}

// The same with the words of one line split at spaces (for words without spaces of their own).
inline ToolRun runTool (const juce::String& line)
{
    return runTool (juce::StringArray::fromTokens (line, " ", ""));
}
} // namespace kv::test
