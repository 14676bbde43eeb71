/*
 * Reads numbers given on the command line, throwing UsageError that names the argument when the
 * text is not a number of the asked kind or lies outside inclusive bounds.
 */
#include "tools/cli/ArgumentNumbers.h"

#include "common/NumberText.h"
#include "tools/cli/UsageError.h"

#include <limits>

namespace kv::cli
{
namespace
{
template <typename Number>
void requireWithin (Number value, const juce::String& what, Number lo, Number hi)
{
    if (value < lo || value > hi)
        throw UsageError (what + " must lie between " + juce::String (lo) + " and " + juce::String (hi));
}
} // namespace

int readWholeNumber (const std::string& text, const juce::String& what, int lo, int hi)
{
    const auto trimmed = juce::String (text).trim();
    // Only one leading minus is stripped, so "--5" keeps a '-' and fails the digit check.
    const auto digits = trimmed.startsWithChar ('-') ? trimmed.substring (1) : trimmed;

    // Ten digits hold every int; longer runs would overflow the reading below.
    constexpr int maxDigits = std::numeric_limits<int>::digits10 + 1;
    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > maxDigits)
        throw UsageError (what + " must be a whole number, not '" + juce::String (text) + "'");

    // Read as 64-bit, because ten digits such as 9999999999 exceed int. The range check sees the
    // true value before the narrowing cast.
    const auto value = trimmed.getLargeIntValue();
    requireWithin<juce::int64> (value, what, lo, hi);
    return (int) value;
}

double readNumber (const std::string& text, const juce::String& what, double lo, double hi)
{
    // Rejection of non-finite or trailing text is left to parseFiniteNumber.
    const auto number = parseFiniteNumber (juce::String (text));
    if (! number.has_value())
        throw UsageError (what + " must be a number, not '" + juce::String (text) + "'");

    requireWithin (*number, what, lo, hi);
    return *number;
}
} // namespace kv::cli
