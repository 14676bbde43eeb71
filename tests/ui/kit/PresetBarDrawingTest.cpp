/*
 * Paints a 932 × 32 preset bar backed by a fake preset source and probes its pixels. It checks the
 * name on the display's background and a modified mark that appears only after the bar's poll. It
 * checks a long name cut before the margin with the mark still in place, and the delete colour by
 * preset kind. It also checks the display's hover outline and each chevron's direction and colour.
 * The positions come from constants that place the display and its name.
 */
#include "ui/kit/PresetBar.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/FakePresetSource.h"
#include "support/ImageProbe.h"
#include "support/PresetBarProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using kv::test::closeTo;
using kv::test::countPixels;
using kv::test::FakePresetSource;
using vellumark::PresetBar;

// The display's background, compared within a small tolerance.
const juce::Colour lcdBackground { 0xff080809u };

// Where the display's name runs in a 932 × 32 bar: from the badge's slot to 8 px before the
// display's right edge, clear of the outline rows.
constexpr int displayX = 410;
// The name starts 56 px into the display, after the badge's slot, and ends 8 px before its right
// edge. This gives x 466 to 784 in rows 2 to 29.
constexpr int nameX = displayX + 56;
constexpr int nameRight = displayX + 382 - 8;
const juce::Rectangle<int> nameZone { nameX, 2, nameRight - nameX, 28 };

// A mostly opaque pixel with every channel above 150 counts as name text.
bool isNameText (juce::Colour c)
{
    return c.getAlpha() > 0x80 && std::min ({ c.getRed(), c.getGreen(), c.getBlue() }) > 150;
}

// A mostly opaque pixel with blue well above red counts as the accent blue of the modified mark.
bool isAccentBlue (juce::Colour c)
{
    return c.getAlpha() > 0x80 && c.getBlue() > 120 && c.getBlue() > c.getRed() + 80;
}

class PresetBarDrawingTest : public ::testing::Test
{
protected:
    PresetBarDrawingTest() { bar.setSize (932, 32); }

    // A snapshot of the whole bar as an image.
    juce::Image paintedBar() { return bar.createComponentSnapshot (bar.getLocalBounds()); }

    FakePresetSource source;
    // Declared after the source it reads from.
    PresetBar bar { source };
};

TEST_F (PresetBarDrawingTest, TheDisplayShowsTheNameOnItsDarkBackground)
{
    source.loadPreset (0);
    const auto image = paintedBar();

    EXPECT_GT (countPixels (image, nameZone, isNameText), 30);
    // At x 710 the short name has ended, so only the background shows. The badge pixel is the
    // background overlaid with a translucent tint.
    EXPECT_TRUE (closeTo (image.getPixelAt (displayX + 300, 16), lcdBackground, 3)); // past the short name
    EXPECT_TRUE (closeTo (image.getPixelAt (displayX + 6, 5), lcdBackground.overlaidWith (juce::Colour (0x29378addu)), 3)); // badge
    EXPECT_EQ (image.getPixelAt (100, 16).getAlpha(), 0); // the bar's left part stays empty
}

TEST_F (PresetBarDrawingTest, TheModifiedMarkFollowsTheNameOnceThePollSeesIt)
{
    source.loadPreset (0);
    source.modified = true;
    // The source is marked modified, but no blue shows until the timer callback polls it.
    EXPECT_EQ (countPixels (paintedBar(), nameZone, isAccentBlue), 0);

    bar.timerCallback();
    const auto image = paintedBar();
    // The name is measured in the bold sans font at 12.5 to place the 16 px mark slot 4 px past
    // its end.
    const auto nameWidth = (int) vellumark::makeSansBoldFont (12.5f).getStringWidthFloat ("ROCK / STADIUM");
    const juce::Rectangle<int> markSlot { nameX + nameWidth + 4, 2, 16, 28 };

    EXPECT_GT (countPixels (image, markSlot, isAccentBlue), 5);
    // Every accent pixel in the name zone lies in that slot.
    EXPECT_EQ (countPixels (image, nameZone, isAccentBlue), countPixels (image, markSlot, isAccentBlue));
}

