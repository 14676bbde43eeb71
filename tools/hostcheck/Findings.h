#pragma once

// What the host check found: every check prints one line, and the failures are counted for the
// exit status.

#include <juce_core/juce_core.h>

#include <iostream>

namespace kv::hostcheck
{
class Findings
{
public:
    void check (bool ok, const juce::String& what)
    {
        std::cout << (ok ? "PASS  " : "FAIL  ") << what << std::endl;
        if (! ok)
            ++failures;
    }

    template <typename A, typename B>
    void equal (const A& actual, const B& expected, const juce::String& what)
    {
        const bool ok = actual == expected;
        check (ok, what + (ok ? juce::String() : " (got '" + toText (actual) + "', expected '" + toText (expected) + "')"));
    }

    static void info (const juce::String& what) { std::cout << "INFO  " << what << std::endl; }

    int failures = 0;

private:
    template <typename T>
    static juce::String toText (const T& value)
    {
        return juce::String (value);
    }
};
} // namespace kv::hostcheck
