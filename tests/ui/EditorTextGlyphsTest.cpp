/*
 * Checks that every character the editor draws exists in the fonts embedded with it. CharacterMap
 * parses the cmap table of a font file held in memory and collects each code point that maps to a
 * real glyph. The tests first check the reader against characters known to be present or cut away,
 * then run every editor text through it. The sans texts come from a hand-kept list plus the help
 * rows, the control tables, the fill names and the keybed key texts. missingCharacters reports
 * each absent character with its hex code.
 */
#include "phrase/FillArchetypes.h"
#include "ui/EditorControls.h"
#include "ui/EditorLayout.h"
#include "ui/FillKeybed.h"
#include "ui/HelpTexts.h"
#include "ui/kit/VellumarkFonts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace
{
// The code points a font file maps to a glyph other than .notdef, read from its cmap table (the
// Unicode subtables of formats 4 and 12). The framework would draw a missing character with the
// .notdef box without complaint, so coverage is read from the file itself.
class CharacterMap
{
public:
    // Walks the table directory: 16-byte records after a 12-byte header, with the table count at
    // offset 4. Each record's field at +8 gives the table's offset in the file.
    explicit CharacterMap (std::span<const std::byte> file) : bytes (file)
    {
        const auto numTables = u16 (4);
        for (size_t i = 0; i < numTables; ++i)
        {
            const size_t record = 12 + 16 * i;
            if (tag (record) == "cmap")
                readCmap (u32 (record + 8));
        }
    }

    bool contains (char32_t c) const { return codePoints.contains (c); }
    size_t size() const { return codePoints.size(); }

private:
    std::span<const std::byte> bytes;
    std::set<char32_t> codePoints;

    // Reads past the end yield zero, so a short file gives zero counts and empty tags instead of
    // reading out of bounds.
    uint32_t byteAt (size_t offset) const { return offset < bytes.size() ? (uint32_t) bytes[offset] : 0u; }
    // Font files are big-endian, so the high byte comes first.
    uint32_t u16 (size_t offset) const { return (byteAt (offset) << 8) | byteAt (offset + 1); }
    uint32_t u32 (size_t offset) const { return (u16 (offset) << 16) | u16 (offset + 2); }
    std::string tag (size_t offset) const
    {
        std::string text;
        for (size_t i = 0; i < 4; ++i)
            text += (char) byteAt (offset + i);
        return text;
    }

    void readCmap (size_t cmap)
    {
        // After the 4-byte cmap header, each 8-byte encoding record holds a platform, an encoding
        // and a 32-bit offset from the start of cmap.
        const auto numSubtables = u16 (cmap + 2);
        for (size_t i = 0; i < numSubtables; ++i)
        {
            const size_t record = cmap + 4 + 8 * i;
            const auto platform = u16 (record);
            const auto encoding = u16 (record + 2);
            // Only Unicode subtables are read: platform 0, or platform 3 with encoding 1 or 10. A
            // code point found in several subtables is stored once by the set.
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                readSubtable (cmap + u32 (record + 4));
        }
    }

    void readSubtable (size_t table)
    {
        if (u16 (table) == 4)
            readFormat4 (table);
        else if (u16 (table) == 12)
            readFormat12 (table);
    }

    // Format 4 stores twice the segment count at +6. End codes start at +14, followed by a 2-byte
    // pad, then the start codes, deltas and range offsets, each one 16-bit entry per segment.
    void readFormat4 (size_t table)
    {
        const size_t segments = u16 (table + 6) / 2;
        const size_t ends = table + 14;
        const size_t starts = ends + 2 * segments + 2;
        const size_t deltas = starts + 2 * segments;
        const size_t rangeOffsets = deltas + 2 * segments;

        for (size_t s = 0; s < segments; ++s)
        {
            const auto start = u16 (starts + 2 * s);
            const auto end = u16 (ends + 2 * s);
            const auto delta = u16 (deltas + 2 * s);
            const auto rangeOffset = u16 (rangeOffsets + 2 * s);

            // 0xffff is excluded, so the final segment's end code is never counted.
            for (uint32_t c = start; c <= end && c != 0xffff; ++c)
            {
                uint32_t glyph = 0;
                // With no range offset, the glyph is the code plus delta modulo 65536. Otherwise
                // the offset is counted in bytes from this segment's own range-offset entry into
                // the glyph array, and a zero there means no glyph before delta is added.
                if (rangeOffset == 0)
                    glyph = (c + delta) & 0xffff;
                else if (const auto g = u16 (rangeOffsets + 2 * s + rangeOffset + 2 * (c - start)); g != 0)
                    glyph = (g + delta) & 0xffff;

                // Glyph 0 is .notdef, so only other glyphs count as coverage.
                if (glyph != 0)
                    codePoints.insert ((char32_t) c);
            }
        }
    }

    void readFormat12 (size_t table)
    {
        // Format 12 keeps its group count at +12 and 12-byte groups from +16. Each group holds a
        // start code, an end code and the glyph of its first code, with later codes following in
        // sequence.
        const auto groups = u32 (table + 12);
        for (size_t g = 0; g < groups; ++g)
        {
            const size_t group = table + 16 + 12 * g;
            const auto start = u32 (group);
            const auto end = u32 (group + 4);
            const auto firstGlyph = u32 (group + 8);
            // Limits each group to 65536 code points, so a huge range cannot make the loop run on.
            for (uint32_t c = start; c <= end && c - start < 0x10000; ++c)
                if (firstGlyph + (c - start) != 0)
                    codePoints.insert ((char32_t) c);
        }
    }
};

// The other texts the editor draws in the sans face: titles, labels, captions, buttons, the preset
// bar and the keyboard's key texts. Add to it as the editor gains texts.
std::vector<juce::String> otherEditorTexts()
{
    // Words are run together as written on screen, since only the characters matter here, not the
    // texts themselves.
    std::vector<juce::String> texts {
        "KESTRAVO - VELLUMARK SHAPING TOM SYNTHESIZER",
        "VELLUMARK WORKS",
        "KESTRAVO",
        "v1.0.0",
        "TOMS",
        "COMMON  -  SHARED VOICE",
        "OUTPUT",
        "SAMPLE",
        "SYMPATHY",
        "FLUX",
        "WEAR",
        "HIGH E1 MID D1 LOW C1",
        "TUNE DECAY LEVEL PAN",
        "BODY SKIN STICK S SOLO SEED",
        "-inf -60 dB 6 dB L 35 R 100 C",
        "DETUNE SHAPE PITCH ENV PITCH T ATTACK TONE SNAP DRIVE TR-ATK TR-SUS EQ TILT PRES Hz PRES dB",
        "SIZE PRE-DLY ROOM VEL CRV VEL>TONE VEL>SKIN OUT START AMOUNT THRESH SPAN",
        "REVERSE AUTO-TUNE EMBED FOLLOW TUNE RESET ON STOP PHRASE LOOP",
        "DICE RESET AXES TO MACRO CLEAR LOCK RANDOM SWING DYN",
        "DROP A TOM WAV HERE",
        "SYMPATHY METER",
        "NO TRANSPORT",
        "PIT DEC TON LVL ATK PAN TIM SKN",
        "FILLS #0042 01 12",
        "SAVE DEL YES NO (no preset) * DELETE  \"ROCK / STADIUM\"  ? --- F01 U01 F100",
    };

    // The phrase name box names the playing fill.
    for (const auto& archetype : kv::fillArchetypes)
        texts.push_back (archetype.name);

    // Every key text of every phrase zone.
    for (int zone = 0; zone < 5; ++zone)
    {
        // Zones 0 to 4. Each keybed is built at the editor's own keybed bounds with that zone's
        // base note, so its key texts are the ones drawn.
        const kv::FillKeybed keybed (kv::editorBoundsOf ("keybed"), kv::zoneBaseForChoice (zone));
        for (const auto& key : keybed.getKeys())
            texts.push_back (keybed.keyText (key.note));
    }

    return texts;
}

std::vector<juce::String> everySansText()
{
    auto texts = otherEditorTexts();
    // Help rows hold UTF-8 bytes and are converted with their explicit length instead of relying
    // on a terminator.
    for (const auto& row : kv::helpTextRows())
        texts.push_back (juce::String::fromUTF8 (row.text.data(), (int) row.text.size()));
    // The editor's control tables: knob captions, button and toggle texts, slider labels.
    for (const auto& row : kv::knobCellRows())
        texts.push_back (row.caption);
    for (const auto& row : kv::toggleRows())
        texts.push_back (row.text);
    for (const auto& row : kv::textButtonRows())
        texts.push_back (row.text);
    for (const auto& row : kv::labelledSliderRows())
        texts.push_back (row.label);
    return texts;
}

std::string missingCharacters (const CharacterMap& map, const juce::String& text)
{
    std::string missing;
    // Walks the text by code point, so characters beyond 16 bits are looked up whole.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // Each missing character is listed with its U+ code, so a character the terminal cannot
        // show can still be identified.
        if (! map.contains ((char32_t) c))
            missing += juce::String::charToString (c).toStdString() + " (U+"
                       + juce::String::toHexString ((int) c).toUpperCase().toStdString() + ") ";
    }
    return missing;
}

