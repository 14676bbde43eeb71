/*
 * Tests two layers of knob value text. formatKnobValue renders a value by style and range,
 * rounding halves away from zero. The time, frequency and decibel cell formatters round halves to
 * even. cellFormatterFor supplies a formatter only for those three styles.
 */
#include "ui/kit/KnobCellFormatters.h"
#include "ui/kit/KnobValueText.h"

#include <gtest/gtest.h>

namespace
{
using vellumark::KnobValueStyle;

struct KnobTextCase
{
    KnobValueStyle style;
    double minimum, maximum, value;
    const char* text;
};

// The knob's own texts round halves away from zero.
TEST (KnobValueText, KnobStylesReadAsTheDialShowsThem)
{
    // Plain shows an integer when within 0.05 of one, else one decimal: 4.97 gives "5", 5.06 gives
    // "5.1". RangePercent maps the value onto the range: 0.125 of 0 to 1 is 12.5, which rounds
    // away from zero to 13. Percent puts a space before "%" and the others don't. BipolarPercent
    // scales each side by its own end: -12 of -24 is -50% and 3 of 6 is +50%. 0.4 rounds to 0 and
    // takes no sign.
    const KnobTextCase cases[] = {
        { KnobValueStyle::Plain, 0, 10, 5.0, "5" },
        { KnobValueStyle::Plain, 0, 10, 5.5, "5.5" },
        { KnobValueStyle::Plain, 1, 64, 32.0, "32" },
        { KnobValueStyle::Plain, 0, 10, 4.97, "5" },     // within 0.05 of an integer
        { KnobValueStyle::Plain, 0, 10, 5.06, "5.1" },   // just outside
        { KnobValueStyle::Plain, -5, 5, -0.02, "0" },    // never "-0"
        { KnobValueStyle::Plain, -5, 5, -2.25, "-2.3" }, // half away from zero
        { KnobValueStyle::Percent, 0, 100, 42.5, "43 %" },
        { KnobValueStyle::RangePercent, 0, 1, 0.18, "18%" },
        { KnobValueStyle::RangePercent, 0, 1, 0.125, "13%" },
        { KnobValueStyle::RangePercent, 20, 20, 20.0, "0%" }, // an empty range
        { KnobValueStyle::BipolarPercent, -100, 100, -40.0, "-40%" },
        { KnobValueStyle::BipolarPercent, -100, 100, 40.0, "+40%" },
        { KnobValueStyle::BipolarPercent, -100, 100, 0.4, "0%" }, // rounds below 1: no plus sign
        { KnobValueStyle::BipolarPercent, -100, 100, 0.5, "+1%" },
        { KnobValueStyle::BipolarPercent, -100, 100, -0.5, "-1%" },
        { KnobValueStyle::BipolarPercent, -24, 6, -12.0, "-50%" }, // each side against its own end
        { KnobValueStyle::BipolarPercent, -24, 6, 3.0, "+50%" },
        { KnobValueStyle::BipolarPercent, 0, 0, 3.0, "0%" },
        // Without their cell's formatter these read as plain numbers.
        { KnobValueStyle::Time, 1, 3000, 1500.0, "1500" },
        { KnobValueStyle::Frequency, 60, 400, 98.25, "98.3" },
    };

    // On failure, the style number and the value identify the case.
    for (const auto& c : cases)
        EXPECT_EQ (vellumark::formatKnobValue (c.value, c.style, c.minimum, c.maximum), c.text)
            << "style " << (int) c.style << ", value " << c.value;
}

TEST (KnobValueText, UnknownStyleNumbersReadAsPlain)
{
    // Both cast style numbers are expected to read as "5.5", the same text that Plain gives for
    // 5.5 above.
    EXPECT_EQ (vellumark::formatKnobValue (5.5, static_cast<KnobValueStyle> (5), 0, 10), "5.5");
    EXPECT_EQ (vellumark::formatKnobValue (5.5, static_cast<KnobValueStyle> (-1), 0, 10), "5.5");
}

struct CellTextCase
{
    // A plain function pointer, so each case names a free formatter directly.
    juce::String (*format) (double);
    double value;
    const char* text;
};

// The cell's texts round halves to even.
TEST (KnobValueText, CellFormattersReadTimeFrequencyAndLevel)
{
    using namespace vellumark;
    // Time turns to seconds with one decimal from 1000 ms: 1250 rounds to even as 1.2, while 1350
    // gives 1.4. Frequency reads in "k" with one decimal for 3500 and 12000. Decibel reads "-inf"
    // at -60 and below, and both 1.5 and 2.5 give 2.
    const CellTextCase cases[] = {
        { formatTimeValue, 1500.0, "1.5 s" },       { formatTimeValue, 720.0, "720 ms" },
        { formatTimeValue, 1000.0, "1.0 s" },       { formatTimeValue, 1250.0, "1.2 s" }, // half to even
        { formatTimeValue, 1350.0, "1.4 s" },       { formatTimeValue, 2.5, "2 ms" },
        { formatTimeValue, 3.5, "4 ms" },           { formatTimeValue, 999.4, "999 ms" },
        { formatFrequencyValue, 98.0, "98 Hz" },    { formatFrequencyValue, 3500.0, "3.5k" },
        { formatFrequencyValue, 12000.0, "12.0k" }, { formatFrequencyValue, 60.5, "60 Hz" },
        { formatDecibelValue, -60.0, "-inf" },      { formatDecibelValue, -72.0, "-inf" },
        { formatDecibelValue, -7.6, "-8 dB" },      { formatDecibelValue, -59.5, "-60 dB" },
        { formatDecibelValue, 1.5, "2 dB" },        { formatDecibelValue, 2.5, "2 dB" },
        { formatDecibelValue, -0.4, "0 dB" }, // never "-0"
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.format (c.value), c.text) << c.value;
}

TEST (KnobValueText, CellsInstallFormattersForTimeFrequencyAndLevelOnly)
{
    using vellumark::cellFormatterFor;
    // The three styles that get a formatter. The loop below expects an empty formatter for the
    // plain and percent styles.
    EXPECT_EQ (cellFormatterFor (KnobValueStyle::Time) (720.0), "720 ms");
    EXPECT_EQ (cellFormatterFor (KnobValueStyle::Frequency) (98.0), "98 Hz");
    EXPECT_EQ (cellFormatterFor (KnobValueStyle::Decibel) (-7.6), "-8 dB");

    for (auto style : { KnobValueStyle::Plain, KnobValueStyle::Percent, KnobValueStyle::RangePercent, KnobValueStyle::BipolarPercent })
        EXPECT_FALSE (cellFormatterFor (style)) << (int) style;
}
} // namespace
