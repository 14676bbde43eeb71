/*
 * Draws a horizontal slider as a rounded track with tick marks above and below, an accent-coloured
 * fill and a full-height thumb, and hands vertical sliders to the base slider's own painting. The
 * fill runs from the track's left end, or from its centre when bipolar, to the pixel position the
 * base class gives for the current value. setBipolar only stores the flag and asks for a repaint,
 * and paint reads that flag on the next draw. The accent colour given to the constructor tints the
 * fill, the bipolar centre line and the thumb's line.
 */
#include "ui/kit/VellumarkSlider.h"

#include <algorithm>
#include <cmath>

namespace vellumark
{
namespace
{
constexpr float margin = 4.0f; // between the track's ends and the slider's edges
constexpr float widestTrack = 5.0f;
constexpr float trackShare = 0.32f; // of the height

const juce::Colour trackTop { 0xff0e0e14u };
const juce::Colour trackBottom { 0xff2a2a34u };

const juce::Colour tickColour { 0x664a6070u };
constexpr float tickThickness = 0.8f;
constexpr int tickCount = 5;
constexpr float tickFar = 6.5f; // from the track's edge
constexpr float tickNear = 3.0f;

constexpr juce::uint8 centreLineAlpha = 115;
constexpr float centreLineThickness = 1.2f;

// A fill shorter than this is not drawn: at the origin the bar reads empty.
constexpr float shortestFill = 0.5f;
constexpr float fillDarkening = 0.55f;
constexpr float fillBrightening = 0.25f;

constexpr float thumbWidth = 9.0f;
constexpr float thumbCorner = 2.0f;
constexpr float thumbShadowOffset = 1.5f;
const juce::Colour thumbShadow { 0x8c000000u };
const juce::Colour thumbLeft { 0xff3e3e46u };
const juce::Colour thumbRight { 0xff14141au };
const juce::Colour thumbOutline { 0x99000000u };
constexpr float thumbOutlineThickness = 0.6f;
constexpr juce::uint8 thumbLineAlpha = 242;
constexpr float thumbLineThickness = 1.4f;
constexpr float thumbLineInset = 2.0f;
} // namespace

VellumarkSlider::VellumarkSlider (juce::Colour accent)
    : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox), accentColour (accent)
{
}

void VellumarkSlider::setBipolar (bool shouldBeBipolar)
{
    // Returning early when nothing changed avoids a needless repaint.
    if (isBipolar == shouldBeBipolar)
        return;

    isBipolar = shouldBeBipolar;
    repaint();
}

void VellumarkSlider::paint (juce::Graphics& g)
{
    if (! isHorizontal())
    {
        juce::Slider::paint (g);
        return;
    }

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    // With no room between the two margins, or no height, nothing is drawn at all.
    if (width <= 2.0f * margin || height <= 0.0f)
        return;

    // The bar is a share of the height, capped: a height of 10 gives 3.2, while a height of 30
    // gives 9.6, which is capped to 5.
    const auto bar = std::min (trackShare * height, widestTrack);
    const auto top = height / 2.0f - bar / 2.0f;
    const auto bottom = top + bar;
    const auto left = margin;
    const auto right = width - margin;

    g.setGradientFill (juce::ColourGradient (trackTop, 0.0f, top, trackBottom, 0.0f, bottom, false));
    g.fillRoundedRectangle (left, top, right - left, bar, bar / 2.0f);

    g.setColour (tickColour);
    for (int i = 0; i < tickCount; ++i)
    {
        // Ticks are evenly spaced and include both track ends: with a width of 108, left is 4 and
        // right is 104, so ticks fall at 4, 29, 54, 79 and 104.
        const auto x = left + (float) i * (right - left) / (float) (tickCount - 1);
        g.drawLine (x, top - tickFar, x, top - tickNear, tickThickness);
        g.drawLine (x, bottom + tickNear, x, bottom + tickFar, tickThickness);
    }

    const auto centreX = left + (right - left) / 2.0f;
    if (isBipolar)
    {
        g.setColour (accentColour.withAlpha (centreLineAlpha));
        g.drawLine (centreX, top - tickFar, centreX, bottom + tickFar, centreLineThickness);
    }

    // The framework's own layout places the value, leaving room for the thumb at each end.
    const auto position = getPositionOfValue (getValue());
    const auto origin = isBipolar ? centreX : left;
    // Clamping keeps the fill inside the track's ends even when the value's position lies in the
    // margin.
    const auto fillEnd = std::clamp (position, left, right);
    if (std::abs (fillEnd - origin) > shortestFill)
    {
        // Ordering the ends lets a bipolar fill run left of the centre when the value is below it.
        const auto fillLeft = std::min (origin, fillEnd);
        const auto fillRight = std::max (origin, fillEnd);
        g.setGradientFill (juce::ColourGradient (accentColour.withMultipliedBrightness (fillDarkening), fillLeft, 0.0f,
                                                 accentColour.brighter (fillBrightening), fillRight, 0.0f, false));
        g.fillRoundedRectangle (fillLeft, top, fillRight - fillLeft, bar, bar / 2.0f);
    }

    // The thumb spans the full height, centred on the value's position; its shadow is the same
    // shape shifted right.
    const auto thumb = juce::Rectangle<float> (position - thumbWidth / 2.0f, 0.0f, thumbWidth, height);
    g.setColour (thumbShadow);
    g.fillRoundedRectangle (thumb.translated (thumbShadowOffset, 0.0f), thumbCorner);
    g.setGradientFill (juce::ColourGradient (thumbLeft, thumb.getX(), 0.0f, thumbRight, thumb.getRight(), 0.0f, false));
    g.fillRoundedRectangle (thumb, thumbCorner);
    g.setColour (accentColour.withAlpha (thumbLineAlpha));
    g.drawLine (position, thumbLineInset, position, height - thumbLineInset, thumbLineThickness);
    g.setColour (thumbOutline);
    g.drawRoundedRectangle (thumb, thumbCorner, thumbOutlineThickness);
}
} // namespace vellumark
