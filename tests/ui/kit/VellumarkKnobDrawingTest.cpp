/*
 * Paints VellumarkKnob into images and checks the dial, its value arc and its pointer dot by
 * sampling pixels at known angles around the centre, at the two cell sizes the editor uses. Angles
 * are measured clockwise from twelve o'clock, and the arc spans 1.25π to 2.75π. Further tests
 * cover the smallest size that still draws, the slider defaults, and how a custom value formatter
 * overrides the value style.
 */
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkKnob.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/ImageProbe.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace
{
using kv::test::colourDistance;
using kv::test::paintIntoImage;
using kv::test::pixelAtAngle;

constexpr float pi = std::numbers::pi_v<float>;
const juce::Colour accent = vellumark::palette::tom3Colour;
const juce::Colour dialFill { 0xff1e1e28u };
// The track colour composited over the dial fill, which is what an unfilled stretch of the arc
// shows.
const juce::Colour trackOverDial = dialFill.overlaidWith (juce::Colour (0xe628283au));

// Opaque enough that it can only be the accent's own arc or dot.
constexpr int accentTolerance = 40;
// Flat fills must match almost exactly.
constexpr int flatTolerance = 6;

// For side 80, r = 37 and 37 - 3.5 - 1.25 = 32.25. For side 96, r = 45 and 45 - 4.75 = 40.25.
struct KnobSize
{
    int side;
    float arcRadius; // r = side / 2 - 3, arc radius r - 3.5 - 2.5 / 2
};

class KnobGeometry : public ::testing::TestWithParam<KnobSize>
{
protected:
    void SetUp() override
    {
        // Typefaces are loaded first so that painting finds the embedded faces.
        vellumark::loadEmbeddedTypefaces();
        knob.setSize (GetParam().side, GetParam().side);
        knob.setAccentColour (accent);
    }

    juce::Point<float> centre() const { return { GetParam().side / 2.0f, GetParam().side / 2.0f }; }

    vellumark::VellumarkKnob knob;
};

TEST_P (KnobGeometry, ValueArcRunsFromTheStartToTheValueAngle)
{
    knob.setRange (0.0, 1.0);
    knob.setValue (0.75, juce::dontSendNotification); // at 2.375 pi, right of twelve o'clock
    const auto image = paintIntoImage (knob);
    // 0.75 of the 1.5π span past the 1.25π start gives 2.375π. Nine and twelve o'clock therefore
    // lie on the filled arc, while three o'clock and 2.7π lie on the bare track.
    const auto a = GetParam().arcRadius;

    EXPECT_LE (colourDistance (image.getPixelAt (GetParam().side / 2, GetParam().side / 2), dialFill), flatTolerance);
    EXPECT_LE (colourDistance (pixelAtAngle (image, centre(), a, 1.5f * pi), accent), accentTolerance);      // nine o'clock
    EXPECT_LE (colourDistance (pixelAtAngle (image, centre(), a, 2.0f * pi), accent), accentTolerance);      // twelve
    EXPECT_LE (colourDistance (pixelAtAngle (image, centre(), a, 2.5f * pi), trackOverDial), flatTolerance); // three
    EXPECT_LE (colourDistance (pixelAtAngle (image, centre(), a, 2.7f * pi), trackOverDial), flatTolerance);
}

// The pointer dot (5 px) is wider than the arc (2.5 px): the accent reaches past the arc's outer
// edge at the value angle, and nowhere else.
TEST_P (KnobGeometry, PointerDotSitsOnTheArcAtTheValueAngle)
{
    knob.setRange (0.0, 1.0);
    knob.setValue (0.75, juce::dontSendNotification);
    const auto image = paintIntoImage (knob);
    const auto valueAngle = 1.25f * pi + 0.75f * 1.5f * pi;
    const auto dotCentre = centre().getPointOnCircumference (GetParam().arcRadius, valueAngle);
    // The arc is 2.5 px wide, so its outer edge lies 1.25 px beyond its radius.
    const auto arcOuterEdge = GetParam().arcRadius + 1.25f;

    int beyondTheArc = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const juce::Point<float> pixelCentre { (float) x + 0.5f, (float) y + 0.5f };
            // Pixels within half a pixel of the outer edge may carry antialiased arc colour, so
            // only pixels clearly beyond it are checked.
            if (pixelCentre.getDistanceFrom (centre()) <= arcOuterEdge + 0.5f)
                continue;
            // The doubled tolerance also counts the faint edges of the dot.
            if (colourDistance (image.getPixelAt (x, y), accent) > 2 * accentTolerance)
                continue;

            ++beyondTheArc;
            // The dot's radius is 2.5 px, so any accent-coloured pixel beyond the arc must lie
            // within 3 px of the dot's centre.
            EXPECT_LT (pixelCentre.getDistanceFrom (dotCentre), 3.0f) << x << ", " << y;
        }

    // At least one such pixel must exist, or the dot would not reach past the arc.
    EXPECT_GT (beyondTheArc, 0);
}

