#pragma once

#include "tools/cli/CommandLine.h"

#include <juce_core/juce_core.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test
{
// What one run of the command-line tool printed, and the exit code it returned.
struct CommandOutput
{
    int code = 0;
    juce::String out;
    juce::String err;
};

// Sends everything written to a standard stream into a string for the lifetime of the object;
// the stream gets its own buffer back afterwards, even when the command throws.
class ScopedStreamCapture
{
public:
    explicit ScopedStreamCapture (std::ostream& streamToCapture) : stream (streamToCapture), previous (stream.rdbuf (captured.rdbuf())) {}

    ~ScopedStreamCapture() { stream.rdbuf (previous); }

    ScopedStreamCapture (const ScopedStreamCapture&) = delete;
    ScopedStreamCapture& operator= (const ScopedStreamCapture&) = delete;

    juce::String text() const { return juce::String (captured.str()); }

private:
    std::ostream& stream;
    std::ostringstream captured;
    std::streambuf* previous;
};

// Runs the tool's command line on `words`, as main() would, with its standard output and error
// captured.
inline CommandOutput runCommand (const juce::StringArray& words)
{
    std::vector<std::string> arguments;
    for (const auto& word : words)
        arguments.push_back (word.toStdString());

    const ScopedStreamCapture out (std::cout), err (std::cerr);
    CommandOutput result;
    result.code = kv::cli::runCommandLine (arguments);
    result.out = out.text();
    result.err = err.text();
    return result;
}

// The same with the words of one line split at spaces (for words without spaces of their own).
inline CommandOutput runCommand (const juce::String& line)
{
    return runCommand (juce::StringArray::fromTokens (line, " ", ""));
}
} // namespace kv::test
