/*
 * Pins the help text table. Its rows must name the 104 editor components in a fixed order with no
 * duplicates. Every text must be non-empty valid UTF-8 that contains kana, ends in a full-width
 * stop and avoids half-width punctuation. Lookup must match names exactly. Some rows are compared
 * word for word, and the tom and flux bar rows must share a fixed opening and ending.
 */
#include "ui/HelpTexts.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <set>
#include <string>

namespace
{
using namespace std::string_literals;

// The editor's component names, in the order the help table must hold them.
constexpr std::array<std::string_view, 104> expectedNames {
    "presetBar",     "tomsHdrTune", "tomsHdrDecay",   "tomsHdrLevel",   "tomsHdrPan",     "tom3Name",       "tom3Led",
    "tom3Tune",      "tom3Decay",   "tom3Level",      "tom3Pan",        "tom3Solo",       "tom2Name",       "tom2Led",
    "tom2Tune",      "tom2Decay",   "tom2Level",      "tom2Pan",        "tom2Solo",       "tom1Name",       "tom1Led",
    "tom1Tune",      "tom1Decay",   "tom1Level",      "tom1Pan",        "tom1Solo",       "bodyHdr",        "bodySolo",
    "skinHdr",       "skinSolo",    "stickHdr",       "stickSolo",      "bodyDetune",     "bodyShape",      "bodyPitchEnv",
    "bodyPitchTime", "bodyAttack",  "bodyLevel",      "skinTone",       "skinAttack",     "skinDecay",      "skinLevel",
    "stickSnap",     "stickDecay",  "stickLevel",     "fxPitch",        "fxDrive",        "fxTransAttack",  "fxTransSustain",
    "fxEqTilt",      "fxPresFreq",  "fxPresGain",     "fxRoomSize",     "fxPredelay",     "fxRoomMix",      "fxVelCurve",
    "fxVelTone",     "fxVelSkin",   "fxOut",          "sampleWave",     "sampleStart",    "samplePitch",    "sampleTone",
    "sampleAttack",  "sampleDecay", "sampleLevel",    "sampleReverse",  "sampleAutotune", "sampleEmbed",    "sampleFollowTune",
    "sampleClear",   "sampleSolo",  "sympathyAmount", "sympathyThresh", "sympathyTone",   "sympathyDecay",  "sympathyMeter",
    "fluxMacro",     "repeatMode",  "timingMode",     "seedField",      "seedDice",       "fluxReset",      "fluxScope",
    "fluxBar0",      "fluxBar1",    "fluxBar2",       "fluxBar3",       "fluxBar4",       "fluxBar5",       "fluxBar6",
    "fluxBar7",      "wearAmount",  "wearSpan",       "wearReset",      "phraseEnable",   "phraseQuantize", "phraseLoop",
    "phraseZone",    "phraseSwing", "phraseDynamics", "phraseName",     "phraseRandom",   "phraseLock",
};

// Builds a std::string first because a string_view need not end in a null; the result goes back to
// std::string so comparisons against the UTF-8 literals are byte-wise.
std::string textOf (std::string_view name)
{
    return kv::lookUpHelpText (juce::String (std::string (name))).toStdString();
}

TEST (HelpTexts, TableHoldsEveryComponentNameOnceInOrder)
{
    const auto rows = kv::helpTextRows();
    // Stops on a size mismatch, because the loop below indexes both arrays with the same i.
    ASSERT_EQ (rows.size(), expectedNames.size());

    std::set<std::string_view> seen;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ (rows[i].name, expectedNames[i]) << "row " << i;
        // std::set::insert returns false in .second for a name already present, which flags the
        // duplicate by name.
        EXPECT_TRUE (seen.insert (rows[i].name).second) << "twice: " << rows[i].name;
    }
}

