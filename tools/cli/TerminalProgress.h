#pragma once

#include <juce_core/juce_core.h>

namespace kv::cli
{
// A progress line on the terminal for work that takes more than a couple of seconds; silent for
// quick work and when standard error is not a terminal.
class TerminalProgress
{
public:
    explicit TerminalProgress (juce::String label);

    void update (double fraction);
    void finish();

private:
    juce::String label;
    juce::uint32 started;
    juce::uint32 lastShown = 0;
    bool shown = false;
    bool enabled;
};
} // namespace kv::cli
