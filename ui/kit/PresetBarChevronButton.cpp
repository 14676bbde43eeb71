/*
 * Paints the preset bar's step buttons from code rather than from the glyph text. Each button is a
 * faint underline along the bottom edge and a stroked two-segment chevron centred in its bounds.
 * The stored glyph only picks the chevron's direction; the highlighted and down flags pick the
 * colours.
 */
#include "ui/kit/PresetBarChevronButton.h"

#include "ui/kit/PresetBarColours.h"
#include "ui/kit/VellumarkPalette.h"

#include <utility>

namespace vellumark
{
namespace
{
constexpr juce::uint8 highlightedUnderlineAlpha = 230; // 90 %
constexpr juce::uint8 idleUnderlineAlpha = 140;        // 55 %
constexpr int underlineInset = 4;
constexpr float armX = 2.4f; // half the chevron's width
constexpr float armY = 4.0f; // half its height
constexpr float strokeWidth = 1.6f;
} // namespace

PresetBarChevronButton::PresetBarChevronButton (juce::String chevronGlyph) : juce::Button ({}), glyph (std::move (chevronGlyph)) {}

void PresetBarChevronButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (presetBarColours::divider.withAlpha (highlighted ? highlightedUnderlineAlpha : idleUnderlineAlpha));
    // The underline runs from 4 px in to width minus 4 px on the last pixel row. At 8 px wide or
    // less it would have no width, so it is skipped.
    if (w > 2 * underlineInset)
        g.fillRect (underlineInset, h - 1, w - 2 * underlineInset, 1);

    auto colour = highlighted ? palette::brightText : palette::controlGrey;
    if (down)
        colour = palette::controlBlue;

    const float cx = (float) w * 0.5f;
    const float cy = (float) h * 0.5f;
    // Any glyph other than "<" points right. For ">" in a 20 by 16 button, the arms start at (7.6,
    // 4) and (7.6, 12) and meet at the tip (12.4, 8); "<" mirrors the x offsets.
    const float tipSide = glyph == "<" ? -armX : armX; // the point faces the way the button steps

    juce::Path chevron;
    chevron.startNewSubPath (cx - tipSide, cy - armY);
    chevron.lineTo (cx + tipSide, cy);
    chevron.lineTo (cx - tipSide, cy + armY);

    g.setColour (colour);
    g.strokePath (chevron, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace vellumark
