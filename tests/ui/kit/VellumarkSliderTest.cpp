/*
 * Tests the accent-coloured bar slider and its labelled wrapper by painting real components into
 * images. Single pixels on the bar's middle row are then classified. Two predicates sort a pixel
 * into dark, low-saturation track or saturated fill near the accent's hue, so the tests never
 * depend on exact shading. The fixture builds a 200 × 18 horizontal slider, and each test sets a
 * range and value before painting. The labelled test measures where the readout's ink lands right
 * of the bar.
 */
#include "ui/kit/KvLabelledSlider.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"
#include "ui/kit/VellumarkSlider.h"

#include "support/ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
using kv::test::paintIntoImage;

// Every fill check compares hue with this colour, so the slider below is constructed with it.
const juce::Colour accent = vellumark::palette::tom1Colour;

// The track in the middle of its height, where the fill would be.
bool looksLikeTrack (juce::Colour pixel)
{
    // Saturation below 0.3 here and above 0.5 in looksLikeFill keep the two predicates exclusive,
    // so no pixel counts as both.
    return pixel.getAlpha() == 255 && pixel.getSaturation() < 0.3f && pixel.getBrightness() < 0.25f;
}

bool looksLikeFill (juce::Colour pixel)
{
    // Brightness is not checked, so the darkened left end and brightened right end of the fill
    // still count as fill.
    return pixel.getAlpha() == 255 && std::abs (pixel.getHue() - accent.getHue()) < 0.02f && pixel.getSaturation() > 0.5f;
}

// A 200 x 18 bar, as in the editor: the value runs from x = 9 to x = 191, the centre is at 100.
class BarSlider : public ::testing::Test
{
protected:
    BarSlider()
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setSize (200, 18);
    }

    // Paints the whole slider afresh on each call and reads row 9, the vertical middle of the 18
    // px bar.
    juce::Colour trackMiddleAt (int x) { return paintIntoImage (slider).getPixelAt (x, 9); }

    vellumark::VellumarkSlider slider { accent };
};

// Over -1 to 1, value 0 maps to x = 100. At 0.5 the thumb sits at 9 + 0.75 × 182 = 145.5, so the
// fill shows at 110 but not at 180.
TEST_F (BarSlider, BipolarFillRunsBetweenTheCentreAndTheThumb)
{
    slider.setRange (-1.0, 1.0);
    slider.setBipolar (true);

    // At -1 the fill must cover the left half (x 20 and 97), and the right half must stay track.
    slider.setValue (-1.0, juce::dontSendNotification);
    auto image = paintIntoImage (slider);
    EXPECT_TRUE (looksLikeFill (image.getPixelAt (20, 9)));
    EXPECT_TRUE (looksLikeFill (image.getPixelAt (97, 9)));
    EXPECT_TRUE (looksLikeTrack (image.getPixelAt (104, 9)));
    EXPECT_TRUE (looksLikeTrack (image.getPixelAt (150, 9)));

    slider.setValue (0.5, juce::dontSendNotification);
    image = paintIntoImage (slider);
    EXPECT_TRUE (looksLikeTrack (image.getPixelAt (50, 9)));
    EXPECT_TRUE (looksLikeTrack (image.getPixelAt (96, 9)));
    EXPECT_TRUE (looksLikeFill (image.getPixelAt (110, 9)));
    EXPECT_TRUE (looksLikeTrack (image.getPixelAt (180, 9)));

    // At the centre the bar is empty on both sides of the thumb.
    slider.setValue (0.0, juce::dontSendNotification);
    image = paintIntoImage (slider);
    for (int x : { 20, 50, 94, 108, 150, 180 })
        EXPECT_TRUE (looksLikeTrack (image.getPixelAt (x, 9))) << x;
}

// Without bipolar, 0.5 maps to 9 + 0.5 × 182 = 100. The fill at x 6 shows it starting left of the
// value run's start at 9.
TEST_F (BarSlider, UnipolarFillRunsFromTheLeftEnd)
{
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);
    const auto image = paintIntoImage (slider);
    EXPECT_TRUE (looksLikeFill (image.getPixelAt (6, 9)));
    EXPECT_TRUE (looksLikeFill (image.getPixelAt (94, 9)));
    EXPECT_TRUE (looksLikeTrack (image.getPixelAt (108, 9)));
}

TEST_F (BarSlider, FillDarkensToTheLeftAndBrightensToTheRight)
{
    slider.setRange (0.0, 1.0);
    slider.setValue (1.0, juce::dontSendNotification);
    const auto image = paintIntoImage (slider);
    EXPECT_LT (image.getPixelAt (10, 9).getBrightness(), image.getPixelAt (170, 9).getBrightness());
    // At the far left the fill's brightness must be about 0.55 of the accent's, within 0.05.
    EXPECT_NEAR (image.getPixelAt (5, 9).getBrightness(), accent.getBrightness() * 0.55f, 0.05f);
}

TEST_F (BarSlider, TooNarrowToDrawDrawsNothing)
{
    // An 8 px wide slider must paint nothing at all.
    slider.setSize (8, 18);
    EXPECT_TRUE (kv::test::isFullyTransparent (paintIntoImage (slider)));
}

// The readout is the value as an integer, in the phrase colour, against the right edge.
TEST (KvLabelledSlider, ReadoutIsRightAlignedInThePhraseColour)
{
    // This test has no fixture, so it loads the typefaces itself before any text is measured.
    vellumark::loadEmbeddedTypefaces();
    vellumark::KvLabelledSlider labelled (accent, "VEL");
    labelled.setSize (200, 18);
    labelled.getSlider().setRange (0.0, 127.0);
    // Synchronous notification means any listener the wrapper installs has run before the paint
    // below.
    labelled.getSlider().setValue (7.4, juce::sendNotificationSync);

    const auto slider = labelled.getSlider().getBounds();
    EXPECT_GT (slider.getX(), 4);
    EXPECT_LT (slider.getRight(), 200 - 4);

    const auto image = paintIntoImage (labelled);
    int left = 200, right = -1, inked = 0;
    for (int y = 0; y < 18; ++y)
        for (int x = slider.getRight(); x < 200; ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Only pixels of alpha 160 or more count as ink, which leaves out anti-aliased edges
            // whose blended colour could fail the distance check.
            if (pixel.getAlpha() < 160)
                continue;

            ++inked;
            left = std::min (left, x);
            right = std::max (right, x);
            EXPECT_LE (kv::test::rgbDistance (pixel, vellumark::palette::phraseColour), 24) << x << ", " << y;
        }

    // One digit, "7", at the right edge of the room kept for "100".
    EXPECT_GT (inked, 0);
    EXPECT_GE (right, 200 - 3);
    // A slider ending at 160 gives 160 + 4 + (200 − 164) / 2 = 182, so the single digit must start
    // right of x 182.
    EXPECT_GT (left, slider.getRight() + 4 + (200 - slider.getRight() - 4) / 2);
}
} // namespace