TEST_F (PresetBarDrawingTest, ALongNameIsCutAndTheMarkKeepsItsPlaceBeforeTheMargin)
{
    // Twelve repetitions overflow the name zone.
    source.factoryNames[0] = juce::String::repeatedString ("ROCK / STADIUM ", 12);
    source.loadPreset (0);

    const auto plain = paintedBar();
    EXPECT_GT (countPixels (plain, { nameRight - 40, 2, 40, 28 }, isNameText), 0); // runs up to the margin
    // Nothing of the name shows from x 784 to 791 (displayX + 381).
    EXPECT_EQ (countPixels (plain, { nameRight, 2, displayX + 381 - nameRight, 28 }, isNameText), 0);

    source.modified = true;
    bar.timerCallback();
    const auto marked = paintedBar();
    // When the name is cut, the mark takes the last 16 px before the margin, and no name text lies
    // under it.
    const juce::Rectangle<int> markSlot { nameRight - 16, 2, 16, 28 };
    EXPECT_GT (countPixels (marked, markSlot, isAccentBlue), 5);
    EXPECT_EQ (countPixels (marked, markSlot, isNameText), 0);
}

TEST_F (PresetBarDrawingTest, DeleteIsAmberForAUserPresetAndGreyForAFactoryPreset)
{
    const auto stripOfDelete = [this]
    {
        const auto& del = bar.getDeleteButton();
        // Samples row 1 at the delete button's horizontal centre.
        return paintedBar().getPixelAt (del.getX() + del.getWidth() / 2, 1);
    };

    source.loadPreset (3);
    const auto amber = stripOfDelete();
    // Amber has red above blue by more than 100; grey, for factory index 0, has blue above red.
    EXPECT_GT (amber.getRed(), amber.getBlue() + 100);

    source.loadPreset (0);
    const auto grey = stripOfDelete();
    EXPECT_LT (grey.getRed(), grey.getBlue());
}

TEST_F (PresetBarDrawingTest, TheDisplaysOutlineBrightensUnderTheMouse)
{
    auto& display = bar.getDisplay();
    // Samples the display's left edge at row 16.
    const auto outline = [&display] { return display.createComponentSnapshot (display.getLocalBounds()).getPixelAt (0, 16); };
    // A synthetic event at the origin, with the display as source and target, is enough to call
    // mouseEnter and mouseExit directly.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &display,
                                  &display, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);

    const auto idle = outline();
    display.mouseEnter (event);
    const auto hovered = outline();
    display.mouseExit (event);

    // Under the mouse, blue rises by more than 20; after exit, the outline returns exactly to its
    // idle colour.
    EXPECT_GT (hovered.getBlue(), idle.getBlue() + 20);
    EXPECT_EQ (outline(), idle);
}

TEST (PresetBarChevronDrawing, TheChevronPointsItsWayInTheColourOfItsState)
{
    struct Case
    {
        const char* glyph;
        bool highlighted;
        bool down;
        bool pointsLeft;
        juce::Colour colour;
    };
    // The plain, highlighted, and highlighted-and-pressed states map to grey, bright text and
    // blue.
    const Case cases[] = {
        { "<", false, false, true, vellumark::palette::controlGrey },
        { ">", true, false, false, vellumark::palette::brightText },
        { ">", true, true, false, vellumark::palette::controlBlue },
    };

    for (const auto& c : cases)
    {
        PresetBar::ChevronButton chevron (c.glyph);
        chevron.setSize (22, 32);
        // A cleared ARGB image, so only the chevron's strokes carry alpha.
        juce::Image image (juce::Image::ARGB, 22, 32, true);
        {
            juce::Graphics g (image);
            chevron.paintButton (g, c.highlighted, c.down);
        }

        // On the middle row only the tip is drawn: left of the centre for "<", right for ">".
        int strongest = 0;
        // Finds the most opaque column on row 16, with column 0 as the first candidate.
        for (int x = 1; x < 22; ++x)
            if (image.getPixelAt (x, 16).getAlpha() > image.getPixelAt (strongest, 16).getAlpha())
                strongest = x;
        EXPECT_EQ (strongest < 11, c.pointsLeft) << c.glyph;
        // Alpha is forced to full so the colour check ignores antialiasing coverage; the tolerance
        // is 12.
        EXPECT_TRUE (closeTo (image.getPixelAt (strongest, 16).withAlpha (1.0f), c.colour, 12)) << c.glyph;
    }
}
} // namespace
