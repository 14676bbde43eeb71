/*
 * Restyles the preset menu by overriding three framework drawing hooks. It also sets the popup
 * menu colour ids that the framework reads when it draws the items itself. The bar keeps one
 * instance as a member.
 */
#include "ui/kit/PresetBarMenuLook.h"

#include "ui/kit/VellumarkPalette.h"

#include <algorithm>

namespace vellumark
{
namespace
{
const juce::Colour menuBackground { 0xff09090au };
const juce::Colour menuFrame { 0xa6378addu };
const juce::Colour headerFill { 0x1f378addu };
const juce::Colour highlightedItem { 0x38378addu };
constexpr float headerTextHeight = 11.0f;
constexpr int headerTextInset = 8;
constexpr float itemTextHeight = 13.0f;
} // namespace

PresetBarMenuLook::PresetBarMenuLook()
{
    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, palette::brightText);
    setColour (juce::PopupMenu::headerTextColourId, palette::controlBlue);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightedItem);
    setColour (juce::PopupMenu::highlightedTextColourId, palette::brightText);
}

void PresetBarMenuLook::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The fill reads the colour id set in the constructor, so a later setColour on that id changes
    // the background too; the frame colour is fixed.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
    g.setColour (menuFrame);
    g.drawRect (0, 0, width, height, 1);
}

void PresetBarMenuLook::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName)
{
    g.setColour (headerFill);
    g.fillRect (area);

    g.setColour (palette::controlBlue);
    g.setFont (juce::Font (headerTextHeight));
    // The header text is inset 8 px on both sides, with its width clamped at zero for very narrow
    // areas. It ends in an ellipsis when it does not fit.
    g.drawText (sectionName, area.getX() + headerTextInset, area.getY(), std::max (area.getWidth() - 2 * headerTextInset, 0),
                area.getHeight(), juce::Justification::centredLeft, true);
}

juce::Font PresetBarMenuLook::getPopupMenuFont()
{
    return juce::Font (itemTextHeight);
}
} // namespace vellumark
