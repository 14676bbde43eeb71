/*
 * Checks the table of 100 factory presets, laid out genre by genre with each genre's variants in
 * consecutive slots, so row = genre × variantsPerGenre + slot. Two rows are compared value for
 * value. Every row is checked for sorted, unique, known IDs, values inside their parameter ranges
 * with two decimals, and parameters no preset may set. Further tests cover names and counts, the
 * tom levels and pans only some rows carry, the trend from variant to variant, the decay ceiling
 * and the funk genre's accents. valueOf and rowFor look up values and parameter ranges by ID.
 */
#include "common/ParameterTable.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// One expected ID and value, in stored order.
struct Pair
{
    const char* id;
    float value;
};

void expectRow (int index, const char* name, const std::vector<Pair>& expected)
{
    SCOPED_TRACE (name);
    const auto& row = kv::factoryPreset (index);
    EXPECT_STREQ (row.name, name);
    // ASSERT so that a count mismatch stops before the loop indexes past the stored values.
    ASSERT_EQ (row.count, (int) expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_STREQ (row.values[i].id, expected[i].id);
        EXPECT_FLOAT_EQ (row.values[i].value, expected[i].value) << expected[i].id;
    }
}

float valueOf (int index, const char* id)
{
    // A missing ID records a failure and returns NaN, which then fails any comparison it feeds
    // instead of passing silently.
    const auto* pair = kv::factoryPreset (index).find (id);
    EXPECT_NE (pair, nullptr) << id;
    return pair != nullptr ? pair->value : std::nanf ("");
}

const kv::ParameterRow* rowFor (const char* id)
{
    // Linear search of the parameter table by exact ID; nullptr when no parameter has it.
    for (const auto& row : kv::parameterTable())
        if (std::strcmp (row.id, id) == 0)
            return &row;
    return nullptr;
}
} // namespace

// Row 0 holds 36 values in ascending ID order, with no tom levels or pans.
TEST (FactoryPresets, FirstRowAsStored)
{
    // clang-format off
    expectRow (0, "ROCK / BIG STAGE", {
        { "body_detune", 5 }, { "body_level", 0 }, { "body_pitch_env", 9 }, { "body_pitch_time", 40 },
        { "body_shape", 0.2f }, { "drive", 24.08f }, { "eq_presence_freq", 3200 }, { "eq_presence_gain", 2 },
        { "eq_tilt", 11 }, { "flux", 25 }, { "out_level", -8.31f }, { "phrase_dynamics", 70 },
        { "phrase_swing", 0 }, { "room_mix", 3.24f }, { "room_predelay", 14 }, { "room_size", 0.09f },
        { "skin_attack", 0.5f }, { "skin_decay", 34.8f }, { "skin_level", 2 }, { "skin_tone", 0.56f },
        { "stick_decay", 4 }, { "stick_level", 1 }, { "stick_snap", 0.45f }, { "sympathy_amount", 30 },
        { "sympathy_decay", 440 }, { "sympathy_thresh", -24 }, { "sympathy_tone", 0.45f }, { "tom_1_decay", 162.57f },
        { "tom_1_tune", 128.64f }, { "tom_2_decay", 128.35f }, { "tom_2_tune", 190.28f }, { "tom_3_decay", 91.98f },
        { "tom_3_tune", 274.7f }, { "trans_attack", 24 }, { "trans_sustain", 0 }, { "wear", 0 },
    });
    // clang-format on
}

// Row 84 is genre 8, slot 4, so it carries five values more than row 0: the three tom levels at -6
// and the two outer tom pans.
TEST (FactoryPresets, WideCinematicRowAsStored)
{
    // clang-format off
    expectRow (84, "CINEMATIC / WAR DRUMS", {
        { "body_detune", 7.5f }, { "body_level", 0.5f }, { "body_pitch_env", 5 }, { "body_pitch_time", 86 },
        { "body_shape", 0.14f }, { "drive", 6.48f }, { "eq_presence_freq", 2200 }, { "eq_presence_gain", 1.5f },
        { "eq_tilt", 0 }, { "flux", 36 }, { "out_level", 0.37f }, { "phrase_dynamics", 88 },
        { "phrase_swing", 0 }, { "room_mix", 14.44f }, { "room_predelay", 34 }, { "room_size", 0.23f },
        { "skin_attack", 2.8f }, { "skin_decay", 196.77f }, { "skin_level", -9.78f }, { "skin_tone", 0.3f },
        { "stick_decay", 8 }, { "stick_level", -13 }, { "stick_snap", 0.18f }, { "sympathy_amount", 64 },
        { "sympathy_decay", 1100 }, { "sympathy_thresh", -32 }, { "sympathy_tone", 0.3f }, { "tom_1_decay", 436.56f },
        { "tom_1_level", -6 }, { "tom_1_pan", 0.75f }, { "tom_1_tune", 83.2f }, { "tom_2_decay", 360.16f },
        { "tom_2_level", -6 }, { "tom_2_tune", 116.48f }, { "tom_3_decay", 283.76f }, { "tom_3_level", -6 },
        { "tom_3_pan", -0.75f }, { "tom_3_tune", 162.24f }, { "trans_attack", -10 }, { "trans_sustain", 22 },
        { "wear", 18 },
    });
    // clang-format on
}

