/*
 * Checks that typed knob text yields its leading decimal number, with optional sign, fraction and
 * exponent. Surrounding spaces and trailing units are ignored. Nothing is returned when no number
 * starts the text or the value overflows a double.
 */
#include "ui/kit/KnobTypedValue.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
struct TypedCase
{
    const char* text;
    std::optional<double> value;
};

TEST (KnobTypedValue, ReadsTheLeadingNumberOrNothing)
{
    // "1e" and "1,5" show that parsing keeps the longest valid prefix instead of failing.
    const TypedCase cases[] = {
        { "200", 200.0 },        { "200 Hz", 200.0 }, // a unit after the number
        { "1.5s", 1.5 },         { "-3", -3.0 },          { "+5", 5.0 },           { "1e3", 1000.0 },
        { "2.5e-1dB", 0.25 },    { "  42 ", 42.0 },       { ".5", 0.5 },           { "2.", 2.0 },
        { "1e", 1.0 },  // an exponent without digits is trailing text
        { "1,5", 1.0 }, // the decimal point is "."
        { "abc", std::nullopt }, { "", std::nullopt },    { "  ", std::nullopt },  { "Hz 200", std::nullopt },
        { "-", std::nullopt },   { "+", std::nullopt },   { ".", std::nullopt },   { "-.", std::nullopt },
        { "e5", std::nullopt },  { "inf", std::nullopt }, { "nan", std::nullopt }, { "1e999", std::nullopt }, // beyond a double
    };

    for (const auto& c : cases)
        EXPECT_EQ (vellumark::parseTypedKnobValue (c.text), c.value) << '"' << c.text << '"';
}
} // namespace
