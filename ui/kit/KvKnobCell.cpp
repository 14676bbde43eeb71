/*
 * Builds a rotary knob that fills the whole cell without a text box, and paints the caption over
 * it near the bottom edge.
 */
#include "ui/kit/KvKnobCell.h"

#include "ui/kit/KnobCellFormatters.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

namespace vellumark
{
namespace
{
constexpr float captionFontHeight = 11.0f;
constexpr int captionBottomOffset = 16; // the caption's box starts this far above the bottom
constexpr int captionHeight = 14;
} // namespace

KvKnobCell::KvKnobCell (const juce::String& name, const juce::String& captionText, juce::Colour accent, KnobValueStyle style)
    : caption (captionText), accentColour (accent)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setAccentColour (accent);
    knob.setValueStyle (style);

    // Only the time, frequency and decibel styles yield a formatter; the rest keep the knob's own
    // text.
    if (auto formatter = cellFormatterFor (style))
        knob.setValueFormatter (std::move (formatter));

    addAndMakeVisible (knob);
    setName (name);
    knob.setName (name);
}

void KvKnobCell::resized()
{
    knob.setBounds (getLocalBounds());
}

void KvKnobCell::paintOverChildren (juce::Graphics& g)
{
    if (! showCaption)
        return;

    g.setColour (palette::textDim);
    g.setFont (makeSansFont (captionFontHeight));
    // Painted over the children, so the caption sits on the knob's lower part: a 14-pixel strip
    // starting 16 above the bottom, for example rows 84..97 of a 100-high cell.
    g.drawText (caption, 0, getHeight() - captionBottomOffset, getWidth(), captionHeight, juce::Justification::centred);
}
} // namespace vellumark
