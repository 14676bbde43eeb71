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

struct Genre
{
    const char* name;
    std::array<const char*, variantsPerGenre> variants;
};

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

// Parameters a genre fixes for all ten of its variants, and their values per genre.
constexpr std::array<Param, 13> constantColumns {
    bodyDetune, bodyPitchEnv, bodyPitchTime, eqPresenceFreq, flux, phraseDynamics, phraseSwing,
    roomPredelay, skinAttack, stickDecay, sympathyThresh, sympathyTone, wear
};

constexpr std::array<std::array<double, constantColumns.size()>, numFactoryGenres> genreConstants {{
    { 5,    9,  40, 3200, 25, 70,  0, 14, 0.5, 4,   -24, 0.45, 0 },     // ROCK
    { 3,    6,  22, 4200, 14, 58,  0,  6, 0.2, 3,   -20, 0.6,  0 },     // METAL
    { 6.5, 12,  26, 3600, 34, 84, 32,  8, 0.4, 3.2, -26, 0.5,  8 },     // FUNK
    { 4,    7,  52, 2600, 46, 92, 54, 18, 1.4, 5.5, -30, 0.35, 12 },    // JAZZ
    { 4.5,  8,  34, 3400, 20, 74,  0, 12, 0.4, 3.6, -24, 0.5,  0 },     // POP
    { 8.5, 14,  58, 1800, 58, 62, 24, 10, 2.2, 6.5, -28, 0.3,  46 },    // LOFI
    { 1.5, 20,  16, 4800,  8, 50,  0,  4, 0.1, 2.2, -18, 0.65, 0 },     // TECHNO
    { 2.5, 24,  70, 2800, 18, 66, 14,  8, 0.3, 3,   -22, 0.4,  0 },     // TRAP
    { 7.5,  5,  86, 2200, 36, 88,  0, 34, 2.8, 8,   -32, 0.3,  18 },    // CINEMATIC
    { 10.5, 16, 30, 5200, 30, 54,  0, 24, 0.2, 5,   -34, 0.7,  30 },    // INDUSTRIAL
}};

// The per-genre starting points of the parameters that move with the variant slot.
struct GenreBase
{
    double bodyLevel, bodyShape, presenceGain, stickSnap, sympathyAmount, sympathyDecay, transAttack, transSustain;
    double tiltAtSlot0, stickLevelAtSlot0, skinLevelAtSlot0, skinToneAtSlot0;
    double roomMixAtSlot9, drive;
    std::array<double, numToms> tune, decay;
    double skinDecay;
    bool quietToms;     // the genre pulls every tom level down
    Slots outLevel;     // dB; set by ear, follows no rule
};

