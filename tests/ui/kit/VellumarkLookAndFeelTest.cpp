/*
 * Checks the custom look-and-feel's geometry and painting by calling its static layout helpers and
 * drawing methods directly. It then probes single pixels of images painted off-screen through the
 * ImageProbe helpers. The fixture loads the embedded typefaces before each test and holds one
 * look-and-feel shared by the components of a test. Tests that attach it to a component with
 * setLookAndFeel detach it again with nullptr before they end.
 */
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkLookAndFeel.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
using namespace vellumark;
using kv::test::anyPixelDrawn;
using kv::test::paintImage;

class VellumarkLookAndFeelTest : public ::testing::Test
{
protected:
    // Runs before every test, so the fonts the look-and-feel builds and the makeMonoFont width in
    // the menu test come from the same embedded faces.
    void SetUp() override { loadEmbeddedTypefaces(); }

    VellumarkLookAndFeel lookAndFeel;
};

// The static helpers take only the button height. At 20 px the indicator sits at half the height,
// y = 10. Text starts at 18.82, which is 7 px past the indicator's right edge (9.16 + 5.32 / 2 =
// 11.82). The font expectations show a floor: 0.44 × 20 = 8.8 is raised to 10, and a 40 px button
// gets 12.
TEST_F (VellumarkLookAndFeelTest, TwentyPixelToggleLayout)
{
    juce::ToggleButton button ("LOCK");
    button.setSize (80, 20);
    EXPECT_NEAR (VellumarkLookAndFeel::toggleIndicatorDiameter (20), 5.32f, 1e-5f);
    EXPECT_NEAR (VellumarkLookAndFeel::toggleIndicatorCentre (20).x, 9.16f, 1e-5f);
    EXPECT_NEAR (VellumarkLookAndFeel::toggleIndicatorCentre (20).y, 10.0f, 1e-5f);
    EXPECT_NEAR (VellumarkLookAndFeel::toggleTextLeft (20), 18.82f, 1e-5f);
    EXPECT_FLOAT_EQ (lookAndFeel.getToggleButtonFont (button).getHeight(), 10.0f); // 0.44 · 20 raised to 10
    button.setSize (80, 40);
    EXPECT_FLOAT_EQ (lookAndFeel.getToggleButtonFont (button).getHeight(), 12.0f);
    EXPECT_FLOAT_EQ (VellumarkLookAndFeel::toggleIndicatorDiameter (60), 8.0f);
}

// Pixel (80, 10) lies well right of the indicator. The four cases require the fill alpha to be 31
// when on, 51 whenever pressed in either state, and nothing when off and released.
TEST_F (VellumarkLookAndFeelTest, ToggleFillAlphaFollowsItsStateAndPress)
{
    juce::ToggleButton button;
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (100, 20);

    // Far from the indicator and its glow, only the background fill covers the pixel.
    const auto fillAlphaAt = [&] (bool on, bool down)
    {
        button.setToggleState (on, juce::dontSendNotification);
        // The highlighted flag stays false, so only `down` and the toggle state vary between
        // samples.
        const auto image = paintImage (100, 20, [&] (juce::Graphics& g) { lookAndFeel.drawToggleButton (g, button, false, down); });
        return image.getPixelAt (80, 10).getAlpha();
    };

    EXPECT_EQ (fillAlphaAt (true, false), 31);
    EXPECT_EQ (fillAlphaAt (true, true), 51);
    EXPECT_EQ (fillAlphaAt (false, true), 51);
    EXPECT_EQ (fillAlphaAt (false, false), 0);

    button.setLookAndFeel (nullptr);
}

TEST_F (VellumarkLookAndFeelTest, OnToggleLightsItsIndicatorInTheAccent)
{
    juce::ToggleButton button;
    button.setLookAndFeel (&lookAndFeel);
    button.setSize (100, 20);
    button.setColour (juce::ToggleButton::tickColourId, palette::phraseColour);
    // Rounding gives a pixel address; at height 20, toInt turns (9.16, 10.0) into (9, 10).
    const auto centre = VellumarkLookAndFeel::toggleIndicatorCentre (20).toInt();

    button.setToggleState (true, juce::dontSendNotification);
    auto image = paintImage (100, 20, [&] (juce::Graphics& g) { lookAndFeel.drawToggleButton (g, button, false, false); });
    // With the state on, the centre pixel must equal the tick colour exactly, opaque.
    EXPECT_EQ (image.getPixelAt (centre.x, centre.y), palette::phraseColour);

    // Off, the indicator is an outline with an empty middle.
    button.setToggleState (false, juce::dontSendNotification);
    image = paintImage (100, 20, [&] (juce::Graphics& g) { lookAndFeel.drawToggleButton (g, button, false, false); });
    EXPECT_EQ (image.getPixelAt (centre.x, centre.y).getAlpha(), 0);

    button.setLookAndFeel (nullptr);
}