TEST (FactoryPresets, NamesAndValueCounts)
{
    ASSERT_EQ (kv::factoryPresets().size(), 100u);

    // The counts follow from the rules below: 36 base values, 2 more on slot 4 for the pans, and 3
    // more from row 80 on for the tom levels. So row 4 has 38, row 80 has 39, and rows 84 and 94
    // have 41.
    const struct
    {
        int index;
        const char* name;
        int count;
    } cases[] = {
        { 0, "ROCK / BIG STAGE", 36 },       { 3, "ROCK / ARENA", 36 },          { 4, "ROCK / CLOSE MICS", 38 },
        { 19, "METAL / SLAM", 36 },          { 79, "TRAP / DARK TRAP", 36 },     { 80, "CINEMATIC / TRAILER", 39 },
        { 84, "CINEMATIC / WAR DRUMS", 41 }, { 94, "INDUSTRIAL / MACHINE", 41 }, { 99, "INDUSTRIAL / FURNACE", 39 },
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ (kv::factoryPreset (c.index).name, c.name);
        EXPECT_EQ (kv::factoryPreset (c.index).count, c.count) << c.name;
    }
}

TEST (FactoryPresets, EveryRowIsSortedLegalAndLeavesTheUntouchedFamiliesAlone)
{
    // Parameters no factory preset may carry: loading leaves them at their defaults.
    const char* const neverCarried[] = {
        "pitch",       "velocity_curve", "vel_to_tone", "vel_to_skin",        "flux_pitch",      "flux_pitch_manual",
        "timing_mode", "global_seed",    "phrase_seed", "phrase_enable",      "phrase_quantize", "phrase_loop",
        "phrase_zone", "repeat_mode",    "wear_span",   "wear_reset_on_stop", "tom_2_pan",       "body_attack",
    };

    // Each row is checked on its own, with its name in the failure trace.
    for (int r = 0; r < kv::numFactoryPresets; ++r)
    {
        const auto& row = kv::factoryPreset (r);
        SCOPED_TRACE (row.name);

        for (int i = 0; i < row.count; ++i)
        {
            const auto& pair = row.values[i];
            if (i > 0)
            {
                // Strictly rising IDs prove both the sort order and that no ID appears twice.
                EXPECT_LT (std::strcmp (row.values[i - 1].id, pair.id), 0) << "sorted, each ID once";
            }

            const auto* parameter = rowFor (pair.id);
            ASSERT_NE (parameter, nullptr) << pair.id;
            // No sample_ parameter appears in any preset.
            EXPECT_NE (std::strncmp (pair.id, "sample_", 7), 0) << pair.id;
            EXPECT_GE (pair.value, parameter->minValue) << pair.id;
            EXPECT_LE (pair.value, parameter->maxValue) << pair.id;
            // This is the two-decimal check: 24.08 scales to 2408.0, within 0.01 of its rounding,
            // while 24.085 would be 0.5 off.
            EXPECT_NEAR (pair.value * 100.0f, std::round (pair.value * 100.0f), 0.01f) << pair.id << " has two decimals";
        }

        for (const auto* id : neverCarried)
            EXPECT_EQ (row.find (id), nullptr) << id;

        // Rows 80 and above carry all three tom levels at -6; earlier rows carry none of them.
        const bool quietGenre = r >= 80;
        for (const auto* id : { "tom_1_level", "tom_2_level", "tom_3_level" })
        {
            if (quietGenre)
            {
                EXPECT_FLOAT_EQ (valueOf (r, id), -6.0f);
            }
            else
            {
                EXPECT_EQ (row.find (id), nullptr) << id;
            }
        }
    }
}

TEST (FactoryPresets, WideVariantPansOnlyTheOuterToms)
{
    for (int genre = 0; genre < kv::numFactoryGenres; ++genre)
    {
        for (int slot = 0; slot < kv::variantsPerGenre; ++slot)
        {
            const auto r = genre * kv::variantsPerGenre + slot;
            const auto& row = kv::factoryPreset (r);
            SCOPED_TRACE (row.name);

            // Only slot 4, the wide variant, pans, and only the outer toms; tom_2_pan is in the
            // never-carried list.
            if (slot == 4)
            {
                EXPECT_FLOAT_EQ (valueOf (r, "tom_1_pan"), 0.75f);
                EXPECT_FLOAT_EQ (valueOf (r, "tom_3_pan"), -0.75f);
            }
            else
            {
                EXPECT_EQ (row.find ("tom_1_pan"), nullptr);
                EXPECT_EQ (row.find ("tom_3_pan"), nullptr);
            }
        }
    }
}

