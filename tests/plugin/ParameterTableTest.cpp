/*
 * Verifies the 83-parameter table from two sides: the host-facing tree built by TreeHolder, and
 * the engine's table indexed by slot. On the host side it checks each parameter's ID, name, range,
 * default, default text, label and position. Further tests cover the skew that puts each skewed
 * range's centre at normalised 0.5, the special display texts, and snapping of host writes. They
 * also check that RawParameters bound to the tree and a standalone ParameterStore both read values
 * through engine slots.
 */
#include "common/ParameterTable.h"
#include "common/RawParameters.h"
#include "plugin/ParameterLayout.h"

#include "support/TreeHolder.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
using TreeHolder = kv::test::TreeHolder;

// One host-visible row. minValue and maxValue are compared against the normalisable range;
// defaultValue is compared in real units after converting from 0..1; defaultText is the host's
// text for the default.
struct ExpectedRow
{
    const char* id;
    const char* name;
    float minValue, maxValue, defaultValue;
    const char* defaultText;
    const char* label;
};

// The host's view of the table: ID, name, range, default, default text and label, in host order.
const ExpectedRow expected[] = {
    { "repeat_mode", "Repeat Mode", 0, 2, 1, "EVOLVE", "" },
    { "global_seed", "Global Seed", 0, 9999, 0, "0", "" },
    { "flux", "Flux", 0, 100, 25, "25.00", "%" },
    { "flux_pitch", "Flux Pitch", 0, 100, 13.75f, "13.75", "%" },
    { "flux_decay", "Flux Decay", 0, 100, 10, "10.00", "%" },
    { "flux_tone", "Flux Tone", 0, 100, 13.75f, "13.75", "%" },
    { "flux_level", "Flux Level", 0, 100, 22.5f, "22.50", "%" },
    { "flux_attack", "Flux Attack", 0, 100, 8.75f, "8.75", "%" },
    { "flux_pan", "Flux Pan", 0, 100, 7.5f, "7.50", "%" },
    { "flux_timing", "Flux Timing", 0, 100, 25, "25.00", "%" },
    { "flux_skin", "Flux Skin", 0, 100, 21.25f, "21.25", "%" },
    { "flux_pitch_manual", "Flux Pitch Manual", 0, 1, 0, "Off", "" },
    { "flux_decay_manual", "Flux Decay Manual", 0, 1, 0, "Off", "" },
    { "flux_tone_manual", "Flux Tone Manual", 0, 1, 0, "Off", "" },
    { "flux_level_manual", "Flux Level Manual", 0, 1, 0, "Off", "" },
    { "flux_attack_manual", "Flux Attack Manual", 0, 1, 0, "Off", "" },
    { "flux_pan_manual", "Flux Pan Manual", 0, 1, 0, "Off", "" },
    { "flux_timing_manual", "Flux Timing Manual", 0, 1, 0, "Off", "" },
    { "flux_skin_manual", "Flux Skin Manual", 0, 1, 0, "Off", "" },
    { "timing_mode", "Timing Mode", 0, 1, 0, "STUDIO", "" },
    { "wear", "Wear", 0, 100, 0, "0.00", "%" },
    { "wear_span", "Wear Span", 4, 128, 32, "32", "bars" },
    { "wear_reset_on_stop", "Wear Reset On Stop", 0, 1, 1, "On", "" },
    { "tom_1_tune", "Tom 1 Tune", 60, 400, 98, "98.00", "Hz" },
    { "tom_1_decay", "Tom 1 Decay", 60, 1500, 720, "720.00", "ms" },
    { "tom_1_level", "Tom 1 Level", -60, 6, 0, "0.00", "dB" },
    { "tom_1_pan", "Tom 1 Pan", -1, 1, 0.35f, "0.35", "" },
    { "tom_2_tune", "Tom 2 Tune", 60, 400, 145, "145.00", "Hz" },
    { "tom_2_decay", "Tom 2 Decay", 60, 1500, 560, "560.00", "ms" },
    { "tom_2_level", "Tom 2 Level", -60, 6, 0, "0.00", "dB" },
    { "tom_2_pan", "Tom 2 Pan", -1, 1, 0, "0.00", "" },
    { "tom_3_tune", "Tom 3 Tune", 60, 400, 210, "210.00", "Hz" },
    { "tom_3_decay", "Tom 3 Decay", 60, 1500, 400, "400.00", "ms" },
    { "tom_3_level", "Tom 3 Level", -60, 6, 0, "0.00", "dB" },
    { "tom_3_pan", "Tom 3 Pan", -1, 1, -0.35f, "-0.35", "" },
    { "body_detune", "Body Detune", 0, 12, 5, "5.00", "st" },
    { "body_shape", "Body Shape", 0, 1, 0.18f, "0.18", "" },
    { "body_pitch_env", "Body Pitch Env", 0, 36, 9, "9.00", "st" },
    { "body_pitch_time", "Body Pitch Time", 1, 120, 38, "38.00", "ms" },
    { "body_attack", "Body Attack", 0, 20, 0, "0.00", "ms" },
    { "body_level", "Body Level", -60, 6, 0, "0.00", "dB" },
    { "skin_tone", "Skin Tone", 0, 1, 0.38f, "0.38", "" },
    { "skin_attack", "Skin Attack", 0, 30, 0.5f, "0.50", "ms" },
    { "skin_decay", "Skin Decay", 30, 1200, 90, "90.00", "ms" },
    { "skin_level", "Skin Level", -60, 6, -9, "-9.00", "dB" },
    { "stick_snap", "Stick Snap", 0, 1, 0.45f, "0.45", "" },
    { "stick_decay", "Stick Decay", 0.5f, 20, 4, "4.00", "ms" },
    { "stick_level", "Stick Level", -60, 6, -8, "-8.00", "dB" },
    { "sample_start", "Sample Start", 0, 500, 0, "0.00", "ms" },
    { "sample_pitch", "Sample Pitch", -24, 24, 0, "0.00", "st" },
    { "sample_tone", "Sample Tone", 0, 1, 0.5f, "0.50", "" },
    { "sample_attack", "Sample Attack", 0, 30, 0, "0.00", "ms" },
    { "sample_decay", "Sample Decay", 10, 3000, 3000, "3000.00", "ms" },
    { "sample_reverse", "Sample Reverse", 0, 1, 0, "Off", "" },
    { "sample_level", "Sample Level", -60, 6, 0, "0.00", "dB" },
    { "sample_autotune", "Sample Auto-Tune", 0, 1, 1, "On", "" },
    { "sample_embed", "Sample Embed", 0, 1, 1, "On", "" },
    { "sample_follow_tune", "Sample Follow Tune", 0, 1, 1, "On", "" },
    { "sympathy_amount", "Sympathy Amount", 0, 100, 28, "28.00", "%" },
    { "sympathy_thresh", "Sympathy Threshold", -40, 0, -24, "-24.00", "dB" },
    { "sympathy_tone", "Sympathy Tone", 0, 1, 0.45f, "0.45", "" },
    { "sympathy_decay", "Sympathy Decay", 0, 1500, 420, "420.00", "ms" },
    { "phrase_enable", "Phrase Enable", 0, 1, 1, "On", "" },
    { "phrase_quantize", "Phrase Quantize", 0, 3, 1, "1/16", "" },
    { "phrase_swing", "Phrase Swing", 0, 100, 0, "0.00", "%" },
    { "phrase_dynamics", "Phrase Dynamics", 0, 100, 70, "70.00", "%" },
    { "phrase_seed", "Phrase Seed", 0, 9999, 0, "0", "" },
    { "phrase_loop", "Phrase Loop", 0, 1, 0, "Off", "" },
    { "phrase_zone", "Phrase Zone", 0, 4, 2, "C3", "" },
    { "pitch", "Pitch", -24, 24, 0, "0.00", "st" },
    { "drive", "Drive", 0, 100, 12, "12.00", "%" },
    { "trans_attack", "Transient Attack", -100, 100, 0, "0.00", "%" },
    { "trans_sustain", "Transient Sustain", -100, 100, 0, "0.00", "%" },
    { "eq_tilt", "EQ Tilt", -12, 12, 0, "0.00", "dB" },
    { "eq_presence_freq", "EQ Presence Freq", 1500, 8000, 3500, "3500.00", "Hz" },
    { "eq_presence_gain", "EQ Presence Gain", -12, 12, 0, "0.00", "dB" },
    { "room_size", "Room Size", 0, 1, 0.42f, "0.42", "" },
    { "room_predelay", "Room Pre-Delay", 0, 80, 12, "12.00", "ms" },
    { "room_mix", "Room Mix", 0, 100, 16, "16.00", "%" },
    { "out_level", "Output Level", -24, 12, 0, "0.00", "dB" },
    { "velocity_curve", "Velocity Curve", 0, 1, 0.5f, "0.50", "" },
    { "vel_to_tone", "Velocity To Tone", 0, 100, 60, "60.00", "%" },
    { "vel_to_skin", "Velocity To Skin", 0, 100, 70, "70.00", "%" },
};
} // namespace