TEST_F (VellumarkLookAndFeelTest, MenuItemAndSeparatorSizes)
{
    int width = 0, height = 0;
    // Standard height 22 gives an item 24 high. Its width is the 12-point mono text width rounded
    // plus 38; a text measuring 30.4 px would give 30 + 38 = 68.
    lookAndFeel.getIdealPopupMenuItemSize ("LOAD", false, 22, width, height);
    EXPECT_EQ (height, 24);
    EXPECT_EQ (width, juce::roundToInt (makeMonoFont (12).getStringWidthFloat ("LOAD")) + 38);

    // A standard height of 30 is kept as it is.
    lookAndFeel.getIdealPopupMenuItemSize ("LOAD", false, 30, width, height);
    EXPECT_EQ (height, 30);

    // A separator ignores the empty text and comes out 50 wide and 9 high.
    lookAndFeel.getIdealPopupMenuItemSize ({}, true, 22, width, height);
    EXPECT_EQ (width, 50);
    EXPECT_EQ (height, 9);
}

TEST_F (VellumarkLookAndFeelTest, HighlightedTickedMenuItemDraw)
{
    const auto image = paintImage (200, 24,
                                   [&] (juce::Graphics& g) {
        // Arguments in order: not a separator, active, highlighted, ticked, no submenu, text
        // "ITEM", then no shortcut, icon or text colour.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, true, true, false, "ITEM", {}, nullptr, nullptr);
    });
    // The highlight fills the inner box; the tick is a dot in the highlighted text colour.
    EXPECT_TRUE (kv::test::closeTo (image.getPixelAt (190, 12), juce::Colour (0x29378addu)));
    // The tick dot must put at least one controlBlue pixel in the 3 × 4 box at (11, 10).
    EXPECT_TRUE (kv::test::anyPixelOfColour (image, { 11, 10, 3, 4 }, palette::controlBlue));

    const auto separator = paintImage (200, 9,
                                       [&] (juce::Graphics& g) {
        // Only the separator flag is set, on a 9 px row. The left 8 px must stay empty, and the
        // middle row 4 must carry the combo outline colour.
        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 9 }, true, false, false, false, false, {}, {}, nullptr, nullptr);
    });
    EXPECT_FALSE (anyPixelDrawn (separator, { 0, 0, 8, 9 }));
    EXPECT_TRUE (kv::test::closeTo (separator.getPixelAt (100, 4), palette::comboOutlineColour));
}

TEST_F (VellumarkLookAndFeelTest, ComboBoxTextAndArrow)
{
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setSize (120, 24);
    box.addItem ("EVOLVE", 1);

    juce::Label label;
    // The label gets its bounds, colour and font from the box. For a 120 × 24 box it spans x 9 to
    // 105 and y 1 to 23.
    lookAndFeel.positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (9, 1, 96, 22));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), palette::brightText);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);

    // Closed and not hovered: the box's fill inside, a grey chevron near the right edge.
    const auto image = paintImage (120, 24, [&] (juce::Graphics& g) { lookAndFeel.drawComboBox (g, 120, 24, false, 0, 0, 0, 0, box); });
    EXPECT_EQ (image.getPixelAt (40, 12), palette::comboFillColour);
    EXPECT_TRUE (kv::test::anyPixelOfColour (image, { 102, 8, 9, 9 }, palette::controlGrey));

    box.setLookAndFeel (nullptr);
}

// A zero-width slider and combo box must leave every pixel of the image untouched.
TEST_F (VellumarkLookAndFeelTest, EmptySliderAndComboDrawNothing)
{
    juce::Slider slider;
    juce::ComboBox box;
    const auto image = paintImage (20, 20,
                                   [&] (juce::Graphics& g)
                                   {
        // Width 0 and every slider position 0 give the look-and-feel no extent to draw in.
        lookAndFeel.drawLinearSlider (g, 0, 0, 0, 20, 0.0f, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider);
        lookAndFeel.drawComboBox (g, 0, 20, false, 0, 0, 0, 0, box);
    });
    EXPECT_FALSE (anyPixelDrawn (image, image.getBounds()));
}
} // namespace
