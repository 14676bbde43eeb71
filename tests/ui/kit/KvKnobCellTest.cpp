/*
 * Tests the knob cell, a component that holds a knob. The knob fills the cell, shares its name,
 * and carries the accent colour and value style given to the cell. The knob's value text reads in
 * the cell's units. A caption is drawn near the bottom and can be switched off. Painting with and
 * without it isolates the caption's pixels.
 */
#include "ui/kit/KvKnobCell.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
using vellumark::KnobValueStyle;
using vellumark::KvKnobCell;

TEST (KvKnobCell, CellsReadTheirValuesInTheirUnits)
{
    // The expected texts match the cell formatters for Frequency, Time and Decibel, and the knob's
    // own text for the percent and plain styles, all read through the knob.
    const struct
    {
        KnobValueStyle style;
        double minimum, maximum, value;
        const char* text;
    } cases[] = {
        { KnobValueStyle::Frequency, 60, 400, 98, "98 Hz" }, { KnobValueStyle::Frequency, 1000, 12000, 3500, "3.5k" },
        { KnobValueStyle::Time, 20, 3000, 1500, "1.5 s" },   { KnobValueStyle::Time, 20, 3000, 720, "720 ms" },
        { KnobValueStyle::Decibel, -60, 6, -60, "-inf" },    { KnobValueStyle::Decibel, -60, 6, -7.6, "-8 dB" },
        { KnobValueStyle::RangePercent, 0, 1, 0.18, "18%" }, { KnobValueStyle::BipolarPercent, -100, 100, 40, "+40%" },
        { KnobValueStyle::Plain, 0, 10, 5.5, "5.5" },
    };

    for (const auto& c : cases)
    {
        KvKnobCell cell ("knob", "CAPTION", vellumark::palette::bodyColour, c.style);
        cell.getKnob().setRange (c.minimum, c.maximum);
        // Set without notification, so only the value text is under test.
        cell.getKnob().setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (cell.getKnob().getValueText(), c.text) << (int) c.style << ", " << c.value;
    }
}

TEST (KvKnobCell, KnobFillsTheCellAndSharesItsName)
{
    KvKnobCell cell ("tom1Tune", "TUNE", vellumark::palette::tom1Colour, KnobValueStyle::Frequency);
    cell.setSize (80, 80);
    auto& knob = cell.getKnob();
    // The knob takes the whole 80 × 80 cell, and both carry the name given to the cell.
    EXPECT_EQ (knob.getBounds(), cell.getLocalBounds());
    EXPECT_EQ (cell.getName(), "tom1Tune");
    EXPECT_EQ (knob.getName(), "tom1Tune");
    EXPECT_EQ (knob.getParentComponent(), &cell);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getAccentColour(), vellumark::palette::tom1Colour);
    EXPECT_EQ (knob.getValueStyle(), KnobValueStyle::Frequency);
    EXPECT_TRUE (cell.isShowingCaption());
}

// The caption is drawn over the knob in the band 16 pixels above the bottom, in the dim text colour.
TEST (KvKnobCell, CaptionIsDrawnUnderTheDialUnlessSwitchedOff)
{
    vellumark::loadEmbeddedTypefaces();
    KvKnobCell cell ("bodyLevel", "LEVEL", vellumark::palette::bodyColour, KnobValueStyle::Decibel);
    cell.setSize (80, 80);
    const auto withCaption = kv::test::paintIntoImage (cell);
    // The two snapshots differ only in the caption, so any differing pixel is caption ink.
    cell.setShowCaption (false);
    const auto without = kv::test::paintIntoImage (cell);

    // The caption's most opaque ink, however its strokes fall on the pixel grid, is its colour.
    int changed = 0;
    // The smallest RGB distance from the dim text colour seen so far; it starts at 255 as an upper
    // bound.
    int closestToCaptionColour = 255;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
        {
            const auto a = withCaption.getPixelAt (x, y);
            if (a == without.getPixelAt (x, y))
                continue;

            ++changed;
            // Caption pixels must lie in rows 64 to 77, from 16 to 2 pixels above the bottom.
            EXPECT_GE (y, 80 - 16) << x << ", " << y;
            EXPECT_LT (y, 80 - 2) << x << ", " << y;
            closestToCaptionColour = std::min (closestToCaptionColour, kv::test::rgbDistance (a, vellumark::palette::textDim));
        }

    // More than 20 changed pixels shows that a caption was drawn. The most opaque of them must
    // come within 24 of the dim text colour.
    EXPECT_GT (changed, 20);
    EXPECT_LE (closestToCaptionColour, 24);
}
} // namespace
