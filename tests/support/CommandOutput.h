#pragma once

#include <juce_core/juce_core.h>

#include <iostream>
#include <sstream>
#include <string>

namespace kv::test
{
// What a command of the command-line tool printed, and the exit code it returned.
struct CommandOutput
{
    int code = 0;
    std::string out;
    std::string err;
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

    std::string text() const { return captured.str(); }

private:
    std::ostream& stream;
    std::ostringstream captured;
    std::streambuf* previous;
};

// Runs a command with its standard output and error captured.
inline CommandOutput runCommand (int (*command) (const juce::StringArray&), const juce::StringArray& words)
{
    const ScopedStreamCapture out (std::cout), err (std::cerr);
    CommandOutput result;
    result.code = command (words);
    result.out = out.text();
    result.err = err.text();
    return result;
}
} // namespace kv::test
