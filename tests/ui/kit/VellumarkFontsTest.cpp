/*
 * Checks the typefaces built from the embedded font files and the font factory functions that use
 * them. loadEmbeddedTypefaces and loadTypefacesFrom replace the shared sans and mono typefaces.
 * getSansTypeface and getMonoTypeface return those typefaces, or null when the data could not be
 * read. The make functions build fonts on them with a 10 px floor on height, falling back to
 * system fonts when a typeface is missing. Because the typefaces are process-wide, tests that
 * break them restore the embedded ones before they end.
 */
#include "ui/kit/VellumarkFonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace
{
using namespace vellumark;

// Makes the typefaces unreadable for the duration of a test and loads the embedded ones again
// afterwards, so that later tests find them in place.
struct ScopedUnreadableTypefaces
{
    // The same 64 bytes are given as both faces; the fallback test below expects both typefaces to
    // come back null afterwards.
    ScopedUnreadableTypefaces()
    {
        static const std::array<std::byte, 64> garbage {};
        loadTypefacesFrom (garbage, garbage);
    }

    // Restoring in the destructor also covers a test body left early by a failed ASSERT.
    ~ScopedUnreadableTypefaces() { loadEmbeddedTypefaces(); }
};

TEST (VellumarkFonts, EmbeddedFontFilesAreOpenTypeAndTrueType)
{
    const auto sans = embeddedSansFontData();
    const auto mono = embeddedMonoFontData();
    ASSERT_GT (sans.size(), 4u);
    ASSERT_GT (mono.size(), 4u);
    // The first four bytes are the sfnt version tag: OTTO marks CFF outlines, and 00 01 00 00
    // marks TrueType outlines.
    EXPECT_EQ (std::memcmp (sans.data(), "OTTO", 4), 0);
    const std::array<std::byte, 4> trueTypeTag { std::byte { 0 }, std::byte { 1 }, std::byte { 0 }, std::byte { 0 } };
    EXPECT_EQ (std::memcmp (mono.data(), trueTypeTag.data(), 4), 0);
}

TEST (VellumarkFonts, EmbeddedTypefacesAreCreatedWithTheirFamilies)
{
    loadEmbeddedTypefaces();
    const auto sans = getSansTypeface();
    const auto mono = getMonoTypeface();
    ASSERT_NE (sans, nullptr);
    ASSERT_NE (mono, nullptr);
    EXPECT_EQ (sans->getName(), "Noto Sans CJK JP");
    EXPECT_EQ (mono->getName(), "JetBrains Mono");

    // The bold and title fonts share the same sans typeface object as the regular one.
    EXPECT_EQ (makeSansFont (12).getTypefacePtr(), sans);
    EXPECT_EQ (makeSansBoldFont (12).getTypefacePtr(), sans);
    EXPECT_EQ (makeTitleFont().getTypefacePtr(), sans);
    EXPECT_EQ (makeMonoFont (12).getTypefacePtr(), mono);
}

// Turns the glyph outlines of one line of text into a path string, so that texts can be compared
// by shape.
juce::String outlineOf (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path.toString();
}

TEST (VellumarkFonts, EmbeddedSansFaceDrawsKanjiAndKana)
{
    loadEmbeddedTypefaces();
    const auto font = makeSansFont (20);
    // The outline of a character outside the face serves as the reference for a glyph the face
    // cannot draw.
    const auto missing = outlineOf (font, juce::String::charToString ((juce::juce_wchar) 0x9f8d)); // cut away
    for (const auto* text : { "音", "あ", "ア", "A" })
    {
        const auto outline = outlineOf (font, juce::String::fromUTF8 (text));
        EXPECT_FALSE (outline.isEmpty()) << text;
        EXPECT_NE (outline, missing) << text;
    }
}

TEST (VellumarkFonts, HeightsAreNeverBelowTenPixels)
{
    loadEmbeddedTypefaces();
    // Heights below 10 are raised to 10 (8, 0 and -3 all give 10), and larger ones pass through
    // unchanged. The title font is fixed at 13.
    EXPECT_FLOAT_EQ (makeSansFont (8).getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (makeSansFont (13.5f).getHeight(), 13.5f);
    EXPECT_FLOAT_EQ (makeSansBoldFont (0).getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (makeSansBoldFont (12.5f).getHeight(), 12.5f);
    EXPECT_FLOAT_EQ (makeMonoFont (12).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (makeMonoFont (-3).getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (makeTitleFont().getHeight(), 13.0f);

    // Callers may set any height on a returned font afterwards.
    EXPECT_FLOAT_EQ (makeTitleFont().withHeight (18).getHeight(), 18.0f);
    // withHeight keeps the embedded typeface, so resizing does not drop to a system font.
    EXPECT_EQ (makeTitleFont().withHeight (18).getTypefacePtr(), getSansTypeface());
}

TEST (VellumarkFonts, UnreadableFontDataFallsBackToSystemFontsOfTheSameSize)
{
    const ScopedUnreadableTypefaces unreadable;
    EXPECT_EQ (getSansTypeface(), nullptr);
    EXPECT_EQ (getMonoTypeface(), nullptr);

    const auto sans = makeSansFont (8);
    // Sans and bold fall back to the platform's default sans name, while title and mono ask for
    // named families. The heights and boldness match the embedded fonts.
    EXPECT_EQ (sans.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ (sans.getHeight(), 10.0f);
    EXPECT_FALSE (sans.isBold());

    const auto bold = makeSansBoldFont (12.5f);
    EXPECT_EQ (bold.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ (bold.getHeight(), 12.5f);
    EXPECT_TRUE (bold.isBold());

    const auto title = makeTitleFont();
    EXPECT_EQ (title.getTypefaceName(), "Noto Sans JP");
    EXPECT_FLOAT_EQ (title.getHeight(), 13.0f);
    EXPECT_TRUE (title.isBold());

    const auto mono = makeMonoFont (12);
    EXPECT_EQ (mono.getTypefaceName(), "JetBrains Mono");
    EXPECT_FLOAT_EQ (mono.getHeight(), 12.0f);
    EXPECT_FALSE (mono.isBold());
}

TEST (VellumarkFonts, TruncatedFontDataLeavesTheTypefaceMissing)
{
    const auto sans = embeddedSansFontData();
    const auto mono = embeddedMonoFontData();
    // Half of the sans data fails on its own while the intact mono data still loads, so each
    // typeface succeeds or fails independently.
    loadTypefacesFrom (sans.first (sans.size() / 2), mono);
    EXPECT_EQ (getSansTypeface(), nullptr);
    ASSERT_NE (getMonoTypeface(), nullptr);
    EXPECT_EQ (makeSansFont (11).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_EQ (makeMonoFont (11).getTypefacePtr(), getMonoTypeface());

    // Restores the embedded sans face for later tests.
    loadEmbeddedTypefaces();
    EXPECT_NE (getSansTypeface(), nullptr);
}

TEST (VellumarkFonts, ReloadingReplacesTheTypefacesWhileOlderFontsKeepTheirOwn)
{
    loadEmbeddedTypefaces();
    const auto before = makeSansFont (12);
    const auto firstTypeface = getSansTypeface();

    loadEmbeddedTypefaces();
    ASSERT_NE (getSansTypeface(), nullptr);
    // Each load makes a new typeface object. Fonts made earlier keep the old one, which can still
    // measure text.
    EXPECT_NE (getSansTypeface(), firstTypeface);
    EXPECT_EQ (before.getTypefacePtr(), firstTypeface);
    EXPECT_GT (before.getStringWidth ("KESTRAVO"), 0.0f);
}
} // namespace