constexpr std::array<GenreBase, numFactoryGenres> genreBases {{
    { 0,   0.2,  2,   0.45, 30, 440,  10,  0,   11, 1,  2,   0.56, 18, 28, { 96, 142, 205 }, { 228, 180, 129 }, 34.8036, false,
      { -8.31, -6.95, -5.03, -4.58, -3.89, -8.26, -5.65, -6.81, -7.88, -10.49 } },
    { 0,   0.34, 5,   0.68, 14, 240,  32, -12,  12, 5,  4,   0.73, 9,  68, { 112, 168, 246 }, { 215, 170, 125 }, 30.0413, false,
      { -16.55, -15.17, -11.06, -10.25, -7.9, -11.67, -8.46, -9.12, -9.98, -10.9 } },
    { -1,  0.26, 3.5, 0.62, 24, 300,  24, -6,   12, 4,  3.5, 0.68, 12, 20, { 118, 176, 258 }, { 180, 145, 107.5 }, 30.0413, false,
      { -10.19, -8.26, -5.66, -5.24, -3.55, -7.79, -4.64, -5.45, -7, -9.2 } },
    { -1,  0.12, 1,   0.28, 44, 620,  -6,  8,   8,  -2, -1,  0.46, 22, 8,  { 88, 130, 188 },  { 234, 186, 141 }, 47.6264, false,
      { -3.26, -3.12, -1.76, -2.58, -2.76, -7.16, -5.13, -6.42, -7.92, -9.72 } },
    { 0,   0.22, 3,   0.5,  26, 380,  16,  0,   12, 2.5, 3,  0.62, 16, 16, { 104, 154, 224 }, { 224, 180, 132 }, 31.14, false,
      { -8.63, -7.39, -5.14, -4.96, -3.67, -7.92, -5.34, -6.54, -7.88, -9.47 } },
    { 0,   0.1,  -4,  0.22, 34, 500, -14,  14,  8,  -3, 1,   0.38, 20, 52, { 84, 122, 176 },  { 260, 205, 150 }, 54.9536, false,
      { -6.91, -5.46, -4.37, -4.58, -4.26, -8.84, -6.27, -7.47, -9.29, -11.88 } },
    { 1,   0.45, 4,   0.75, 8,  180,  36, -18,  12, 2,  -2,  0.78, 8,  60, { 82, 120, 172 },  { 150, 120, 87.5 }, 30.0413, false,
      { -13.88, -12.49, -9.52, -9.15, -7.34, -11.23, -8.19, -9.02, -9.78, -10.91 } },
    { 1.5, 0.3,  2,   0.55, 18, 700,  20,  10,  8,  0,  -3,  0.52, 13, 76, { 82, 116, 162 },  { 240, 198, 150 }, 30.774, false,
      { -14.23, -13.05, -10.16, -9.84, -8.97, -13.19, -10.58, -11.36, -12.53, -13.74 } },
    { 0.5, 0.14, 1.5, 0.18, 64, 1100, -10, 22,  8,  -5, 0,   0.44, 38, 12, { 80, 112, 156 },  { 240, 198, 156 }, 80.5986, true,
      { -0.97, 0.34, 0.37, 1, 0.37, -4.79, -1.63, -3.32, -6.63, -6.12 } },
    { 0.5, 0.4,  6,   0.82, 76, 900,  28, -4,   12, 5,  5,   0.84, 28, 92, { 80, 116, 164 },  { 320, 255, 190 }, 65.944, true,
      { -19.1, -15.4, -12.41, -10.08, -6.68, -10.67, -5.84, -6.9, -9.9, -8.37 } },
}};

// How the slot-dependent parameters move from variant 0 to variant 9.
constexpr Slots roomSizeBySlot { 0.09, 0.11, 0.14, 0.18, 0.23, 0.30, 0.38, 0.49, 0.62, 0.80 };
constexpr Slots roomMixFactor { 0.18, 0.22, 0.26, 0.32, 0.38, 0.46, 0.56, 0.68, 0.82, 1.00 };
constexpr Slots tuneFactor { 1.34, 1.26, 1.18, 1.11, 1.04, 0.98, 0.92, 0.86, 0.81, 0.76 };
constexpr Slots decayFactor { 0.75, 0.96, 1.23, 1.574, 2.014, 2.58, 3.3, 4.22, 5.4, 6.92 };
constexpr Slots driveFactor { 0.86, 0.78, 0.70, 0.62, 0.54, 0.46, 0.38, 0.30, 0.22, 0.14 };
constexpr Slots driveOffset { 0, 0, 0, 0, 0, 22, 0, 0, 0, 0 };
constexpr Slots skinLevelOffset { 0, -2.44, -4.89, -7.33, -9.78, -12.22, -14.66, -17.11, -19.55, -22 };
constexpr Slots skinToneOffset { 0, -0.04, -0.08, -0.11, -0.14, -0.18, -0.22, -0.25, -0.28, -0.32 };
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
constexpr double wideTomPan = 0.75;

constexpr int maxValuesPerPreset = 41;

// Values are kept to two decimals, as shown. The tiny bias makes a product that lands on a
// decimal half (but is stored just below it in binary) round up, as it would on paper.
float roundToHundredths (double value)
{
    constexpr double hundredths = 100.0;
    constexpr double decimalTieBias = 1.0e-9;
    const auto scaled = value * hundredths;
    return (float) (std::round (scaled + std::copysign (decimalTieBias, scaled)) / hundredths);
}

struct BuiltTable
{
    std::array<std::string, numFactoryPresets> names;
    std::array<std::array<PresetValue, maxValuesPerPreset>, numFactoryPresets> values {};
    std::array<FactoryPreset, numFactoryPresets> rows {};
};