TEST (FactoryPresets, VariantsGrowDarkerLongerAndRoomierWithinEveryGenre)
{
    // Each variant must have strictly lower tom tunings and strictly longer decays and more room
    // than the slot before it, with eq_tilt exactly 2 lower. Row 0's tilt of 11 therefore requires
    // 9 on row 1.
    const char* const falling[] = { "tom_1_tune", "tom_2_tune", "tom_3_tune" };
    const char* const rising[] = { "tom_1_decay", "tom_2_decay", "tom_3_decay", "skin_decay", "room_size", "room_mix" };

    for (int genre = 0; genre < kv::numFactoryGenres; ++genre)
    {
        const auto first = genre * kv::variantsPerGenre;
        SCOPED_TRACE (kv::factoryPreset (first).name);

        for (int slot = 1; slot < kv::variantsPerGenre; ++slot)
        {
            const auto r = first + slot;
            for (const auto* id : falling)
                EXPECT_LT (valueOf (r, id), valueOf (r - 1, id)) << id << " at slot " << slot;
            for (const auto* id : rising)
                EXPECT_GT (valueOf (r, id), valueOf (r - 1, id)) << id << " at slot " << slot;
            EXPECT_FLOAT_EQ (valueOf (r, "eq_tilt"), valueOf (r - 1, "eq_tilt") - 2.0f) << "slot " << slot;
        }

        // Within a preset the toms keep their order: low tom lowest and longest.
        for (int slot = 0; slot < kv::variantsPerGenre; ++slot)
        {
            const auto r = first + slot;
            EXPECT_LT (valueOf (r, "tom_1_tune"), valueOf (r, "tom_2_tune"));
            EXPECT_LT (valueOf (r, "tom_2_tune"), valueOf (r, "tom_3_tune"));
            EXPECT_GT (valueOf (r, "tom_1_decay"), valueOf (r, "tom_2_decay"));
            EXPECT_GT (valueOf (r, "tom_2_decay"), valueOf (r, "tom_3_decay"));
        }
    }
}

TEST (FactoryPresets, LongestLowTomDecayStopsAtTheParameterMaximum)
{
    // Row 9 is the rock genre's last variant, where the low tom decay reaches its 1500 maximum.
    EXPECT_STREQ (kv::factoryPreset (9).name, "ROCK / OVERDRIVE");
    EXPECT_FLOAT_EQ (valueOf (9, "tom_1_decay"), 1500.0f);

    // Genres whose natural decays stay in range keep them; the others end exactly at 1500.
    const struct
    {
        int genre;
        float lastTom1Decay;
    } cases[] = {
        { 0, 1500.0f }, { 1, 1487.8f }, { 2, 1245.6f }, { 3, 1500.0f }, { 4, 1500.0f },
        { 5, 1500.0f }, { 6, 1038.0f }, { 7, 1500.0f }, { 8, 1500.0f }, { 9, 1500.0f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (valueOf (c.genre * 10 + 9, "tom_1_decay"), c.lastTom1Decay) << "genre " << c.genre;

    // Scaling keeps the toms in proportion: the rock kit's slot-9 toms keep the 228 : 180 : 129 ratio.
    EXPECT_NEAR (valueOf (9, "tom_2_decay"), 1500.0 * 180.0 / 228.0, 0.01);
    // Worked: tom 2 must come to about 1184.21 and tom 3 to about 848.68.
    EXPECT_NEAR (valueOf (9, "tom_3_decay"), 1500.0 * 129.0 / 228.0, 0.01);
}

// Rows 20 to 29 are the funk genre. Each case pins one accent, or a value the accents leave at its
// base, such as slot 2's trans_attack of 24.
TEST (FactoryPresets, SlotAccentsLandOnTheirVariants)
{
    // Variant-specific moves on top of the genre base, checked in the funk genre (base values in comments).
    const struct
    {
        int slot;
        const char* id;
        float value;
    } cases[] = {
        { 0, "trans_attack", 38 }, // 24 + 14
        { 1, "trans_attack", 40 }, // 24 + 16
        { 2, "trans_attack", 24 },
        { 1, "stick_snap", 0.77f },      // 0.62 + 0.15
        { 2, "trans_sustain", -14 },     // -6 - 8
        { 5, "trans_sustain", 6 },       // -6 + 12
        { 5, "body_level", 0.5f },       // -1 + 1.5
        { 5, "drive", 31.2f },           // 20 x 0.46 + 22
        { 3, "eq_presence_gain", 6.5f }, // 3.5 + 3
        { 6, "eq_presence_gain", -0.5f },
        { 7, "body_shape", 0.2f },    // 0.26 - 0.06
        { 8, "sympathy_amount", 38 }, // 24 + 14
        { 9, "sympathy_amount", 48 }, // 24 + 24
        { 9, "sympathy_decay", 620 }, // 300 + 320
        { 9, "skin_level", -18.5f },  // 3.5 - 22
        { 9, "skin_tone", 0.36f },    // 0.68 - 0.32
        { 9, "stick_level", -14 },    // 4 - 18
        { 9, "phrase_swing", 32 },
        { 0, "tom_3_decay", 80.63f }, // 107.5 x 0.75 = 80.625, half rounds away from zero
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (valueOf (20 + c.slot, c.id), c.value) << c.id << " at slot " << c.slot;
}