TEST (EditorTextGlyphs, TheCharacterMapReaderFindsWhatAFontHasAndLacks)
{
    // Characters from several scripts, including CJK punctuation and a kanji, must be found.
    const CharacterMap map (vellumark::embeddedSansFontData());
    EXPECT_TRUE (map.contains (U'A'));
    EXPECT_TRUE (map.contains (U'あ'));
    EXPECT_TRUE (map.contains (U'ア'));
    EXPECT_TRUE (map.contains (U'。'));
    EXPECT_TRUE (map.contains (U'〜'));
    EXPECT_TRUE (map.contains (U'音'));
    // Kanji the editor never writes are cut away, and the reader must see them missing. (Written as
    // numbers: the font cutter keeps every character it finds in these sources.)
    EXPECT_FALSE (map.contains (char32_t { 0x9f8d }));
    EXPECT_FALSE (map.contains (char32_t { 0x9b31 }));
}

TEST (EditorTextGlyphs, EverySansTextIsInTheEmbeddedSansFont)
{
    const CharacterMap map (vellumark::embeddedSansFontData());
    // More than 500 code points rules out a reader that found no cmap, which would make every
    // check below fail with a misleading message.
    ASSERT_GT (map.size(), 500u);

    for (const auto& text : everySansText())
        EXPECT_EQ (missingCharacters (map, text), "") << "in \"" << text.toStdString() << "\"; run tools/fonts/cut-fonts.sh";
}

TEST (EditorTextGlyphs, ValueTextsAreInTheEmbeddedMonoFont)
{
    const CharacterMap map (vellumark::embeddedMonoFontData());
    ASSERT_GT (map.size(), 500u);

    // Texts drawn in the mono face: digits, units, choice words and the version and menu texts.
    const juce::String texts[] = { "0123456789 .-+% Hz k s ms dB -inf", "LOCKED EVOLVE FREE STUDIO LIVE", "OFF 1/16 1/8 BAR C0 C2 C3 C4 C5",
                                   "v1.0.0 Export current... Import..." };
    for (const auto& text : texts)
        EXPECT_EQ (missingCharacters (map, text), "") << "in \"" << text.toStdString() << "\"";
}
} // namespace
