/*
 * Checks the small text helpers behind the editor. They parse and format the seed field, format
 * the tom level and pan readouts, and give the age and flash strength of a hit indicator. Each
 * test pins boundary values.
 */
#include "ui/HitAge.h"
#include "ui/SeedText.h"
#include "ui/TomReadouts.h"

#include <gtest/gtest.h>

namespace
{
TEST (SeedText, DigitsAreClampedAndAnythingElseIsRefused)
{
    struct Case
    {
        const char* typed;
        std::optional<int> seed;
    };
    // clang-format off
    const Case cases[] = {
        { "42", 42 }, { "00042", 42 }, { "0", 0 }, { "9999", 9999 }, { "123456", 9999 },
        { "99999999999999999999", 9999 },
        { "", std::nullopt }, { "-3", std::nullopt }, { "+3", std::nullopt }, { " 4", std::nullopt },
        { "4 ", std::nullopt }, { "12a", std::nullopt }, { "1.5", std::nullopt },
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ (kv::parseSeedText (c.typed), c.seed) << '"' << c.typed << '"';

    EXPECT_EQ (kv::formatSeed (42), "0042");
    EXPECT_EQ (kv::formatSeed (9999), "9999");
    // 6.6 rounds to 7 and is padded to four digits.
    EXPECT_EQ (kv::formatSeed (6.6), "0007");
}

TEST (TomReadouts, LevelAndPanTexts)
{
    EXPECT_EQ (kv::formatTomLevelReadout (-60.0), "-inf");
    // -59.9 still reads -inf, while -59.8 is shown in dB and rounds to -60.
    EXPECT_EQ (kv::formatTomLevelReadout (-59.9), "-inf");
    EXPECT_EQ (kv::formatTomLevelReadout (-59.8), "-60 dB");
    EXPECT_EQ (kv::formatTomLevelReadout (3.0), "3 dB");
    EXPECT_EQ (kv::formatTomPanReadout (-0.35), "L 35");
    EXPECT_EQ (kv::formatTomPanReadout (1.0), "R 100");
    // ±0.004 rounds to no offset and reads C.
    EXPECT_EQ (kv::formatTomPanReadout (0.004), "C");
    EXPECT_EQ (kv::formatTomPanReadout (-0.004), "C");
}

TEST (HitAge, AgesAndFlashesWrapAroundTheCounter)
{
    // A zero stamp, or a stamp ahead of the counter, reads as 9999 ms.
    EXPECT_DOUBLE_EQ (kv::hitAgeMs (1000, 0, 48000), 9999.0);    // never hit
    EXPECT_DOUBLE_EQ (kv::hitAgeMs (1000, 2000, 48000), 9999.0); // a stamp ahead of the counter
    EXPECT_DOUBLE_EQ (kv::hitAgeMs (48000, 1, 48000), 1000.0);
    // Counter 48000 with stamp 1 at 48 kHz reads exactly 1000 ms. A rate of 0 falls back to 44.1
    // kHz, so 4410 reads 100 ms.
    EXPECT_DOUBLE_EQ (kv::hitAgeMs (4410, 1, 0), 100.0); // no rate yet: 44.1 kHz

    // The flash is full at 0 ms, half at 100 ms and gone by 250 ms.
    EXPECT_FLOAT_EQ (kv::hitFlashAmount (0.0), 1.0f);
    EXPECT_FLOAT_EQ (kv::hitFlashAmount (100.0), 0.5f);
    EXPECT_FLOAT_EQ (kv::hitFlashAmount (250.0), 0.0f);
}
} // namespace
