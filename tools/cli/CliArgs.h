#pragma once

#include "common/NumberText.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace kv::cli
{
// The words of one subcommand: flags ("--json"), options with a value ("--seed 12") and
// positional words, with helpers that report what is wrong instead of guessing.
class CliArgs
{
public:
    explicit CliArgs (const juce::StringArray& words) : remaining (words) {}

    // Removes a flag; true when it was present.
    bool takeFlag (const juce::String& name)
    {
        const int index = remaining.indexOf (name);
        if (index < 0)
            return false;
        remaining.remove (index);
        return true;
    }

    // Removes an option and its value. Returns nothing when absent; sets `error` when the value is missing.
    std::optional<juce::String> takeOption (const juce::String& name)
    {
        const int index = remaining.indexOf (name);
        if (index < 0)
            return std::nullopt;
        if (index + 1 >= remaining.size())
        {
            error = name + " needs a value";
            remaining.remove (index);
            return std::nullopt;
        }
        const auto value = remaining[index + 1];
        remaining.removeRange (index, 2);
        return value;
    }

    // Every value of a repeatable option, in order.
    juce::StringArray takeAllOptions (const juce::String& name)
    {
        juce::StringArray values;
        while (auto value = takeOption (name))
            values.add (*value);
        return values;
    }

    // Parses a whole decimal integer within [lo, hi]; sets `error` otherwise.
    std::optional<int> parseInt (const juce::String& text, const juce::String& what, int lo, int hi)
    {
        const auto trimmed = text.trim();
        if (trimmed.isEmpty() || ! trimmed.trimCharactersAtStart ("-").containsOnly ("0123456789") || trimmed.length() > 10)
            return fail<int> (what + " must be a whole number, not '" + text + "'");
        const auto value = trimmed.getLargeIntValue();
        if (value < lo || value > hi)
            return fail<int> (what + " must lie between " + juce::String (lo) + " and " + juce::String (hi));
        return (int) value;
    }

    // Parses a finite decimal number within [lo, hi]; sets `error` otherwise.
    std::optional<double> parseNumber (const juce::String& text, const juce::String& what, double lo, double hi)
    {
        const auto number = parseFiniteNumber (text);
        if (! number)
            return fail<double> (what + " must be a number, not '" + text + "'");
        const double value = *number;
        if (value < lo || value > hi)
            return fail<double> (what + " must lie between " + juce::String (lo) + " and " + juce::String (hi));
        return value;
    }

    // Positional words left once every known option was taken; anything starting with "--" is unknown.
    juce::StringArray positional()
    {
        for (const auto& word : remaining)
            if (word.startsWith ("--") && error.isEmpty())
                error = "unknown option " + word;
        return remaining;
    }

    bool ok() const noexcept { return error.isEmpty(); }
    const juce::String& errorText() const noexcept { return error; }

private:
    template <typename T>
    std::optional<T> fail (const juce::String& message)
    {
        if (error.isEmpty())
            error = message;
        return std::nullopt;
    }

    juce::StringArray remaining;
    juce::String error;
};

// Writes to standard output / standard error, one line each.
void printLine (const juce::String& text);
void printError (const juce::String& text);
} // namespace kv::cli