TEST (HelpTexts, EveryTextIsJapaneseSentencesWithFullWidthPunctuation)
{
    const std::string fullStop = "。";
    for (const auto& row : kv::helpTextRows())
    {
        const std::string text (row.text);
        ASSERT_FALSE (text.empty()) << row.name;
        EXPECT_TRUE (text.ends_with (fullStop)) << row.name;
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size())) << row.name;
        // At least one character from the kana list must appear, which rejects text written only
        // in ASCII.
        EXPECT_TRUE (juce::String::fromUTF8 (text.data())
                         .containsAnyOf (juce::String::fromUTF8 (
                             "ぁあいうえおかがきくけこさしすせそただちっつてでとなにのはへまみめもよらりるれろわをん")))
            << row.name;

        // Half-width sentence punctuation has no place here; a point between digits (0.5) does.
        for (size_t i = 0; i < text.size(); ++i)
        {
            const char c = text[i];
            // Every byte is tested, but all bytes of a multi-byte UTF-8 character are 0x80 or
            // above, so only real ASCII punctuation can match.
            EXPECT_EQ (std::string (",:;!?()").find (c), std::string::npos) << row.name << ": " << text;
            if (c == '.')
            {
                // The bounds test comes first, so text[i - 1] and text[i + 1] are read only inside
                // the string; a '.' at either end fails.
                EXPECT_TRUE (i > 0 && i + 1 < text.size() && std::isdigit ((unsigned char) text[i - 1])
                             && std::isdigit ((unsigned char) text[i + 1]))
                    << row.name << ": " << text;
            }
        }
    }
}

TEST (HelpTexts, GivenRowsReadExactly)
{
    EXPECT_EQ (textOf ("presetBar"), "プリセットの読み込みと保存。サンプルはプリセットに入りません。");
    EXPECT_EQ (textOf ("tomsHdrTune"), "各タムの音程。60〜400 Hz。");
    EXPECT_EQ (textOf ("tom3Name"), "HIGH タム。E1 で鳴ります。");
    EXPECT_EQ (textOf ("bodyHdr"), "BODY：胴と打面の鳴り。3 本で共通の設定です。");
    EXPECT_EQ (textOf ("fxDrive"), "歪み。倍音が増えてアタックが前に出ます。");
    EXPECT_EQ (textOf ("sampleWave"), "wav / aiff / flac / mp3 をここにドロップ。3 秒まで使います。");
    EXPECT_EQ (textOf ("repeatMode"), "LOCKED は毎回同じ、EVOLVE は小節ごとに変化、FREE は繰り返しません。");
    EXPECT_EQ (textOf ("fluxBar0"), "1 打ごとの音程のばらつき。");
    EXPECT_EQ (textOf ("phraseLock"), "いま鳴らしたフィルを残します。RANDOM はロック中を触りません。");
}

TEST (HelpTexts, TomRowsNameTheirTomAndKey)
{
    // tom3 is HIGH on E1, tom2 MID on D1 and tom1 LOW on C1, matching the keybed's tom notes 40,
    // 38 and 36.
    const std::array<std::array<std::string, 3>, 3> toms { { { "tom3", "HIGH", "E1" }, { "tom2", "MID", "D1" }, { "tom1", "LOW", "C1" } } };
    for (const auto& [prefix, tomName, key] : toms)
    {
        // All seven controls of a tom row must open with that tom's name.
        for (const auto* element : { "Name", "Led", "Tune", "Decay", "Level", "Pan", "Solo" })
            EXPECT_TRUE (textOf (prefix + element).starts_with (tomName + " タム")) << prefix + element;

        EXPECT_EQ (textOf (prefix + "Name"), tomName + " タム。" + key + " で鳴ります。");
    }
}

TEST (HelpTexts, FluxBarRowsNameTheirAxis)
{
    // Eight bars, fluxBar0 to fluxBar7, the same eight as in expectedNames.
    for (int bar = 0; bar < 8; ++bar)
    {
        const auto text = textOf ("fluxBar" + std::to_string (bar));
        EXPECT_TRUE (text.starts_with ("1 打ごとの")) << bar;
        EXPECT_TRUE (text.ends_with ("のばらつき。")) << bar;
    }
}

TEST (HelpTexts, LookupComparesNamesExactly)
{
    EXPECT_EQ (textOf ("fxDrive"), "歪み。倍音が増えてアタックが前に出ます。");
    // Lookup is case-sensitive and does no trimming; an unknown or empty name returns an empty
    // string.
    EXPECT_TRUE (kv::lookUpHelpText ("FxDrive").isEmpty());
    EXPECT_TRUE (kv::lookUpHelpText ("fxDrive ").isEmpty());
    EXPECT_TRUE (kv::lookUpHelpText ("infoBar").isEmpty());
    EXPECT_TRUE (kv::lookUpHelpText ({}).isEmpty());
}
} // namespace