TEST (ParameterTable, HostSeesEveryParameterInTableOrderWithItsDefaults)
{
    TreeHolder holder;
    const auto& params = holder.getParameters();
    // Both counts are asserted, so a parameter added to only the tree or only this table stops the
    // test before rows are compared pairwise.
    ASSERT_EQ (params.size(), 83);
    ASSERT_EQ (std::size (expected), 83u);

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& row = expected[i];
        SCOPED_TRACE (row.id);
        // Rows are matched by index, so this also fixes host order; the cast fails for any
        // parameter that is not ranged.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), juce::String (row.id));
        EXPECT_EQ (p->getName (100), juce::String (row.name));
        EXPECT_EQ (p->getLabel(), juce::String (row.label));
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, row.minValue);
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, row.maxValue);
        // The default is stored normalised, so it is converted back to real units; the tolerance
        // absorbs float error from skewed ranges.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1.0e-4f);
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), juce::String (row.defaultText));
        // Reads the tree's raw atomic value, which must agree with the converted default straight
        // after construction.
        EXPECT_NEAR (holder.tree.getRawParameterValue (row.id)->load(), row.defaultValue, 1.0e-4f);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        // Every parameter carries version hint 1 and is automatable and not a meta parameter.
        EXPECT_EQ (p->getVersionHint(), 1);
    }
}

