/*
 * Draws the editor's toggle buttons, combo boxes and pop-up menus on top of LookAndFeel_V4, and
 * guards its linear sliders against an empty size. The constructor stores palette colours under
 * the framework's colour ids, and the drawing methods read them back with findColour, so a
 * component's own colour overrides still win. The toggle's indicator size, position and text start
 * come from three static helpers, which keep the drawing and any layout that uses them in step.
 * Menu items, the menu font, item measuring and combo boxes all use the same 12-pixel monospaced
 * font, so the measured widths match the drawn text.
 */
#include "ui/kit/VellumarkLookAndFeel.h"

#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include <algorithm>

namespace vellumark
{
namespace
{
using juce::Colour;
using juce::uint8;

// One colour serves as both the slider's track and its background.
const Colour sliderTrack { 0xff18181cu };
const Colour transparent { 0x00000000u };
const Colour highlightedItemFill { 0x29378addu };
const Colour inactiveItemText { 0x994a6070u };
const Colour menuOutline { 0x4c378addu };

constexpr float toggleCorner = 4.0f;
constexpr uint8 toggleOnFillAlpha = 31;      // 0.12
constexpr uint8 togglePressedFillAlpha = 51; // 0.2
constexpr uint8 hotOutlineAlpha = 140;
constexpr uint8 hotIndicatorAlpha = 115;
constexpr uint8 glowCentreAlpha = 97;
// The glow's radius is this multiple of the indicator's diameter: an 8-pixel indicator glows out
// to 17.6 pixels.
constexpr float glowRadiusPerDiameter = 2.2f;
constexpr float hotTextBrightening = 0.35f;

constexpr float comboCorner = 4.0f;
// Chevron geometry in pixels: its tip sits this far in from the right outline, and its arms reach
// this far to each side of the tip and above or below the vertical centre.
constexpr float comboArrowInset = 13.0f;
constexpr float comboArrowHalfWidth = 3.6f;
constexpr float comboArrowRise = 1.98f;
constexpr float comboArrowDrop = 2.34f;

// Shared by getPopupMenuFont, getComboBoxFont, drawPopupMenuItem and getIdealPopupMenuItemSize, so
// that measuring and drawing agree.
constexpr float menuFontHeight = 12.0f;
constexpr int menuItemExtraWidth = 38;
constexpr float tickDotDiameter = 5.0f;

juce::PathStrokeType roundStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
}

// Strokes an open two-segment path from armA through tip to armB; it is never closed, so no third
// side is drawn.
void strokeChevron (juce::Graphics& g, juce::Point<float> armA, juce::Point<float> tip, juce::Point<float> armB, float thickness)
{
    juce::Path chevron;
    chevron.startNewSubPath (armA);
    chevron.lineTo (tip);
    chevron.lineTo (armB);
    g.strokePath (chevron, roundStroke (thickness));
}
} // namespace

// Components that use this look and feel get these colours from findColour unless they set their
// own.
VellumarkLookAndFeel::VellumarkLookAndFeel()
{
    using namespace palette;
    setColour (juce::Slider::thumbColourId, controlBlue);
    setColour (juce::Slider::trackColourId, sliderTrack);
    setColour (juce::Slider::backgroundColourId, sliderTrack);
    setColour (juce::ToggleButton::tickColourId, controlBlue);
    setColour (juce::ToggleButton::tickDisabledColourId, controlGrey);
    setColour (juce::TextButton::buttonColourId, transparent);
    setColour (juce::TextButton::textColourOffId, controlGrey);
    setColour (juce::TextButton::textColourOnId, controlBlue);
    setColour (juce::ComboBox::backgroundColourId, comboFillColour);
    setColour (juce::ComboBox::outlineColourId, comboOutlineColour);
    setColour (juce::ComboBox::textColourId, brightText);
    setColour (juce::ComboBox::arrowColourId, controlBlue);
    setColour (juce::ComboBox::focusedOutlineColourId, controlBlue);
    setColour (juce::PopupMenu::backgroundColourId, menuBackgroundColour);
    setColour (juce::PopupMenu::textColourId, brightText);
    setColour (juce::PopupMenu::headerTextColourId, controlGrey);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlightedItemFill);
    setColour (juce::PopupMenu::highlightedTextColourId, controlBlue);
}

// Scales with the height and stays between 5 and 8 pixels: a 24-pixel button gives 0.28 * 23 =
// 6.44, and a 40-pixel one is held at 8.
float VellumarkLookAndFeel::toggleIndicatorDiameter (float buttonHeight)
{
    return juce::jlimit (5.0f, 8.0f, 0.28f * (buttonHeight - 1.0f));
}

juce::Point<float> VellumarkLookAndFeel::toggleIndicatorCentre (float buttonHeight)
{
    // The indicator's left edge is always 6.5 pixels from the button's edge. It is centred on the
    // half-pixel-inset box: height 24 gives y = 12.
    return { toggleIndicatorDiameter (buttonHeight) / 2.0f + 6.5f, 0.5f + (buttonHeight - 1.0f) / 2.0f };
}

