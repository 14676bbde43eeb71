/*
 * Builds the factory preset table: every genre and variant slot becomes a preset of parameter id
 * and value pairs. rowValues combines a genre's constants, its bases and the per-slot curves into
 * unsorted, unrounded values; buildTable rounds them to hundredths, sorts them by id and points
 * each FactoryPreset at names and arrays held in one BuiltTable. That table is built on first use
 * by builtTable and kept in a function-local static, so the pointers stay valid for the program's
 * life, and find relies on the sorting to binary-search.
 */
#include "presets/FactoryPresets.h"

#include "common/ParameterTable.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kv
{
namespace
{
using Slots = std::array<double, variantsPerGenre>;

// Preset names join the genre and variant names, so genre 0, slot 2 is "ROCK / GARAGE".
struct Genre
{
    const char* name;
    std::array<const char*, variantsPerGenre> variants;
};

// clang-format off
const std::array<Genre, numFactoryGenres> genres {{
    { "ROCK", { "BIG STAGE", "STADIUM", "GARAGE", "ARENA", "CLOSE MICS", "BRIT KIT", "HARD ROCK", "PUNCH", "LONG TOMS", "OVERDRIVE" } },
    { "METAL", { "MODERN", "THRASH", "DJENT", "BLAST", "DEATH", "CUT", "SCOOP", "TRIGGERED", "DOOM", "SLAM" } },
    { "FUNK", { "POCKET", "SEVENTIES", "CLAV ROOM", "TIGHT SNAP", "BREAKS", "SHUFFLE", "NEW ORLEANS", "STAX", "GHOST", "SLAP" } },
    { "JAZZ", { "BEBOP", "BRUSHES", "CLUB", "COOL", "TRIO", "SMALL ROOM", "BALLAD", "CYMBAL AIR", "UPRIGHT", "BIG BAND" } },
    { "POP", { "RADIO", "MODERN POP", "CLEAN", "GATED", "SYNTH POP", "BALLAD", "STADIUM POP", "CRISP", "SOFT", "CHART" } },
    { "LOFI", { "TAPE", "DUSTY", "VINYL", "CASSETTE", "BEDROOM", "WORN", "SLEEPY", "BOOM BAP", "MPC", "WOBBLE" } },
    { "TECHNO", { "BERLIN", "WAREHOUSE", "MINIMAL", "DUB TECHNO", "ACID", "CLICK", "HARD", "DETROIT", "MODULAR", "RAVE" } },
    { "TRAP", { "808 TOMS", "SUB ROLL", "DRILL", "PITCHED", "SLOW", "HARD TRAP", "GLIDE", "BOOM", "PLUG", "DARK TRAP" } },
    { "CINEMATIC", { "TRAILER", "EPIC", "TAIKO", "SLOW BUILD", "WAR DRUMS", "HALL", "DISTANT", "IMPACT", "TENSION", "CHAMBER" } },
    { "INDUSTRIAL", { "FACTORY", "METAL ROOM", "PIPES", "CORROSION", "MACHINE", "SCRAP", "NOISE", "CLANG", "RUST", "FURNACE" } },
}};
// clang-format on

// Parameters a genre fixes for all ten of its variants.
struct GenreConstants
{
    // rowValues writes each of these unchanged into every variant of its genre.
    double bodyDetune, bodyPitchEnv, bodyPitchTime, presenceFreq, flux, phraseDynamics, phraseSwing;
    double roomPredelay, skinAttack, stickDecay, sympathyThresh, sympathyTone, wear;
};

// clang-format off
constexpr std::array<GenreConstants, numFactoryGenres> genreConstants {{
    // ROCK
    { .bodyDetune = 5, .bodyPitchEnv = 9, .bodyPitchTime = 40, .presenceFreq = 3200, .flux = 25, .phraseDynamics = 70,
      .phraseSwing = 0, .roomPredelay = 14, .skinAttack = 0.5, .stickDecay = 4, .sympathyThresh = -24, .sympathyTone = 0.45,
      .wear = 0 },
    // METAL
    { .bodyDetune = 3, .bodyPitchEnv = 6, .bodyPitchTime = 22, .presenceFreq = 4200, .flux = 14, .phraseDynamics = 58,
      .phraseSwing = 0, .roomPredelay = 6, .skinAttack = 0.2, .stickDecay = 3, .sympathyThresh = -20, .sympathyTone = 0.6,
      .wear = 0 },
    // FUNK
    { .bodyDetune = 6.5, .bodyPitchEnv = 12, .bodyPitchTime = 26, .presenceFreq = 3600, .flux = 34, .phraseDynamics = 84,
      .phraseSwing = 32, .roomPredelay = 8, .skinAttack = 0.4, .stickDecay = 3.2, .sympathyThresh = -26, .sympathyTone = 0.5,
      .wear = 8 },
    // JAZZ
    { .bodyDetune = 4, .bodyPitchEnv = 7, .bodyPitchTime = 52, .presenceFreq = 2600, .flux = 46, .phraseDynamics = 92,
      .phraseSwing = 54, .roomPredelay = 18, .skinAttack = 1.4, .stickDecay = 5.5, .sympathyThresh = -30, .sympathyTone = 0.35,
      .wear = 12 },
    // POP
    { .bodyDetune = 4.5, .bodyPitchEnv = 8, .bodyPitchTime = 34, .presenceFreq = 3400, .flux = 20, .phraseDynamics = 74,
      .phraseSwing = 0, .roomPredelay = 12, .skinAttack = 0.4, .stickDecay = 3.6, .sympathyThresh = -24, .sympathyTone = 0.5,
      .wear = 0 },
    // LOFI
    { .bodyDetune = 8.5, .bodyPitchEnv = 14, .bodyPitchTime = 58, .presenceFreq = 1800, .flux = 58, .phraseDynamics = 62,
      .phraseSwing = 24, .roomPredelay = 10, .skinAttack = 2.2, .stickDecay = 6.5, .sympathyThresh = -28, .sympathyTone = 0.3,
      .wear = 46 },
    // TECHNO
    { .bodyDetune = 1.5, .bodyPitchEnv = 20, .bodyPitchTime = 16, .presenceFreq = 4800, .flux = 8, .phraseDynamics = 50,
      .phraseSwing = 0, .roomPredelay = 4, .skinAttack = 0.1, .stickDecay = 2.2, .sympathyThresh = -18, .sympathyTone = 0.65,
      .wear = 0 },
    // TRAP
    { .bodyDetune = 2.5, .bodyPitchEnv = 24, .bodyPitchTime = 70, .presenceFreq = 2800, .flux = 18, .phraseDynamics = 66,
      .phraseSwing = 14, .roomPredelay = 8, .skinAttack = 0.3, .stickDecay = 3, .sympathyThresh = -22, .sympathyTone = 0.4,
      .wear = 0 },
    // CINEMATIC
    { .bodyDetune = 7.5, .bodyPitchEnv = 5, .bodyPitchTime = 86, .presenceFreq = 2200, .flux = 36, .phraseDynamics = 88,
      .phraseSwing = 0, .roomPredelay = 34, .skinAttack = 2.8, .stickDecay = 8, .sympathyThresh = -32, .sympathyTone = 0.3,
      .wear = 18 },
    // INDUSTRIAL
    { .bodyDetune = 10.5, .bodyPitchEnv = 16, .bodyPitchTime = 30, .presenceFreq = 5200, .flux = 30, .phraseDynamics = 54,
      .phraseSwing = 0, .roomPredelay = 24, .skinAttack = 0.2, .stickDecay = 5, .sympathyThresh = -34, .sympathyTone = 0.7,
      .wear = 30 },
}};
// clang-format on

// The per-genre starting points of the parameters that move with the variant slot.
struct GenreBase
{
    // Each is added to that slot's entry in the matching offset table, e.g. ROCK stick snap at
    // slot 1 is 0.45 + 0.15 = 0.6.
    double bodyLevel, bodyShape, presenceGain, stickSnap, sympathyAmount, sympathyDecay, transAttack, transSustain;
    // Tilt and stick level fall by 2 per slot from these values, so ROCK tilt at slot 3 is 11 − 2
    // × 3 = 5; skin level and tone instead add their offset tables.
    double tiltAtSlot0, stickLevelAtSlot0, skinLevelAtSlot0, skinToneAtSlot0;
    // Room mix is multiplied by roomMixFactor, which reaches 1.00 at slot 9; drive is multiplied
    // by driveFactor and then given driveOffset.
    double roomMixAtSlot9, drive;
    // Per-tom values at factor 1, multiplied by tuneFactor and decayFactor for each slot.
    std::array<double, numToms> tune, decay;
    // Multiplied by 1.25 per slot: ROCK slot 2 is 34.8036 × 1.5625 = 54.38.
    double skinDecay;
    // When set, each tom gets a level entry of quietTomLevel; genres without it carry no tom level
    // entries.
    bool quietToms; // the genre pulls every tom level down
    Slots outLevel; // dB; set by ear, follows no rule
};

// clang-format off
constexpr std::array<GenreBase, numFactoryGenres> genreBases {{
    // ROCK
    { .bodyLevel = 0, .bodyShape = 0.2, .presenceGain = 2, .stickSnap = 0.45, .sympathyAmount = 30, .sympathyDecay = 440,
      .transAttack = 10, .transSustain = 0, .tiltAtSlot0 = 11, .stickLevelAtSlot0 = 1, .skinLevelAtSlot0 = 2,
      .skinToneAtSlot0 = 0.56, .roomMixAtSlot9 = 18, .drive = 28, .tune = { 96, 142, 205 }, .decay = { 228, 180, 129 },
      .skinDecay = 34.8036, .quietToms = false,
      .outLevel = { -8.31, -6.95, -5.03, -4.58, -3.89, -8.26, -5.65, -6.81, -7.88, -10.49 } },
    // METAL
    { .bodyLevel = 0, .bodyShape = 0.34, .presenceGain = 5, .stickSnap = 0.68, .sympathyAmount = 14, .sympathyDecay = 240,
      .transAttack = 32, .transSustain = -12, .tiltAtSlot0 = 12, .stickLevelAtSlot0 = 5, .skinLevelAtSlot0 = 4,
      .skinToneAtSlot0 = 0.73, .roomMixAtSlot9 = 9, .drive = 68, .tune = { 112, 168, 246 }, .decay = { 215, 170, 125 },
      .skinDecay = 30.0413, .quietToms = false,
      .outLevel = { -16.55, -15.17, -11.06, -10.25, -7.9, -11.67, -8.46, -9.12, -9.98, -10.9 } },
    // FUNK
    { .bodyLevel = -1, .bodyShape = 0.26, .presenceGain = 3.5, .stickSnap = 0.62, .sympathyAmount = 24, .sympathyDecay = 300,
      .transAttack = 24, .transSustain = -6, .tiltAtSlot0 = 12, .stickLevelAtSlot0 = 4, .skinLevelAtSlot0 = 3.5,
      .skinToneAtSlot0 = 0.68, .roomMixAtSlot9 = 12, .drive = 20, .tune = { 118, 176, 258 }, .decay = { 180, 145, 107.5 },
      .skinDecay = 30.0413, .quietToms = false,
      .outLevel = { -10.19, -8.26, -5.66, -5.24, -3.55, -7.79, -4.64, -5.45, -7, -9.2 } },
    // JAZZ
    { .bodyLevel = -1, .bodyShape = 0.12, .presenceGain = 1, .stickSnap = 0.28, .sympathyAmount = 44, .sympathyDecay = 620,
      .transAttack = -6, .transSustain = 8, .tiltAtSlot0 = 8, .stickLevelAtSlot0 = -2, .skinLevelAtSlot0 = -1,
      .skinToneAtSlot0 = 0.46, .roomMixAtSlot9 = 22, .drive = 8, .tune = { 88, 130, 188 }, .decay = { 234, 186, 141 },
      .skinDecay = 47.6264, .quietToms = false,
      .outLevel = { -3.26, -3.12, -1.76, -2.58, -2.76, -7.16, -5.13, -6.42, -7.92, -9.72 } },
    // POP
    { .bodyLevel = 0, .bodyShape = 0.22, .presenceGain = 3, .stickSnap = 0.5, .sympathyAmount = 26, .sympathyDecay = 380,
      .transAttack = 16, .transSustain = 0, .tiltAtSlot0 = 12, .stickLevelAtSlot0 = 2.5, .skinLevelAtSlot0 = 3,
      .skinToneAtSlot0 = 0.62, .roomMixAtSlot9 = 16, .drive = 16, .tune = { 104, 154, 224 }, .decay = { 224, 180, 132 },
      .skinDecay = 31.14, .quietToms = false,
      .outLevel = { -8.63, -7.39, -5.14, -4.96, -3.67, -7.92, -5.34, -6.54, -7.88, -9.47 } },
    // LOFI
    { .bodyLevel = 0, .bodyShape = 0.1, .presenceGain = -4, .stickSnap = 0.22, .sympathyAmount = 34, .sympathyDecay = 500,
      .transAttack = -14, .transSustain = 14, .tiltAtSlot0 = 8, .stickLevelAtSlot0 = -3, .skinLevelAtSlot0 = 1,
      .skinToneAtSlot0 = 0.38, .roomMixAtSlot9 = 20, .drive = 52, .tune = { 84, 122, 176 }, .decay = { 260, 205, 150 },
      .skinDecay = 54.9536, .quietToms = false,
      .outLevel = { -6.91, -5.46, -4.37, -4.58, -4.26, -8.84, -6.27, -7.47, -9.29, -11.88 } },
    // TECHNO
    { .bodyLevel = 1, .bodyShape = 0.45, .presenceGain = 4, .stickSnap = 0.75, .sympathyAmount = 8, .sympathyDecay = 180,
      .transAttack = 36, .transSustain = -18, .tiltAtSlot0 = 12, .stickLevelAtSlot0 = 2, .skinLevelAtSlot0 = -2,
      .skinToneAtSlot0 = 0.78, .roomMixAtSlot9 = 8, .drive = 60, .tune = { 82, 120, 172 }, .decay = { 150, 120, 87.5 },
      .skinDecay = 30.0413, .quietToms = false,
      .outLevel = { -13.88, -12.49, -9.52, -9.15, -7.34, -11.23, -8.19, -9.02, -9.78, -10.91 } },
    // TRAP
    { .bodyLevel = 1.5, .bodyShape = 0.3, .presenceGain = 2, .stickSnap = 0.55, .sympathyAmount = 18, .sympathyDecay = 700,
      .transAttack = 20, .transSustain = 10, .tiltAtSlot0 = 8, .stickLevelAtSlot0 = 0, .skinLevelAtSlot0 = -3,
      .skinToneAtSlot0 = 0.52, .roomMixAtSlot9 = 13, .drive = 76, .tune = { 82, 116, 162 }, .decay = { 240, 198, 150 },
      .skinDecay = 30.774, .quietToms = false,
      .outLevel = { -14.23, -13.05, -10.16, -9.84, -8.97, -13.19, -10.58, -11.36, -12.53, -13.74 } },
    // CINEMATIC
    { .bodyLevel = 0.5, .bodyShape = 0.14, .presenceGain = 1.5, .stickSnap = 0.18, .sympathyAmount = 64, .sympathyDecay = 1100,
      .transAttack = -10, .transSustain = 22, .tiltAtSlot0 = 8, .stickLevelAtSlot0 = -5, .skinLevelAtSlot0 = 0,
      .skinToneAtSlot0 = 0.44, .roomMixAtSlot9 = 38, .drive = 12, .tune = { 80, 112, 156 }, .decay = { 240, 198, 156 },
      .skinDecay = 80.5986, .quietToms = true, .outLevel = { -0.97, 0.34, 0.37, 1, 0.37, -4.79, -1.63, -3.32, -6.63, -6.12 } },
    // INDUSTRIAL
    { .bodyLevel = 0.5, .bodyShape = 0.4, .presenceGain = 6, .stickSnap = 0.82, .sympathyAmount = 76, .sympathyDecay = 900,
      .transAttack = 28, .transSustain = -4, .tiltAtSlot0 = 12, .stickLevelAtSlot0 = 5, .skinLevelAtSlot0 = 5,
      .skinToneAtSlot0 = 0.84, .roomMixAtSlot9 = 28, .drive = 92, .tune = { 80, 116, 164 }, .decay = { 320, 255, 190 },
      .skinDecay = 65.944, .quietToms = true,
      .outLevel = { -19.1, -15.4, -12.41, -10.08, -6.68, -10.67, -5.84, -6.9, -9.9, -8.37 } },
}};
// clang-format on

// How the slot-dependent parameters move from variant 0 to variant 9.
constexpr Slots roomSizeBySlot { 0.09, 0.11, 0.14, 0.18, 0.23, 0.30, 0.38, 0.49, 0.62, 0.80 };
// ROCK room mix at slot 0 is 18 × 0.18 = 3.24.
constexpr Slots roomMixFactor { 0.18, 0.22, 0.26, 0.32, 0.38, 0.46, 0.56, 0.68, 0.82, 1.00 };
// Toms tune highest in slot 0: ROCK tom 1 is 96 × 1.34 = 128.64 there and 96 × 0.76 = 72.96 in
// slot 9.
constexpr Slots tuneFactor { 1.34, 1.26, 1.18, 1.11, 1.04, 0.98, 0.92, 0.86, 0.81, 0.76 };
// ROCK tom 1 decay would reach 228 × 6.92 = 1577.76 at slot 9 before the genre-wide scaling in
// rowValues.
constexpr Slots decayFactor { 0.75, 0.96, 1.23, 1.574, 2.014, 2.58, 3.3, 4.22, 5.4, 6.92 };
constexpr Slots driveFactor { 0.86, 0.78, 0.70, 0.62, 0.54, 0.46, 0.38, 0.30, 0.22, 0.14 };
// Slot 5 alone gets extra drive: ROCK there is 28 × 0.46 + 22 = 34.88.
constexpr Slots driveOffset { 0, 0, 0, 0, 0, 22, 0, 0, 0, 0 };
// Added to skinLevelAtSlot0, so skin level falls by 22 from slot 0 to slot 9.
constexpr Slots skinLevelOffset { 0, -2.44, -4.89, -7.33, -9.78, -12.22, -14.66, -17.11, -19.55, -22 };
constexpr Slots skinToneOffset { 0, -0.04, -0.08, -0.11, -0.14, -0.18, -0.22, -0.25, -0.28, -0.32 };
// The offset tables from here on are zero except at the slots they single out, touching one or two
// variants per genre.
constexpr Slots bodyLevelOffset { 0, 0, 0, 0, 0, 1.5, 0, 0, 0, 0 };
constexpr Slots bodyShapeOffset { 0, 0, 0, 0, 0, 0, 0, -0.06, 0, 0 };
constexpr Slots presenceGainOffset { 0, 0, 0, 3, 0, 0, -4, 0, 0, 0 };
constexpr Slots stickSnapOffset { 0, 0.15, 0, 0, 0, 0, 0, 0, 0, 0 };
constexpr Slots sympathyAmountOffset { 0, 0, 0, 0, 0, 0, 0, 0, 14, 24 };
constexpr Slots sympathyDecayOffset { 0, 0, 0, 0, 0, 0, 0, 0, 0, 320 };
constexpr Slots transAttackOffset { 14, 16, 0, 0, 0, 0, 0, 0, 0, 0 };
constexpr Slots transSustainOffset { 0, 0, -8, 0, 0, 12, 0, 0, 0, 0 };
constexpr double tiltStepPerSlot = -2.0;
constexpr double stickLevelStepPerSlot = -2.0;
constexpr double skinDecayGrowthPerSlot = 1.25;

// Genres with quiet toms lower all three by this much.
constexpr double quietTomLevel = -6.0;

// The fourth variant of every genre spreads the outer toms wide; the middle one stays centred.
constexpr int wideVariant = 4;
// Tom 1 takes +0.75 and tom 3 −0.75; tom 2 gets no pan entry.
constexpr double wideTomPan = 0.75;

// Capacity of each preset's pair array: 13 constants, 17 slot values, three entries per tom in a
// quiet-tom genre and the two wide pans reach 13 + 17 + 9 + 2 = 41.
constexpr int maxValuesPerPreset = 41;

// Values are kept to two decimals, as shown. The tiny bias makes a product that lands on a
// decimal half (but is stored just below it in binary) round up, as it would on paper.
float roundToHundredths (double value)
{
    constexpr double hundredths = 100.0;
    constexpr double decimalTieBias = 1.0e-9;
    const auto scaled = value * hundredths;
    // Example: 1.005 is stored just below itself, so 1.005 × 100 falls a hair under 100.5; the
    // bias lifts it and the result is 1.01. copysign biases negatives downward, so −1.005 gives
    // −1.01, matching round's halves away from zero.
    return (float) (std::round (scaled + std::copysign (decimalTieBias, scaled)) / hundredths);
}

// rows point into names and values of this same object, which is why the whole table is built once
// and kept in one static.
struct BuiltTable
{
    std::array<std::string, numFactoryPresets> names;
    // Zero-filled; entries past a preset's count stay unused and outside its sorted range.
    std::array<std::array<PresetValue, maxValuesPerPreset>, numFactoryPresets> values {};
    std::array<FactoryPreset, numFactoryPresets> rows {};
};

// Returns the preset's parameters in emission order, unrounded and unsorted; quiet-tom genres and
// the wide variant add entries, so the length varies.
std::vector<std::pair<Param, double>> rowValues (int genreIndex, int slot)
{
    const auto& constants = genreConstants[(size_t) genreIndex];
    const auto& base = genreBases[(size_t) genreIndex];
    const auto s = (size_t) slot;

    // The genre-wide constants come first, identical in every variant.
    std::vector<std::pair<Param, double>> row {
        { bodyDetune, constants.bodyDetune },
        { bodyPitchEnv, constants.bodyPitchEnv },
        { bodyPitchTime, constants.bodyPitchTime },
        { eqPresenceFreq, constants.presenceFreq },
        { flux, constants.flux },
        { phraseDynamics, constants.phraseDynamics },
        { phraseSwing, constants.phraseSwing },
        { roomPredelay, constants.roomPredelay },
        { skinAttack, constants.skinAttack },
        { stickDecay, constants.stickDecay },
        { sympathyThresh, constants.sympathyThresh },
        { sympathyTone, constants.sympathyTone },
        { wear, constants.wear },
    };

    // Then the values that move with the slot, each a genre base combined with its slot curve.
    row.emplace_back (roomSize, roomSizeBySlot[s]);
    row.emplace_back (roomMix, base.roomMixAtSlot9 * roomMixFactor[s]);
    row.emplace_back (drive, base.drive * driveFactor[s] + driveOffset[s]);
    row.emplace_back (eqTilt, base.tiltAtSlot0 + tiltStepPerSlot * slot);
    row.emplace_back (stickLevel, base.stickLevelAtSlot0 + stickLevelStepPerSlot * slot);
    row.emplace_back (skinLevel, base.skinLevelAtSlot0 + skinLevelOffset[s]);
    row.emplace_back (skinTone, base.skinToneAtSlot0 + skinToneOffset[s]);
    // With an int exponent the growth compounds: slot 9 is 1.25⁹, about 7.45 times the base.
    row.emplace_back (skinDecay, base.skinDecay * std::pow (skinDecayGrowthPerSlot, slot));
    row.emplace_back (bodyLevel, base.bodyLevel + bodyLevelOffset[s]);
    row.emplace_back (bodyShape, base.bodyShape + bodyShapeOffset[s]);
    row.emplace_back (eqPresenceGain, base.presenceGain + presenceGainOffset[s]);
    row.emplace_back (stickSnap, base.stickSnap + stickSnapOffset[s]);
    row.emplace_back (sympathyAmount, base.sympathyAmount + sympathyAmountOffset[s]);
    row.emplace_back (sympathyDecay, base.sympathyDecay + sympathyDecayOffset[s]);
    row.emplace_back (transAttack, base.transAttack + transAttackOffset[s]);
    row.emplace_back (transSustain, base.transSustain + transSustainOffset[s]);
    // Output level is read straight from the genre's per-slot list, with no curve.
    row.emplace_back (outLevel, base.outLevel[s]);

    // Long-decay genres are scaled so that their longest tom 1 decay sits exactly at the
    // parameter's maximum, keeping the three toms in proportion.
    const double longestDecay = parameterRow (tom1Decay).maxValue;
    const auto decayAtLastSlot = base.decay[0] * decayFactor.back();
    // Example: ROCK's 228 × 6.92 = 1577.76 is compared with the maximum; when it is larger, every
    // tom and slot of the genre is multiplied by maximum / 1577.76, so slot 9 tom 1 lands exactly
    // on the maximum and the toms keep their 228 : 180 : 129 ratio.
    const auto decayScale = decayAtLastSlot > longestDecay ? longestDecay / decayAtLastSlot : 1.0;

    for (int tom = 0; tom < numToms; ++tom)
    {
        row.emplace_back (tomTune (tom), base.tune[(size_t) tom] * tuneFactor[s]);
        row.emplace_back (tomDecay (tom), base.decay[(size_t) tom] * decayScale * decayFactor[s]);

        if (base.quietToms)
            row.emplace_back (tomLevel (tom), quietTomLevel);
    }

    // Other variants carry no pan entries at all.
    if (slot == wideVariant)
    {
        row.emplace_back (tom1Pan, wideTomPan);
        row.emplace_back (tom3Pan, -wideTomPan);
    }

    return row;
}

BuiltTable buildTable()
{
    BuiltTable table;

    for (int genreIndex = 0; genreIndex < numFactoryGenres; ++genreIndex)
    {
        for (int slot = 0; slot < variantsPerGenre; ++slot)
        {
            // Genre-major order: genre 2, slot 3 is row 23.
            const auto r = (size_t) (genreIndex * variantsPerGenre + slot);
            const auto& genre = genres[(size_t) genreIndex];
            table.names[r] = std::string (genre.name) + " / " + genre.variants[(size_t) slot];

            const auto row = rowValues (genreIndex, slot);
            // Checked only in builds with assertions enabled; the fixed arrays cannot grow.
            assert (row.size() <= maxValuesPerPreset);

            auto& values = table.values[r];
            for (size_t i = 0; i < row.size(); ++i)
                values[i] = { parameterRow (row[i].first).id, roundToHundredths (row[i].second) };

            // Sorted by strcmp over the filled entries only, the same order find searches with.
            std::sort (values.begin(), values.begin() + (std::ptrdiff_t) row.size(),
                       [] (const PresetValue& a, const PresetValue& b) { return std::strcmp (a.id, b.id) < 0; });

            // The row borrows the name string and the pair array; both live in this table.
            table.rows[r] = { table.names[r].c_str(), values.data(), (int) row.size() };
        }
    }

    return table;
}

const BuiltTable& builtTable()
{
    // Built on the first call; C++ guarantees the initialisation runs once even if threads race to
    // it.
    static const BuiltTable table = buildTable();
    return table;
}
} // namespace

const PresetValue* FactoryPreset::find (const char* id) const noexcept
{
    const auto all = pairs();
    // Binary search over the pairs sorted by buildTable, using the same strcmp order.
    const auto it = std::lower_bound (all.begin(), all.end(), id,
                                      [] (const PresetValue& v, const char* key) { return std::strcmp (v.id, key) < 0; });
    // lower_bound gives the first id not below the key, so an exact match must be confirmed; a
    // parameter the preset omits, such as a tom level outside quiet-tom genres, gives nullptr.
    return it != all.end() && std::strcmp (it->id, id) == 0 ? &*it : nullptr;
}

std::span<const FactoryPreset> factoryPresets()
{
    // All presets in genre-major order, pointing into the static table.
    return builtTable().rows;
}

const FactoryPreset& factoryPreset (int index)
{
    // The index follows the same order: genre × variantsPerGenre + slot.
    assert (index >= 0 && index < numFactoryPresets);
    return builtTable().rows[(size_t) index];
}
} // namespace kv