// Checks the engine-side table: no slot or ID repeats, and looking a row up by its slot returns
// the same row the iteration yielded.
TEST (ParameterTable, EveryEngineSlotAppearsExactlyOnce)
{
    std::set<int> slots;
    std::set<std::string> ids;
    for (const auto& row : kv::parameterTable())
    {
        slots.insert ((int) row.slot);
        ids.insert (row.id);
        // parameterRow must invert the slot stored in the row; a mismatch would make the engine
        // read the wrong parameter.
        EXPECT_STREQ (kv::parameterRow (row.slot).id, row.id);
    }
    // 83 distinct slots and IDs match the 83 host parameters checked above, so each host parameter
    // has exactly one engine slot.
    EXPECT_EQ (slots.size(), 83u);
    EXPECT_EQ (ids.size(), 83u);

    // The engine's table starts with the per-tom families and ends with the master chain.
    EXPECT_STREQ (kv::parameterRow (kv::tomTune (2)).id, "tom_3_tune");
    // Family helpers take zero-based tom indices while IDs count from 1: tomTune(2) is tom_3_tune
    // and tomPan(0) is tom_1_pan.
    EXPECT_STREQ (kv::parameterRow (kv::tomPan (0)).id, "tom_1_pan");
    EXPECT_STREQ (kv::parameterRow (kv::fluxSkinManual).id, "flux_skin_manual");
    EXPECT_STREQ (kv::parameterRow (kv::outLevel).id, "out_level");
}

// With a skewed range, the value at 0.5 is start + (end - start) · 0.5^(1/skew). For tune (60 to
// 400, skew 0.5432) that is 60 + 340 · 0.279 ≈ 154.9. For level (-60 to 6, skew 3.0289) it is -60
// + 66 · 0.795 ≈ -7.5.
TEST (ParameterTable, SkewedFamiliesPutTheirCentreAtTheMiddle)
{
    TreeHolder holder;
    EXPECT_FLOAT_EQ (holder.param ("tom_1_tune").convertFrom0to1 (0.5f), 154.9f);
    EXPECT_FLOAT_EQ (holder.param ("tom_3_tune").convertFrom0to1 (0.5f), 154.9f);
    // Presence frequency: 1500 + 6500 · 0.5^(1/0.5792) ≈ 1500 + 6500 · 0.302 ≈ 3464.
    EXPECT_FLOAT_EQ (holder.param ("eq_presence_freq").convertFrom0to1 (0.5f), 3464.0f);
    EXPECT_FLOAT_EQ (holder.param ("tom_2_level").convertFrom0to1 (0.5f), -7.5f);
    EXPECT_FLOAT_EQ (holder.param ("sample_level").convertFrom0to1 (0.5f), -7.5f);
    EXPECT_NEAR (holder.param ("tom_1_tune").getNormalisableRange().skew, 0.5432f, 1.0e-4f);
    EXPECT_NEAR (holder.param ("body_level").getNormalisableRange().skew, 3.0289f, 1.0e-4f);
    EXPECT_NEAR (holder.param ("eq_presence_freq").getNormalisableRange().skew, 0.5792f, 1.0e-4f);
    // Linear rows keep skew 1, even those labelled dB.
    EXPECT_FLOAT_EQ (holder.param ("out_level").getNormalisableRange().skew, 1.0f);
    // With skew 1 the middle of -24..12 is simply -6.
    EXPECT_FLOAT_EQ (holder.param ("out_level").convertFrom0to1 (0.5f), -6.0f);
}

