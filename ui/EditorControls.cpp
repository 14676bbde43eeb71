/*
 * Supplies the editor's control tables, one function per kind of control, each returning a span
 * over a function-local static table. Callers walk a table to create its controls, attach each one
 * to the parameter named by its id, and find its rectangle in the layout table by the row's name.
 * Tables holding a colour are static vectors, filled on the first call. The others are constexpr
 * arrays. Every span views static storage, so it stays valid for the life of the program and can
 * be kept by the caller.
 */
#include "ui/EditorControls.h"

#include "common/EditorLink.h"
#include "ui/kit/VellumarkPalette.h"

#include <array>
#include <vector>

namespace kv
{
namespace
{
namespace pal = vellumark::palette;
using S = vellumark::KnobValueStyle;
} // namespace

// The tables hold colours, which the framework builds at run time: each is made on first use.

std::span<const KnobCellRow> knobCellRows()
{
    // clang-format off
    static const std::vector<KnobCellRow> rows {
        { "tom3Tune",       "TUNE",      "tom_3_tune",       S::Frequency,      pal::tom3Colour,      false },
        { "tom3Decay",      "DECAY",     "tom_3_decay",      S::Time,           pal::tom3Colour,      false },
        { "tom2Tune",       "TUNE",      "tom_2_tune",       S::Frequency,      pal::tom2Colour,      false },
        { "tom2Decay",      "DECAY",     "tom_2_decay",      S::Time,           pal::tom2Colour,      false },
        { "tom1Tune",       "TUNE",      "tom_1_tune",       S::Frequency,      pal::tom1Colour,      false },
        { "tom1Decay",      "DECAY",     "tom_1_decay",      S::Time,           pal::tom1Colour,      false },
        { "bodyDetune",     "DETUNE",    "body_detune",      S::Plain,          pal::bodyColour,      true },
        { "bodyShape",      "SHAPE",     "body_shape",       S::RangePercent,   pal::bodyColour,      true },
        { "bodyPitchEnv",   "PITCH ENV", "body_pitch_env",   S::Plain,          pal::bodyColour,      true },
        { "bodyPitchTime",  "PITCH T",   "body_pitch_time",  S::Time,           pal::bodyColour,      true },
        { "bodyAttack",     "ATTACK",    "body_attack",      S::Time,           pal::bodyColour,      true },
        { "bodyLevel",      "LEVEL",     "body_level",       S::Decibel,        pal::bodyColour,      true },
        { "skinTone",       "TONE",      "skin_tone",        S::RangePercent,   pal::skinColour,      true },
        { "skinAttack",     "ATTACK",    "skin_attack",      S::Time,           pal::skinColour,      true },
        { "skinDecay",      "DECAY",     "skin_decay",       S::Time,           pal::skinColour,      true },
        { "skinLevel",      "LEVEL",     "skin_level",       S::Decibel,        pal::skinColour,      true },
        { "stickSnap",      "SNAP",      "stick_snap",       S::RangePercent,   pal::stickColour,     true },
        { "stickDecay",     "DECAY",     "stick_decay",      S::Time,           pal::stickColour,     true },
        { "stickLevel",     "LEVEL",     "stick_level",      S::Decibel,        pal::stickColour,     true },
        { "fxPitch",        "PITCH",     "pitch",            S::Plain,          pal::pitchColour,     true },
        { "fxDrive",        "DRIVE",     "drive",            S::Percent,        pal::pitchColour,     true },
        { "fxTransAttack",  "TR-ATK",    "trans_attack",     S::BipolarPercent, pal::transientColour, true },
        { "fxTransSustain", "TR-SUS",    "trans_sustain",    S::BipolarPercent, pal::transientColour, true },
        { "fxEqTilt",       "EQ TILT",   "eq_tilt",          S::Decibel,        pal::eqColour,        true },
        { "fxPresFreq",     "PRES Hz",   "eq_presence_freq", S::Frequency,      pal::eqColour,        true },
        { "fxPresGain",     "PRES dB",   "eq_presence_gain", S::Decibel,        pal::eqColour,        true },
        { "fxRoomSize",     "SIZE",      "room_size",        S::RangePercent,   pal::roomColour,      true },
        { "fxPredelay",     "PRE-DLY",   "room_predelay",    S::Time,           pal::roomColour,      true },
        { "fxRoomMix",      "ROOM",      "room_mix",         S::Percent,        pal::roomColour,      true },
        { "fxVelCurve",     "VEL CRV",   "velocity_curve",   S::RangePercent,   pal::velocityColour,  true },
        { "fxVelTone",      "VEL>TONE",  "vel_to_tone",      S::Percent,        pal::velocityColour,  true },
        { "fxVelSkin",      "VEL>SKIN",  "vel_to_skin",      S::Percent,        pal::velocityColour,  true },
        { "fxOut",          "OUT",       "out_level",        S::Decibel,        pal::outputColour,    true },
        { "sampleStart",    "START",     "sample_start",     S::Time,           pal::sampleColour,    true },
        { "samplePitch",    "PITCH",     "sample_pitch",     S::Plain,          pal::sampleColour,    true },
        { "sampleTone",     "TONE",      "sample_tone",      S::RangePercent,   pal::sampleColour,    true },
        { "sampleAttack",   "ATTACK",    "sample_attack",    S::Time,           pal::sampleColour,    true },
        { "sampleDecay",    "DECAY",     "sample_decay",     S::Time,           pal::sampleColour,    true },
        { "sampleLevel",    "LEVEL",     "sample_level",     S::Decibel,        pal::sampleColour,    true },
        { "sympathyAmount", "AMOUNT",    "sympathy_amount",  S::Percent,        pal::sympathyColour,  true },
        { "sympathyThresh", "THRESH",    "sympathy_thresh",  S::Decibel,        pal::sympathyColour,  true },
        { "sympathyTone",   "TONE",      "sympathy_tone",    S::RangePercent,   pal::sympathyColour,  true },
        { "sympathyDecay",  "DECAY",     "sympathy_decay",   S::Time,           pal::sympathyColour,  true },
        { "fluxMacro",      "FLUX",      "flux",             S::Percent,        pal::sympathyColour,  true },
        { "wearAmount",     "WEAR",      "wear",             S::Percent,        pal::wearColour,      true },
        { "wearSpan",       "SPAN",      "wear_span",        S::Plain,          pal::wearColour,      true },
    };
    // clang-format on
    return rows;
}

// The tom field is zero-based, so tom 3's rows carry 2. Rows run from the top tom row down, as in
// the layout, so the layout row is 2 minus tom: tom 3 sits in row 0 and tom 1 in row 2. bipolar is
// set only on the pan rows. Level and pan take the same accent, so a tom's two sliders share one
// colour.
std::span<const SliderRow> tomSliderRows()
{
    // clang-format off
    static const std::vector<SliderRow> rows {
        { "tom3Level", "tom_3_level", pal::tom3Colour, false, 2 },
        { "tom3Pan",   "tom_3_pan",   pal::tom3Colour, true, 2 },
        { "tom2Level", "tom_2_level", pal::tom2Colour, false, 1 },
        { "tom2Pan",   "tom_2_pan",   pal::tom2Colour, true, 1 },
        { "tom1Level", "tom_1_level", pal::tom1Colour, false, 0 },
        { "tom1Pan",   "tom_1_pan",   pal::tom1Colour, true, 0 },
    };
    // clang-format on
    return rows;
}

// No colour is involved, so this table can be a constexpr array rather than a vector built on
// first use.
std::span<const LabelledSliderRow> labelledSliderRows()
{
    // The two rows sit side by side at y 871 in the layout: swing on the left, dynamics on the
    // right. Their labels are short enough to fit fields 110 and 120 pixels wide.
    static constexpr std::array<LabelledSliderRow, 2> rows { { { "phraseSwing", "SWING", "phrase_swing" },
                                                               { "phraseDynamics", "DYN", "phrase_dynamics" } } };
    return rows;
}

// Repeat and timing modes take the sympathy accent even though their boxes sit in the flux panel.
// The phrase boxes take the phrase accent. Every row here needs a colour, so the table is a
// vector.
std::span<const ComboBoxRow> comboBoxRows()
{
    // clang-format off
    static const std::vector<ComboBoxRow> rows {
        { "repeatMode",     "repeat_mode",     pal::sympathyColour },
        { "timingMode",     "timing_mode",     pal::sympathyColour },
        { "phraseQuantize", "phrase_quantize", pal::phraseColour },
        { "phraseZone",     "phrase_zone",     pal::phraseColour },
    };
    // clang-format on
    return rows;
}

// Rows are listed in the order these names appear in the layout table. Row names and parameter ids
// differ for the wear row: the control is wearReset, but it attaches to wear_reset_on_stop.
std::span<const ToggleRow> toggleRows()
{
    // clang-format off
    static constexpr std::array<ToggleRow, 7> rows { {
        { "sampleReverse",    "REVERSE",       "sample_reverse" },
        { "sampleAutotune",   "AUTO-TUNE",     "sample_autotune" },
        { "sampleEmbed",      "EMBED",         "sample_embed" },
        { "sampleFollowTune", "FOLLOW TUNE",   "sample_follow_tune" },
        { "wearReset",        "RESET ON STOP", "wear_reset_on_stop" },
        { "phraseEnable",     "PHRASE",        "phrase_enable" },
        { "phraseLoop",       "LOOP",          "phrase_loop" },
    } };
    // clang-format on
    return rows;
}

// Rows carry no parameter id, so nothing in this table ties these buttons to a parameter. Their
// order differs from the layout's: there, sampleClear comes before seedDice. Any code that relies
// on the position of a row here must follow this table, not the layout.
std::span<const TextButtonRow> textButtonRows()
{
    // clang-format off
    static constexpr std::array<TextButtonRow, 5> rows { {
        { "seedDice",     "DICE" },
        { "fluxReset",    "RESET AXES TO MACRO" },
        { "sampleClear",  "CLEAR" },
        { "phraseLock",   "LOCK" },
        { "phraseRandom", "RANDOM" },
    } };
    // clang-format on
    return rows;
}

// Eight ids, as many as the fluxBar regions in the layout. Every id ends in _manual, and all of
// them are plain literals, so the table can be constexpr.
std::span<const char* const> manualFluxAxisIds()
{
    // Returned as a span of const char* const, so callers can read the ids but can change neither
    // the pointers nor the characters.
    static constexpr std::array<const char*, 8> ids { "flux_pitch_manual",  "flux_decay_manual", "flux_tone_manual",   "flux_level_manual",
                                                      "flux_attack_manual", "flux_pan_manual",   "flux_timing_manual", "flux_skin_manual" };
    return ids;
}

// Every name here is a placeholder region in the layout table. The list starts with tom 1, whereas
// the layout places tom 3's solo region on top. A row's rectangle is found by its name, so this
// order does not decide where a region sits.
std::span<const SoloRegionRow> soloRegionRows()
{
    // clang-format off
    static constexpr std::array<SoloRegionRow, 7> rows { {
        { "tom1Solo",   soloTom1 },
        { "tom2Solo",   soloTom2 },
        { "tom3Solo",   soloTom3 },
        { "bodySolo",   soloBody },
        { "skinSolo",   soloSkin },
        { "stickSolo",  soloStick },
        { "sampleSolo", soloSample },
    } };
    // clang-format on
    return rows;
}
} // namespace kv