std::vector<std::pair<Param, double>> rowValues (int genreIndex, int slot)
{
    const auto& constants = genreConstants[(size_t) genreIndex];
    const auto& base = genreBases[(size_t) genreIndex];
    const auto s = (size_t) slot;

    std::vector<std::pair<Param, double>> row;
    for (size_t column = 0; column < constantColumns.size(); ++column)
        row.emplace_back (constantColumns[column], constants[column]);

    row.emplace_back (roomSize, roomSizeBySlot[s]);
    row.emplace_back (roomMix, base.roomMixAtSlot9 * roomMixFactor[s]);
    row.emplace_back (drive, base.drive * driveFactor[s] + driveOffset[s]);
    row.emplace_back (eqTilt, base.tiltAtSlot0 + tiltStepPerSlot * slot);
    row.emplace_back (stickLevel, base.stickLevelAtSlot0 + stickLevelStepPerSlot * slot);
    row.emplace_back (skinLevel, base.skinLevelAtSlot0 + skinLevelOffset[s]);
    row.emplace_back (skinTone, base.skinToneAtSlot0 + skinToneOffset[s]);
    row.emplace_back (skinDecay, base.skinDecay * std::pow (skinDecayGrowthPerSlot, slot));
    row.emplace_back (bodyLevel, base.bodyLevel + bodyLevelOffset[s]);
    row.emplace_back (bodyShape, base.bodyShape + bodyShapeOffset[s]);
    row.emplace_back (eqPresenceGain, base.presenceGain + presenceGainOffset[s]);
    row.emplace_back (stickSnap, base.stickSnap + stickSnapOffset[s]);
    row.emplace_back (sympathyAmount, base.sympathyAmount + sympathyAmountOffset[s]);
    row.emplace_back (sympathyDecay, base.sympathyDecay + sympathyDecayOffset[s]);
    row.emplace_back (transAttack, base.transAttack + transAttackOffset[s]);
    row.emplace_back (transSustain, base.transSustain + transSustainOffset[s]);
    row.emplace_back (outLevel, base.outLevel[s]);

    // Long-decay genres are scaled so that their longest tom 1 decay sits exactly at the
    // parameter's maximum, keeping the three toms in proportion.
    const double longestDecay = parameterRow (tom1Decay).maxValue;
    const auto decayAtLastSlot = base.decay[0] * decayFactor.back();
    const auto decayScale = decayAtLastSlot > longestDecay ? longestDecay / decayAtLastSlot : 1.0;

    for (int tom = 0; tom < numToms; ++tom)
    {
        row.emplace_back (tomTune (tom), base.tune[(size_t) tom] * tuneFactor[s]);
        row.emplace_back (tomDecay (tom), base.decay[(size_t) tom] * decayScale * decayFactor[s]);

        if (base.quietToms)
            row.emplace_back (tomLevel (tom), quietTomLevel);
    }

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
            const auto r = (size_t) (genreIndex * variantsPerGenre + slot);
            const auto& genre = genres[(size_t) genreIndex];
            table.names[r] = std::string (genre.name) + " / " + genre.variants[(size_t) slot];

            const auto row = rowValues (genreIndex, slot);
            assert (row.size() <= maxValuesPerPreset);

            auto& values = table.values[r];
            for (size_t i = 0; i < row.size(); ++i)
                values[i] = { parameterRow (row[i].first).id, roundToHundredths (row[i].second) };

            std::sort (values.begin(), values.begin() + (std::ptrdiff_t) row.size(), [] (const PresetValue& a, const PresetValue& b)
            {
                return std::strcmp (a.id, b.id) < 0;
            });

            table.rows[r] = { table.names[r].c_str(), values.data(), (int) row.size() };
        }
    }

    return table;
}

const BuiltTable& builtTable()
{
    static const BuiltTable table = buildTable();
    return table;
}
} // namespace

const PresetValue* FactoryPreset::find (const char* id) const noexcept
{
    const auto all = pairs();
    const auto it = std::lower_bound (all.begin(), all.end(), id, [] (const PresetValue& v, const char* key)
    {
        return std::strcmp (v.id, key) < 0;
    });
    return it != all.end() && std::strcmp (it->id, id) == 0 ? &*it : nullptr;
}

std::span<const FactoryPreset> factoryPresets()
{
    return builtTable().rows;
}

const FactoryPreset& factoryPreset (int index)
{
    assert (index >= 0 && index < numFactoryPresets);
    return builtTable().rows[(size_t) index];
}
} // namespace kv
