#include "ui/kit/KnobTypedValue.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vellumark
{
namespace
{
bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
} // namespace

std::optional<double> parseTypedKnobValue (const juce::String& text)
{
    const std::string utf8 = text.toStdString();
    const char* position = utf8.data();
    const char* const end = position + utf8.size();

    while (position != end && isBlank (*position))
        ++position;

    // The standard reader takes "-" but not "+"; it also reads "inf", "nan" and bare exponents,
    // which are no number anyone types into a knob, so a digit must come first.
    bool negative = false;
    if (position != end && (*position == '+' || *position == '-'))
    {
        negative = *position == '-';
        ++position;
    }

    const bool startsWithDigit = position != end && isDigit (*position);
    const bool startsWithPointAndDigit = end - position >= 2 && position[0] == '.' && isDigit (position[1]);
    if (! startsWithDigit && ! startsWithPointAndDigit)
        return std::nullopt;

    double magnitude = 0.0;
    const auto [stop, error] = std::from_chars (position, end, magnitude, std::chars_format::general);
    if (error != std::errc() || stop == position || ! std::isfinite (magnitude))
        return std::nullopt;

    return negative ? -magnitude : magnitude;
}
} // namespace vellumark
