/*
 * Holds the instrument's parameter rows in the order the host lists them, each naming its engine
 * slot, ID, range, default, label and, for choices, its choice texts. Five small builders, one per
 * ParamKind, fill the fields that a kind fixes, so each row spells out only what varies.
 * parameterTable hands out the rows in host order, and parameterRow maps an engine slot to its row
 * through an index built on first use.
 */
#include "common/ParameterTable.h"

#include "common/Decibels.h"

#include <cassert>
#include <cmath>

namespace kv
{
namespace
{
// A choice parameter's value is an index into its array: C ranges it from 0 to the count minus
// one, and its default is an index too.
constexpr const char* repeatModeChoices[] = { "LOCKED", "EVOLVE", "FREE" };
constexpr const char* timingModeChoices[] = { "STUDIO", "LIVE" };
constexpr const char* quantizeChoices[] = { "OFF", "1/16", "1/8", "BAR" };
constexpr const char* zoneChoices[] = { "C0", "C2", "C3", "C4", "C5" };

// Centres of the three skewed families: the value a control shows at its middle.
constexpr float tuneCentre = 154.9f;
// Shared by every row made with L, so each level control has its middle at the same value.
constexpr float levelCentre = -7.5f;
constexpr float presenceCentre = 3464.0f;

using K = ParamKind;
// The empty choice list given to every kind but choice.
constexpr std::span<const char* const> none {};

// Floating rows: a centre of 0 leaves the range linear, so only rows that pass a centre are
// skewed, as the tune rows and the presence frequency are.
constexpr ParameterRow F (Param slot, const char* id, const char* name, float lo, float hi, float def, const char* label = "",
                          float centre = 0.0f)
{
    return { slot, id, name, K::floating, lo, hi, def, centre, label, none };
}

// Level rows all span from the silence floor to +6 dB with the shared level centre; only the
// default differs from row to row.
constexpr ParameterRow L (Param slot, const char* id, const char* name, float def)
{
    return { slot, id, name, K::level, silenceFloorDb, 6.0f, def, levelCentre, "dB", none };
}

// Integers are stored as floats like every other row; the engine reads them back as the nearest
// integer with asInt.
constexpr ParameterRow I (Param slot, const char* id, const char* name, int lo, int hi, int def, const char* label = "")
{
    // These small integer bounds convert to float exactly, e.g. 0..9999 for the seeds.
    return { slot, id, name, K::integer, float (lo), float (hi), float (def), 0.0f, label, none };
}

// Ranges a choice over its indices: zoneChoices has five entries, so phraseZone spans 0..4 and its
// default 2 picks "C3".
constexpr ParameterRow C (Param slot, const char* id, const char* name, std::span<const char* const> choices, int def)
{
    return { slot, id, name, K::choice, 0.0f, float (choices.size() - 1), float (def), 0.0f, "", choices };
}

// Booleans span 0..1, with the default stored as 0 or 1.
constexpr ParameterRow B (Param slot, const char* id, const char* name, bool def)
{
    return { slot, id, name, K::boolean, 0.0f, 1.0f, def ? 1.0f : 0.0f, 0.0f, "", none };
}

// clang-format off
const std::array<ParameterRow, numParams> table {{
    C (repeatMode, "repeat_mode", "Repeat Mode", repeatModeChoices, 1),
    I (globalSeed, "global_seed", "Global Seed", 0, 9999, 0),
    F (flux, "flux", "Flux", 0, 100, 25, "%"),
    F (fluxPitch, "flux_pitch", "Flux Pitch", 0, 100, 13.75f, "%"),
    F (fluxDecay, "flux_decay", "Flux Decay", 0, 100, 10, "%"),
    F (fluxTone, "flux_tone", "Flux Tone", 0, 100, 13.75f, "%"),
    F (fluxLevel, "flux_level", "Flux Level", 0, 100, 22.5f, "%"),
    F (fluxAttack, "flux_attack", "Flux Attack", 0, 100, 8.75f, "%"),
    F (fluxPan, "flux_pan", "Flux Pan", 0, 100, 7.5f, "%"),
    F (fluxTiming, "flux_timing", "Flux Timing", 0, 100, 25, "%"),
    F (fluxSkin, "flux_skin", "Flux Skin", 0, 100, 21.25f, "%"),
    B (fluxPitchManual, "flux_pitch_manual", "Flux Pitch Manual", false),
    B (fluxDecayManual, "flux_decay_manual", "Flux Decay Manual", false),
    B (fluxToneManual, "flux_tone_manual", "Flux Tone Manual", false),
    B (fluxLevelManual, "flux_level_manual", "Flux Level Manual", false),
    B (fluxAttackManual, "flux_attack_manual", "Flux Attack Manual", false),
    B (fluxPanManual, "flux_pan_manual", "Flux Pan Manual", false),
    B (fluxTimingManual, "flux_timing_manual", "Flux Timing Manual", false),
    B (fluxSkinManual, "flux_skin_manual", "Flux Skin Manual", false),
    C (timingMode, "timing_mode", "Timing Mode", timingModeChoices, 0),
    F (wear, "wear", "Wear", 0, 100, 0, "%"),
    I (wearSpan, "wear_span", "Wear Span", 4, 128, 32, "bars"),
    B (wearResetOnStop, "wear_reset_on_stop", "Wear Reset On Stop", true),
    F (tom1Tune, "tom_1_tune", "Tom 1 Tune", 60, 400, 98, "Hz", tuneCentre),
    F (tom1Decay, "tom_1_decay", "Tom 1 Decay", 60, 1500, 720, "ms"),
    L (tom1Level, "tom_1_level", "Tom 1 Level", 0),
    F (tom1Pan, "tom_1_pan", "Tom 1 Pan", -1, 1, 0.35f),
    F (tom2Tune, "tom_2_tune", "Tom 2 Tune", 60, 400, 145, "Hz", tuneCentre),
    F (tom2Decay, "tom_2_decay", "Tom 2 Decay", 60, 1500, 560, "ms"),
    L (tom2Level, "tom_2_level", "Tom 2 Level", 0),
    F (tom2Pan, "tom_2_pan", "Tom 2 Pan", -1, 1, 0),
    F (tom3Tune, "tom_3_tune", "Tom 3 Tune", 60, 400, 210, "Hz", tuneCentre),
    F (tom3Decay, "tom_3_decay", "Tom 3 Decay", 60, 1500, 400, "ms"),
    L (tom3Level, "tom_3_level", "Tom 3 Level", 0),
    F (tom3Pan, "tom_3_pan", "Tom 3 Pan", -1, 1, -0.35f),
    F (bodyDetune, "body_detune", "Body Detune", 0, 12, 5, "st"),
    F (bodyShape, "body_shape", "Body Shape", 0, 1, 0.18f),
    F (bodyPitchEnv, "body_pitch_env", "Body Pitch Env", 0, 36, 9, "st"),
    F (bodyPitchTime, "body_pitch_time", "Body Pitch Time", 1, 120, 38, "ms"),
    F (bodyAttack, "body_attack", "Body Attack", 0, 20, 0, "ms"),
    L (bodyLevel, "body_level", "Body Level", 0),
    F (skinTone, "skin_tone", "Skin Tone", 0, 1, 0.38f),
    F (skinAttack, "skin_attack", "Skin Attack", 0, 30, 0.5f, "ms"),
    F (skinDecay, "skin_decay", "Skin Decay", 30, 1200, 90, "ms"),
    L (skinLevel, "skin_level", "Skin Level", -9),
    F (stickSnap, "stick_snap", "Stick Snap", 0, 1, 0.45f),
    F (stickDecay, "stick_decay", "Stick Decay", 0.5f, 20, 4, "ms"),
    L (stickLevel, "stick_level", "Stick Level", -8),
    F (sampleStart, "sample_start", "Sample Start", 0, 500, 0, "ms"),
    F (samplePitch, "sample_pitch", "Sample Pitch", -24, 24, 0, "st"),
    F (sampleTone, "sample_tone", "Sample Tone", 0, 1, 0.5f),
    F (sampleAttack, "sample_attack", "Sample Attack", 0, 30, 0, "ms"),
    F (sampleDecay, "sample_decay", "Sample Decay", 10, 3000, 3000, "ms"),
    B (sampleReverse, "sample_reverse", "Sample Reverse", false),
    L (sampleLevel, "sample_level", "Sample Level", 0),
    B (sampleAutotune, "sample_autotune", "Sample Auto-Tune", true),
    B (sampleEmbed, "sample_embed", "Sample Embed", true),
    B (sampleFollowTune, "sample_follow_tune", "Sample Follow Tune", true),
    F (sympathyAmount, "sympathy_amount", "Sympathy Amount", 0, 100, 28, "%"),
    F (sympathyThresh, "sympathy_thresh", "Sympathy Threshold", -40, 0, -24, "dB"),
    F (sympathyTone, "sympathy_tone", "Sympathy Tone", 0, 1, 0.45f),
    F (sympathyDecay, "sympathy_decay", "Sympathy Decay", 0, 1500, 420, "ms"),
    B (phraseEnable, "phrase_enable", "Phrase Enable", true),
    C (phraseQuantize, "phrase_quantize", "Phrase Quantize", quantizeChoices, 1),
    F (phraseSwing, "phrase_swing", "Phrase Swing", 0, 100, 0, "%"),
    F (phraseDynamics, "phrase_dynamics", "Phrase Dynamics", 0, 100, 70, "%"),
    I (phraseSeed, "phrase_seed", "Phrase Seed", 0, 9999, 0),
    B (phraseLoop, "phrase_loop", "Phrase Loop", false),
    C (phraseZone, "phrase_zone", "Phrase Zone", zoneChoices, 2),
    F (pitch, "pitch", "Pitch", -24, 24, 0, "st"),
    F (drive, "drive", "Drive", 0, 100, 12, "%"),
    F (transAttack, "trans_attack", "Transient Attack", -100, 100, 0, "%"),
    F (transSustain, "trans_sustain", "Transient Sustain", -100, 100, 0, "%"),
    F (eqTilt, "eq_tilt", "EQ Tilt", -12, 12, 0, "dB"),
    F (eqPresenceFreq, "eq_presence_freq", "EQ Presence Freq", 1500, 8000, 3500, "Hz", presenceCentre),
    F (eqPresenceGain, "eq_presence_gain", "EQ Presence Gain", -12, 12, 0, "dB"),
    F (roomSize, "room_size", "Room Size", 0, 1, 0.42f),
    F (roomPredelay, "room_predelay", "Room Pre-Delay", 0, 80, 12, "ms"),
    F (roomMix, "room_mix", "Room Mix", 0, 100, 16, "%"),
    F (outLevel, "out_level", "Output Level", -24, 12, 0, "dB"),
    F (velocityCurve, "velocity_curve", "Velocity Curve", 0, 1, 0.5f),
    F (velToTone, "vel_to_tone", "Velocity To Tone", 0, 100, 60, "%"),
    F (velToSkin, "vel_to_skin", "Velocity To Skin", 0, 100, 70, "%"),
}};
// clang-format on

// Where each engine slot's row sits in host order, built once from the table itself.
const std::array<int, numParams>& rowOfSlot()
{
    // A function-local static, so the index is built on the first call and never again, and its
    // initialisation runs once even when several threads call at the same time.
    static const auto rows = []
    {
        std::array<int, numParams> result {};
        // -1 marks a slot no row has claimed yet, which is what lets the assert below catch a
        // second row naming the same slot.
        result.fill (-1);
        for (size_t row = 0; row < table.size(); ++row)
        {
            // Fires when two rows name one slot; with numParams rows and numParams slots, passing
            // for every row also means no slot is left without a row.
            assert (result[(size_t) table[row].slot] == -1); // every slot exactly once
            // Example: tom1Tune is slot 0 but the 24th row, so result[0] becomes 23.
            result[(size_t) table[row].slot] = (int) row;
        }
        return result;
    }();
    return rows;
}

} // namespace

// The rows in host order, as they are; index them by position, not by Param.
const std::array<ParameterRow, numParams>& parameterTable()
{
    return table;
}

const ParameterRow& parameterRow (Param slot)
{
    // Two lookups: the slot's row index, then the row. parameterRow (tom1Tune) reads
    // rowOfSlot()[0], which is 23, and returns the row with ID tom_1_tune.
    return table[(size_t) rowOfSlot()[(size_t) slot]];
}

} // namespace kv