TEST (ParameterTable, TextsOfTheLevelFamilyAndTheChoices)
{
    TreeHolder holder;
    auto& level = holder.param ("tom_1_level");
    // Only the very bottom of the level family reads "-inf"; a hundredth above it shows the
    // number.
    EXPECT_EQ (level.getText (level.convertTo0to1 (-60.0f), 100), "-inf");
    EXPECT_EQ (level.getText (level.convertTo0to1 (-59.99f), 100), "-59.99");
    EXPECT_EQ (level.getText (level.convertTo0to1 (6.0f), 100), "6.00");

    // Plain dB rows never show "-inf".
    auto& thresh = holder.param ("sympathy_thresh");
    // The threshold's bottom, -40, prints as a number, showing the "-inf" text belongs only to the
    // level family.
    EXPECT_EQ (thresh.getText (thresh.convertTo0to1 (-40.0f), 100), "-40.00");

    auto& zone = holder.param ("phrase_zone");
    // Choice parameters show names rather than indices: zone 1 is "C2" and quantize 3 is "BAR".
    EXPECT_EQ (zone.getText (zone.convertTo0to1 (1.0f), 100), "C2");
    auto& quantize = holder.param ("phrase_quantize");
    EXPECT_EQ (quantize.getText (quantize.convertTo0to1 (3.0f), 100), "BAR");
}

TEST (ParameterTable, HostWritesSnapToHundredthsAndWholeNumbers)
{
    TreeHolder holder;
    auto& tune = holder.param ("tom_1_tune");
    // A host write of 98.004 Hz is stored as 98.0, so values land on hundredths.
    tune.setValueNotifyingHost (tune.convertTo0to1 (98.004f));
    EXPECT_FLOAT_EQ (holder.tree.getRawParameterValue ("tom_1_tune")->load(), 98.0f);

    auto& span = holder.param ("wear_span");
    // Integer rows round to whole numbers: 17.4 bars becomes 17.
    span.setValueNotifyingHost (span.convertTo0to1 (17.4f));
    EXPECT_FLOAT_EQ (holder.tree.getRawParameterValue ("wear_span")->load(), 17.0f);
    // The normalised ends map exactly to the range ends, 128 and 4, with no rounding drift.
    span.setValueNotifyingHost (1.0f);
    EXPECT_FLOAT_EQ (holder.tree.getRawParameterValue ("wear_span")->load(), 128.0f);
    span.setValueNotifyingHost (0.0f);
    EXPECT_FLOAT_EQ (holder.tree.getRawParameterValue ("wear_span")->load(), 4.0f);

    auto& seed = holder.param ("phrase_seed");
    seed.setValueNotifyingHost (1.0f);
    // The seed's top end is the whole number 9999, not a fraction near it.
    EXPECT_FLOAT_EQ (holder.tree.getRawParameterValue ("phrase_seed")->load(), 9999.0f);
}

TEST (ParameterTable, RawTableReadsTheTreeThroughItsSlots)
{
    TreeHolder holder;
    kv::RawParameters raw;
    kv::bindRawParameters (raw, holder.tree);

    // Values read through slots match the table defaults: tom 2 tune 145 Hz and repeat mode 1
    // (EVOLVE).
    EXPECT_FLOAT_EQ (raw[kv::tom2Tune], 145.0f);
    EXPECT_EQ (raw.asInt (kv::repeatMode), 1);
    EXPECT_TRUE (raw.isOn (kv::phraseEnable));
    EXPECT_FALSE (raw.isOn (kv::timingMode));

    auto& timing = holder.param ("timing_mode");
    timing.setValueNotifyingHost (1.0f);
    // The bound raw table reads live tree values, so a host write is seen without rebinding.
    EXPECT_TRUE (raw.isOn (kv::timingMode));

    kv::ParameterStore store;
    // A standalone ParameterStore starts at table defaults (skin level -9 dB), and set() writes
    // through to its raw view.
    EXPECT_FLOAT_EQ (store.raw()[kv::skinLevel], -9.0f);
    store.set (kv::skinLevel, -3.0f);
    EXPECT_FLOAT_EQ (store.raw()[kv::skinLevel], -3.0f);
}
