/*
 * Lays out a label, a bar slider and an integer readout in one row. resized measures the label and
 * the widest readout with the same font that paint uses and gives the slider the room between
 * them. paint draws both texts, and the slider's value callback triggers that repaint.
 */
#include "ui/kit/KvLabelledSlider.h"

#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include <algorithm>
#include <cmath>

namespace vellumark
{
namespace
{
constexpr float fontHeight = 10.0f;
constexpr int gap = 4;                      // between the slider and the texts at either side
const juce::String widestReadout { "100" }; // the readout's room

juce::Font labelFont()
{
    return makeSansFont (fontHeight);
}

int widthOf (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // Rounded up, so a text is never given less room than its glyphs need.
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}
} // namespace

KvLabelledSlider::KvLabelledSlider (juce::Colour accent, const juce::String& label) : slider (accent), labelText (label)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    addAndMakeVisible (slider);

    // The readout is drawn here, not by the slider.
    slider.onValueChange = [this] { repaint(); };
}

void KvLabelledSlider::resized()
{
    const auto font = labelFont();
    const auto labelWidth = widthOf (font, labelText);
    const auto readoutWidth = widthOf (font, widestReadout);

    const auto width = getWidth();
    // Each part shrinks to what is left and never goes negative: with width 150, label 30 and
    // readout 18, the slider sits at x 34 with width 150 - 34 - 22 = 94.
    const auto x = std::min (width, labelWidth + gap);
    const auto rest = width - x;
    slider.setBounds (x, 0, rest - std::min (rest, readoutWidth + gap), getHeight());
}

void KvLabelledSlider::paint (juce::Graphics& g)
{
    const auto font = labelFont();
    const auto labelWidth = widthOf (font, labelText);
    const auto readoutWidth = widthOf (font, widestReadout);
    const auto width = getWidth();
    const auto height = getHeight();

    g.setFont (font);
    g.setColour (palette::textPrimary);
    g.drawText (labelText, 0, 0, std::max (labelWidth, 0), height, juce::Justification::centredLeft, false);

    g.setColour (palette::phraseColour);
    // Rounded to the nearest integer, with halves going away from zero as std::round does.
    const auto readout = juce::String ((juce::int64) std::round (slider.getValue()));
    g.drawText (readout, width - readoutWidth, 0, readoutWidth, height, juce::Justification::centredRight, false);
}
} // namespace vellumark
