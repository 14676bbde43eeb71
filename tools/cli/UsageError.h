#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>

namespace kv::cli
{
// A command refusing one of its arguments (a number out of range, a word that is no number). The
// command line reports it exactly as it reports the errors it finds itself while parsing: with
// the command's name and usage, and the usage-error exit code.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError (const juce::String& message) : std::runtime_error (message.toStdString()) {}
};
} // namespace kv::cli
