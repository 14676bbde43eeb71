/*
 * Prints a self-overwriting percentage line to standard error. It does so only when standard error
 * is a terminal and the work has run past quietMilliseconds. update rate-limits redraws, and
 * finish closes a shown line at 100 %.
 */
#include "tools/cli/TerminalProgress.h"

#include <cstdio>
#include <iostream>

#if JUCE_WINDOWS
 #include <io.h>
 #define KV_ISATTY _isatty
 #define KV_FILENO _fileno
#else
 #include <unistd.h>
 #define KV_ISATTY isatty
 #define KV_FILENO fileno
#endif

namespace kv::cli
{
namespace
{
constexpr juce::uint32 quietMilliseconds = 2000;
constexpr juce::uint32 refreshMilliseconds = 250;
} // namespace

TerminalProgress::TerminalProgress (juce::String labelToShow)
    : label (std::move (labelToShow)), started (juce::Time::getMillisecondCounter()), enabled (KV_ISATTY (KV_FILENO (stderr)) != 0)
{
}

void TerminalProgress::update (double fraction)
{
    const auto now = juce::Time::getMillisecondCounter();
    // Unsigned differences stay right across counter wraparound; lastShown starting at 0 lets the
    // first update past the quiet period show.
    if (! enabled || now - started < quietMilliseconds || now - lastShown < refreshMilliseconds)
        return;

    lastShown = now;
    shown = true;
    std::cerr << '\r' << label << ' ' << juce::roundToInt (juce::jlimit (0.0, 1.0, fraction) * 100.0) << " %   " << std::flush;
}

void TerminalProgress::finish()
{
    if (shown)
        std::cerr << '\r' << label << " 100 %   \n" << std::flush;
}
} // namespace kv::cli
