/*
 * Checks the fill keybed against the editor's 903 × 76 keybed area. It covers which 36 notes a
 * zone choice puts on the keys, which of them carry the 12 fills and the three tom notes, how
 * points map to notes and velocities, and the hover text each key gives. Every case builds a
 * kv::FillKeybed from only the area and a zone base note, so no editor is needed.
 */
#include "ui/EditorLayout.h"
#include "ui/FillKeybed.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The editor's keybed: kx 276, ky 848, 903 x 76.
const juce::Rectangle<int> area { 276, 848, 903, 76 };
// Probe points below are offsets from these two corner coordinates, so a probe of (0, 0) is the
// keybed's top-left pixel.
const int kx = area.getX();
const int ky = area.getY();

TEST (FillKeybed, SitsOnTheEditorsKeybed)
{
    EXPECT_EQ (kv::editorBoundsOf ("keybed"), area);
}

// Decodes the literal's bytes as UTF-8, since the expected texts hold non-ASCII characters.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

TEST (FillKeybed, ZonesPlaceTheFillAndTomKeys)
{
    struct Label
    {
        int note;
        const char* text; // "" for a key without a C label
    };
    struct Case
    {
        const char* zone;
        int choice;
        int base;
        int firstNote;
        bool tomsShown;
        std::vector<Label> labels;
    };
    // Each row gives the zone choice index, its base note and the first note shown. C0 starts the
    // 36 keys at 24, and C2 and C3 start at 36, so tom notes 36, 38 and 40 stay on. For C5, base
    // 84 plus 11 passes 71, so the range moves to 60 .. 95 and the toms drop off. The base key
    // itself has an empty C label.
    const Case cases[] = {
        { "C0", 0, 24, 24, true, { { 24, "" }, { 36, "C1" }, { 48, "C2" } } },
        { "C2", 1, 48, 36, true, { { 36, "C1" }, { 48, "" }, { 60, "C3" } } },
        { "C3", 2, 60, 36, true, { { 36, "C1" }, { 48, "C2" }, { 60, "" } } },
        { "C5", 4, 84, 60, false, { { 60, "C3" }, { 72, "C4" }, { 84, "" } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.zone);
        ASSERT_EQ (kv::zoneBaseForChoice (c.choice), c.base);
        const kv::FillKeybed keybed (area, c.base);

        EXPECT_EQ (keybed.getFirstKeyNote(), c.firstNote);
        // Each layout has 36 keys, the last at firstNote + 35, and the note just below and just
        // above the range has no key.
        EXPECT_EQ (keybed.getKeys().back().note, c.firstNote + 35);
        EXPECT_EQ (keybed.keyFor (c.firstNote - 1), nullptr);
        EXPECT_EQ (keybed.keyFor (c.firstNote + 36), nullptr);

        int fillKeys = 0;
        for (const auto& key : keybed.getKeys())
        {
            const bool inZone = key.note >= c.base && key.note < c.base + 12;
            // Zone keys number their fills from 0 at the base note; every other key carries -1.
            EXPECT_EQ (key.fillIndex, inZone ? key.note - c.base : -1) << key.note;
            fillKeys += inZone ? 1 : 0;
        }
        EXPECT_EQ (fillKeys, 12);
        EXPECT_EQ (kv::fillNumberText (keybed.keyFor (c.base)->fillIndex), "01");
        EXPECT_EQ (kv::fillNumberText (keybed.keyFor (c.base + 11)->fillIndex), "12");

        // Tom notes map to tom indices 0, 1 and 2 only when the layout reaches down to notes 36 ..
        // 40.
        for (const auto& [note, tom] : { std::pair { 36, 0 }, std::pair { 38, 1 }, std::pair { 40, 2 } })
        {
            const auto* key = keybed.keyFor (note);
            ASSERT_EQ (key != nullptr, c.tomsShown) << note;
            if (key != nullptr)
            {
                EXPECT_EQ (key->tom, tom);
            }
        }

        for (const auto& label : c.labels)
            EXPECT_EQ (keybed.cLabelFor (*keybed.keyFor (label.note)), juce::String (label.text)) << label.note;
    }
}

TEST (FillKeybed, UnknownZoneChoicesFallBackToC3)
{
    // -1, 5 and 99 all fall back to base 60, the same base as choice 2.
    for (const int choice : { -1, 5, 99 })
        EXPECT_EQ (kv::zoneBaseForChoice (choice), 60) << choice;
}

TEST (FillKeybed, KeysTileTheKeybedAndBlackKeysWin)
{
    const kv::FillKeybed keybed (area, 60);

    int whiteKeys = 0;
    for (const auto& key : keybed.getKeys())
    {
        if (key.black)
            continue;
        // 21 white keys of 43 px tile the 903 px exactly, in note order with no gaps.
        EXPECT_EQ (key.bounds, juce::Rectangle<int> (kx + 43 * whiteKeys, ky, 43, 76)) << key.note;
        ++whiteKeys;
    }
    EXPECT_EQ (whiteKeys, 21);
    // Black key 37 straddles the first white boundary by 13 px on each side (x 30 .. 55) and is 26
    // wide and 47 tall, so rows 47 .. 75 beneath it belong to the white keys.
    EXPECT_EQ (keybed.keyFor (37)->bounds, juce::Rectangle<int> (kx + 43 - 13, ky, 26, 47));

    struct Probe
    {
        int dx, dy, note;
    };
    // Trace: (30, 0) is the black key's first column, so it wins over 36. (55, 46) is its last
    // column and last row. (56, 46) is past 30 + 26 and falls to 38. (43, 47) is one row under its
    // 47 px height.
    const Probe probes[] = {
        { 0, 0, 36 },        { 902, 75, 71 },                                      // the corners
        { -1, 0, -1 },       { 903, 0, -1 },         { 0, -1, -1 }, { 0, 76, -1 }, // just outside
        { 43 - 13, 0, 37 },  { 43 - 14, 0, 36 },                                   // the black key's left edge belongs to it
        { 43 + 12, 46, 37 }, { 43 + 13, 46, 38 },                                  // its right edge does not
        { 43, 47, 38 },      { 43 * 3 - 1, 50, 40 },                               // beneath the black keys the white keys play
    };
    for (const auto& p : probes)
        EXPECT_EQ (keybed.noteAt ({ kx + p.dx, ky + p.dy }), p.note) << p.dx << ", " << p.dy;

    const auto firstFill = keybed.keyFor (60)->bounds.getCentre();
    EXPECT_EQ (keybed.fillIndexAt (firstFill), 0);
    EXPECT_EQ (keybed.fillIndexAt (keybed.keyFor (61)->bounds.getCentre()), 1);
    EXPECT_EQ (keybed.fillIndexAt ({ kx + 1, ky + 1 }), -1); // a tom key
    EXPECT_EQ (keybed.fillIndexAt ({ kx - 5, ky + 1 }), -1); // off the keybed
}

TEST (FillKeybed, PressHeightGivesTheVelocity)
{
    const kv::FillKeybed keybed (area, 60);
    // Velocity grows with depth: 40 at the top row, 83 at 38 px and 125 at the bottom row 75.
    // Above the keybed it clamps to 40, while 500 px below reaches 127.
    for (const auto& [dy, velocity] :
         { std::pair { 0, 40 }, std::pair { 75, 125 }, std::pair { 38, 83 }, std::pair { -10, 40 }, std::pair { 500, 127 } })
        EXPECT_EQ (keybed.velocityAt (ky + dy), velocity) << dy;
}

TEST (FillKeybed, KeyTextsNameWhatAKeyPlays)
{
    // c0 puts the fills on notes 24 .. 35, so note 36 is still a tom key there.
    const kv::FillKeybed c3 (area, 60);
    const kv::FillKeybed c0 (area, 24);
    const auto fillText = [] (int number)
    { return utf8 ("フィル ") + juce::String (number) + utf8 (" を鳴らします。DAW へドラッグすると MIDI で書き出せます。"); };

    struct Case
    {
        const kv::FillKeybed& keybed;
        int note;
        juce::String text;
    };
    const Case cases[] = {
        { c3, 36, utf8 ("LOW タムを鳴らします。") },
        { c3, 38, utf8 ("MID タムを鳴らします。") },
        { c3, 40, utf8 ("HIGH タムを鳴らします。") },
        { c3, 42, utf8 ("F#1：割り当てなし。") },
        { c3, 60, fillText (1) },
        { c3, 71, fillText (12) },
        { c3, 72, {} }, // not on the keybed
        { c0, 49, utf8 ("C#2：割り当てなし。") },
        { c0, 24, fillText (1) },
        { c0, 36, utf8 ("LOW タムを鳴らします。") },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.keybed.keyText (c.note), c.text) << c.note;

    // Octaves are numbered so that note 60 is C3 and note 0 is C-2, which puts 127 on G8.
    EXPECT_EQ (kv::noteName (60), "C3");
    EXPECT_EQ (kv::noteName (0), "C-2");
    EXPECT_EQ (kv::noteName (127), "G8");
}
} // namespace
