/*
 * Draws the preset bar's display window and passes clicks on to the bar. Each paint asks the bar
 * for the badge text, the name and the modified flag, so a repaint is all it takes to show new
 * state. The display's own state is only the hover flag, which brightens the blue outline. The
 * left 40 px hold the number badge and a divider, and the name starts 16 px after them. While the
 * modified mark shows, it takes the name's last 16 px.
 */
#include "ui/kit/PresetBarLcdDisplay.h"

#include "ui/kit/PresetBar.h"
#include "ui/kit/PresetBarColours.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include <algorithm>

namespace vellumark
{
namespace
{
constexpr float cornerSize = 3.0f;
const juce::Colour innerShadow { 0x8c000000u };
constexpr int shadowInset = 2;
constexpr juce::uint8 hoveredOutlineAlpha = 242;
constexpr juce::uint8 idleOutlineAlpha = 166;

const juce::Colour badgeFill { 0x29378addu };
constexpr int badgeSlot = 40; // the badge's share of the width, margins included
constexpr int badgeMargin = 4;
constexpr float badgeCornerSize = 2.0f;
constexpr float badgeTextHeight = 10.5f;

constexpr int nameGap = 16; // from the badge's slot to the name
constexpr int nameRightMargin = 8;
constexpr int markReserve = 16; // room kept for the modified mark at the name's end
constexpr float nameTextHeight = 12.5f;
constexpr float markTextHeight = 18.0f;
constexpr int markGap = 4;
constexpr int markTop = 2;
} // namespace

PresetBarLcdDisplay::PresetBarLcdDisplay (PresetBar& owner) : bar (&owner) {}

void PresetBarLcdDisplay::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void PresetBarLcdDisplay::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

void PresetBarLcdDisplay::mouseDown (const juce::MouseEvent&)
{
    bar->showPresetMenu();
}

void PresetBarLcdDisplay::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    g.setColour (presetBarColours::lcdBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, cornerSize);

    if (w > 2 * shadowInset)
    {
        g.setColour (innerShadow);
        g.fillRect (shadowInset, 1, w - 2 * shadowInset, 1);
    }

    g.setColour (palette::controlBlue.withAlpha (isHovered ? hoveredOutlineAlpha : idleOutlineAlpha));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, cornerSize, 1.0f);

    // The badge fills the first 40 px less a 4 px margin on each side, so 32 px wide, with 3 px
    // above and below. It shrinks in a narrower or shorter display, clamped at zero.
    const int badgeWidth = std::max (std::min (w, badgeSlot) - 2 * badgeMargin, 0);
    const int badgeHeight = std::max (h - 6, 0);
    const juce::Rectangle<float> badge ((float) badgeMargin, 3.0f, (float) badgeWidth, (float) badgeHeight);
    g.setColour (badgeFill);
    g.fillRoundedRectangle (badge, badgeCornerSize);
    g.setColour (palette::controlBlue);
    g.setFont (juce::Font (badgeTextHeight));
    g.drawText (bar->badgeText(), badge, juce::Justification::centred, false);

    if (h > 8)
    {
        g.setColour (presetBarColours::divider);
        // The divider sits 3 px right of the badge's end, at x = 39 in a full-width display. It is
        // skipped when the display is 8 px tall or less, where it would have no height.
        g.fillRect (badgeWidth + badgeMargin + 3, 4, 1, h - 8);
    }

    paintName (g);
}

void PresetBarLcdDisplay::paintName (juce::Graphics& g) const
{
    const int w = getWidth();
    const int h = getHeight();
    const int x0 = std::min (w, badgeSlot) + nameGap;
    // In a 200 px display the name starts at x = 56 and gets 200 - 64 = 136 px.
    const int nameWidth = std::max (w - (badgeSlot + nameGap + nameRightMargin), 0);
    const auto name = bar->displayName();
    const auto nameFont = makeSansBoldFont (nameTextHeight);

    g.setFont (nameFont);
    g.setColour (palette::brightText);

    if (! bar->showsModifiedMark())
    {
        g.drawText (name, x0, 0, nameWidth, h, juce::Justification::centredLeft, true);
        return;
    }

    // The name gives up the mark's room; a short name keeps the mark right beside it.
    const int shortenedWidth = std::max (nameWidth - markReserve, 0);
    g.drawText (name, x0, 0, shortenedWidth, h, juce::Justification::centredLeft, true);

    const auto textWidth = nameFont.getStringWidthFloat (name);
    // The mark follows the measured text by 4 px but never passes the end of the shortened box.
    // With 136 px available the box is 120 px wide, so a 50 px name puts the mark at x = 110,
    // while any longer name stops it at x = 176.
    const auto markX = std::min ((float) (x0 + shortenedWidth), (float) x0 + textWidth + (float) markGap);
    g.setColour (palette::controlBlue);
    g.setFont (makeSansBoldFont (markTextHeight));
    g.drawText ("*", juce::Rectangle<float> (markX, (float) markTop, (float) markReserve, (float) h), juce::Justification::centredLeft,
                false);
}
} // namespace vellumark