float VellumarkLookAndFeel::toggleTextLeft (float buttonHeight)
{
    // Leaves a 7-pixel gap after the indicator's right edge (6.5 + diameter): 6.44 + 13.5 = 19.94
    // for a 24-pixel button.
    return toggleIndicatorDiameter (buttonHeight) + 13.5f;
}

juce::Font VellumarkLookAndFeel::getToggleButtonFont (juce::Component& component)
{
    // 0.44 of the height, held between 10 and 12: height 24 gives 10.56, and height 30 is held at
    // 12.
    return makeSansFont (juce::jlimit (10.0f, 12.0f, 0.44f * (float) component.getHeight()));
}

void VellumarkLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    // Only the direct parent's enabled state is checked, not that of ancestors further up.
    const bool enabled = button.isEnabled() && (button.getParentComponent() == nullptr || button.getParentComponent()->isEnabled());
    const bool on = button.getToggleState();
    const bool hot = highlighted || down;

    const auto accent = button.findColour (enabled ? juce::ToggleButton::tickColourId : juce::ToggleButton::tickDisabledColourId);
    // The button's text colour is used only when set on the button itself; otherwise the grey is
    // used, not the colour stored in the look and feel.
    const auto baseText = button.isColourSpecified (juce::ToggleButton::textColourId) ? button.findColour (juce::ToggleButton::textColourId)
                                                                                      : palette::controlGrey;

    // Inset by half a pixel, so the one-pixel outline falls on whole pixels.
    const juce::Rectangle<float> box { 0.5f, 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f) };

    // An off button that is neither pressed nor hot gets no fill, only its outline.
    if (on)
    {
        g.setColour (accent.withAlpha (down ? togglePressedFillAlpha : toggleOnFillAlpha));
        g.fillRoundedRectangle (box, toggleCorner);
    }
    else if (down)
    {
        g.setColour (accent.withAlpha (togglePressedFillAlpha));
        g.fillRoundedRectangle (box, toggleCorner);
    }

    g.setColour (on ? accent : (hot ? accent.withAlpha (hotOutlineAlpha) : palette::idleToggleOutline));
    g.drawRoundedRectangle (box, toggleCorner, on ? 1.4f : 1.0f);

    const auto diameter = toggleIndicatorDiameter (h);
    const auto centre = toggleIndicatorCentre (h);
    const auto indicator = juce::Rectangle<float> (diameter, diameter).withCentre (centre);

    // A button that is on but disabled falls through to the hollow ring below, while its outline
    // still takes the disabled tick colour.
    if (on && enabled)
    {
        // The glow can be larger than the button, so it is clipped to the rounded box. The saved
        // state restores the clip when the block ends.
        juce::Graphics::ScopedSaveState clipToButton (g);
        juce::Path rounded;
        rounded.addRoundedRectangle (box, toggleCorner);
        g.reduceClipRegion (rounded);

        const auto glowRadius = glowRadiusPerDiameter * diameter;
        // A radial gradient from the accent at the indicator's centre, fading to transparent at
        // the glow radius.
        g.setGradientFill (juce::ColourGradient (accent.withAlpha (glowCentreAlpha), centre, accent.withAlpha ((uint8) 0),
                                                 centre.translated (glowRadius, 0.0f), true));
        g.fillEllipse (juce::Rectangle<float> (2.0f * glowRadius, 2.0f * glowRadius).withCentre (centre));
        g.setColour (accent);
        g.fillEllipse (indicator);
    }
    else
    {
        g.setColour (hot ? accent.withAlpha (hotIndicatorAlpha) : palette::idleToggleOutline);
        g.drawEllipse (indicator, 1.2f);
    }

    const auto text = button.getButtonText();
    const auto textLeft = toggleTextLeft (h);
    // The text ends 5 pixels inside the box's right edge. For a 100 x 24 button: 100 - 5.5 - 19.94
    // = 74.56 pixels.
    const auto textWidth = (w - 1.0f) + 0.5f - 5.0f - textLeft;
    if (text.isEmpty() || textWidth <= 1.0f)
        return;

    g.setColour (on ? accent : (hot ? baseText.brighter (hotTextBrightening) : baseText));
    g.setFont (getToggleButtonFont (button));
    g.drawText (text, juce::Rectangle<float> { textLeft, 0.5f, textWidth, h - 1.0f }, juce::Justification::centredLeft, false);
}

void VellumarkLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Fills the whole menu, then draws a one-pixel outline along its edges.
    g.fillAll (palette::menuBackgroundColour);
    g.setColour (menuOutline);
    g.drawRect (0, 0, width, height, 1);
}

void VellumarkLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                              bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                              const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    const auto x = (float) area.getX();
    const auto y = (float) area.getY();
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();

    if (isSeparator)
    {
        g.setColour (palette::comboOutlineColour);
        // Whole pixels keep the one-pixel line crisp.
        g.fillRect (juce::Rectangle<float> { x + 8.0f, y + (float) (area.getHeight() / 2), w - 16.0f, 1.0f });
        return;
    }

    // Three pixels in from each side and one from the top and bottom, so highlighted items do not
    // touch the menu's outline.
    const juce::Rectangle<float> inner { x + 3.0f, y + 1.0f, std::max (w - 6.0f, 0.0f), std::max (h - 2.0f, 0.0f) };

    // An inactive item keeps the dim colour and gets no highlight fill, even when highlighted.
    Colour textColour = inactiveItemText;
    if (isActive && isHighlighted)
    {
        g.setColour (highlightedItemFill);
        g.fillRoundedRectangle (inner, 3.0f);
        textColour = palette::controlBlue;
    }
    else if (isActive)
    {
        textColour = palette::brightText;
    }

    // The text runs from 15 pixels in to 15 pixels before the right edge: (w - 6) - 24 leaves a
    // width of w - 30.
    auto textBox = juce::Rectangle<float> { x + 15.0f, inner.getY(), (w - 6.0f) - 24.0f, inner.getHeight() };
    g.setColour (textColour);

    if (isTicked)
    {
        // The tick is a 5-pixel dot from x + 10 to x + 15, vertically centred. The text moves a
        // further 3 pixels right to clear it.
        g.fillEllipse (x + 10.0f, inner.getCentreY() - tickDotDiameter / 2.0f, tickDotDiameter, tickDotDiameter);
        textBox = textBox.withTrimmedLeft (3.0f);
    }

    g.setFont (makeMonoFont (menuFontHeight));
    g.drawText (text, textBox, juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        // Places the submenu chevron 14 pixels in from the item's right edge; it points right.
        const auto xr = inner.getRight() - 11.0f;
        const auto cy = inner.getCentreY();
        strokeChevron (g, { xr - 3.0f, cy - 3.0f }, { xr + 1.8f, cy }, { xr - 3.0f, cy + 3.0f }, 1.3f);
    }
}

juce::Font VellumarkLookAndFeel::getPopupMenuFont()
{
    return makeMonoFont (menuFontHeight);
}

void VellumarkLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                      int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = menuSeparatorWidth;
        idealHeight = menuSeparatorHeight;
        return;
    }

    // The measured text width plus 38 pixels. This is more than the 30 pixels of margin that
    // drawPopupMenuItem leaves, plus 3 for a tick. A string 60.4 pixels wide gives 98.
    idealWidth = juce::roundToInt (makeMonoFont (menuFontHeight).getStringWidthFloat (text)) + menuItemExtraWidth;
    // Never shorter than 24 pixels, whatever height the menu suggests.
    idealHeight = std::max (standardMenuItemHeight, menuItemMinimumHeight);
}

void VellumarkLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                         juce::ComboBox& box)
{
    if (width < 1 || height < 1)
        return;

    // A pressed button counts as open before the pop-up appears.
    const bool open = box.isPopupActive() || isButtonDown;
    // Includes children, so hovering over the text label also lights the box.
    const bool hover = box.isMouseOver (true);
    const auto w = (float) width;
    const auto h = (float) height;
    const juce::Rectangle<float> outline { 0.5f, 0.5f, w - 1.0f, h - 1.0f };

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (outline, comboCorner);

    const auto focused = box.findColour (juce::ComboBox::focusedOutlineColourId);
    g.setColour (open ? focused : (hover ? focused.withAlpha (hotOutlineAlpha) : box.findColour (juce::ComboBox::outlineColourId)));
    g.drawRoundedRectangle (outline, comboCorner, open ? 1.4f : 1.0f);

    // The tip is 13.5 pixels left of the right edge, and cy is the exact vertical centre (h / 2).
    const auto tipX = (w - 1.0f) + 0.5f - comboArrowInset;
    const auto cy = (h - 1.0f) / 2.0f + 0.5f;
    // Closed, the arms sit above and the tip below, so the chevron points down; open flips it to
    // point up. For height 24 and closed: arms at 10.02, tip at 14.34.
    const auto armY = open ? cy + comboArrowRise : cy - comboArrowRise;
    const auto tipY = open ? cy - comboArrowDrop : cy + comboArrowDrop;
    g.setColour (open || hover ? box.findColour (juce::ComboBox::arrowColourId) : palette::controlGrey);
    strokeChevron (g, { tipX - comboArrowHalfWidth, armY }, { tipX, tipY }, { tipX + comboArrowHalfWidth, armY }, 1.6f);
}

juce::Font VellumarkLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return makeMonoFont (menuFontHeight);
}

void VellumarkLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Insets the label 9 pixels on the left and 15 on the right, keeping it clear of most of the
    // chevron. Its text colour is copied from the box, so a per-box colour carries over.
    label.setBounds (9, 1, box.getWidth() - 24, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::textColourId, box.findColour (juce::ComboBox::textColourId));
    label.setJustificationType (juce::Justification::centredLeft);
}

void VellumarkLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                                             float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // The framework's drawing divides by the size; an empty slider draws nothing.
    if (width <= 0 || height <= 0)
        return;

    LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}
} // namespace vellumark