// A range below zero is bipolar: the arc grows from the angle of zero (twelve o'clock here).
TEST_P (KnobGeometry, BipolarArcStartsAtZero)
{
    // Zero sits at the range's midpoint: 1.25π + 0.5 · 1.5π = 2π. -40 is 0.3 of the way along, so
    // 1.25π + 0.45π = 1.7π. The arc therefore fills 1.7π to 2π, and 1.5π and 2.2π stay bare.
    knob.setRange (-100.0, 100.0);
    knob.setValue (-40.0, juce::dontSendNotification); // at 1.7 pi
    const auto image = paintIntoImage (knob);
    const auto a = GetParam().arcRadius;

    EXPECT_LE (colourDistance (pixelAtAngle (image, centre(), a, 1.85f * pi), accent), accentTolerance);
    EXPECT_LE (colourDistance (pixelAtAngle (image, centre(), a, 1.5f * pi), trackOverDial), flatTolerance);
    EXPECT_LE (colourDistance (pixelAtAngle (image, centre(), a, 2.2f * pi), trackOverDial), flatTolerance);
}

// The instances are named 80px and 96px after their side.
INSTANTIATE_TEST_SUITE_P (EditorCells, KnobGeometry, ::testing::Values (KnobSize { 80, 32.25f }, KnobSize { 96, 40.25f }),
                          [] (const auto& size) { return std::to_string (size.param.side) + "px"; });

TEST (VellumarkKnob, NothingIsDrawnBelowSixteenPixels)
{
    vellumark::VellumarkKnob knob;
    knob.setAccentColour (accent);
    knob.setValue (0.5, juce::dontSendNotification);

    // 15 px wide draws nothing even at 40 px tall. At 16 by 16 the dial fill appears at the
    // centre.
    knob.setSize (15, 40);
    EXPECT_TRUE (kv::test::isFullyTransparent (paintIntoImage (knob)));

    knob.setSize (16, 16);
    EXPECT_LE (colourDistance (paintIntoImage (knob).getPixelAt (8, 8), dialFill), flatTolerance);
}

TEST (VellumarkKnob, NewKnobIsARotaryDialWithItsGapAtTheBottom)
{
    vellumark::VellumarkKnob knob;
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    // Running from 1.25π to 2.75π leaves a quarter-turn gap centred on π, at six o'clock.
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().startAngleRadians, 1.25f * pi);
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().endAngleRadians, 2.75f * pi);
    EXPECT_TRUE (knob.getRotaryParameters().stopAtEnd);
}

TEST (VellumarkKnob, FormatterReplacesTheStyleText)
{
    vellumark::VellumarkKnob knob;
    knob.setRange (0.0, 1.0);
    knob.setValueStyle (vellumark::KnobValueStyle::RangePercent);
    knob.setValue (0.18, juce::dontSendNotification);
    EXPECT_EQ (knob.getValueText(), "18%");

    // A formatter takes precedence over the RangePercent text, and clearing it with nullptr brings
    // 18% back.
    knob.setValueFormatter ([] (double v) { return juce::String (v, 2) + " x"; });
    EXPECT_EQ (knob.getValueText(), "0.18 x");

    knob.setValueFormatter (nullptr);
    EXPECT_EQ (knob.getValueText(), "18%");
}
} // namespace
