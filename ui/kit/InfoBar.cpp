/*
 * Picks and paints the info strip's text. The setters store the override text or hovered name and
 * rebuild displayText through refreshText, which tries the override, then the help lookup, then
 * the title. Paint draws a status dot and fits the text to the area to its right.
 */
#include "ui/kit/InfoBar.h"

#include <algorithm>

namespace vellumark
{
namespace
{
const juce::Colour statusDotColour { 0xffc5f536u };
const juce::Colour infoTextColour { 0xff8a8888u };

constexpr float statusDotDiameter = 6.0f;
constexpr float statusDotLeft = 11.0f;
constexpr int textLeft = 32;
constexpr int textTop = 4;
constexpr int textRightMargin = 14;
constexpr int textBottomMargin = 4;
constexpr int maximumLines = 4;
} // namespace

InfoBar::InfoBar (HelpLookup lookup, TitleText title) : helpLookup (std::move (lookup)), titleText (std::move (title))
{
    setInterceptsMouseClicks (false, false);
}

void InfoBar::setHoveredName (const juce::String& name)
{
    if (name == hoveredName)
        return;

    hoveredName = name;
    refreshText();
    repaint();
}

void InfoBar::setOverrideText (const juce::String& text)
{
    if (text == overrideText)
        return;

    overrideText = text;
    refreshText();
    repaint();
}

void InfoBar::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void InfoBar::refreshText()
{
    if (overrideText.isNotEmpty())
    {
        displayText = overrideText;
        return;
    }

    if (hoveredName.isNotEmpty() && helpLookup != nullptr)
    {
        // A lookup that returns an empty text falls through to the title instead of blanking the
        // bar.
        if (auto help = helpLookup (hoveredName); help.isNotEmpty())
        {
            displayText = help;
            return;
        }
    }

    displayText = titleText != nullptr ? titleText() : juce::String();
}

void InfoBar::paint (juce::Graphics& g)
{
    // The constructor resolves no text, so an empty one is resolved again on each paint; a first
    // paint before any setter, or a title that started empty, still gets text.
    if (displayText.isEmpty())
        refreshText();

    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (statusDotColour);
    g.fillEllipse (statusDotLeft, (float) h / 2.0f - statusDotDiameter / 2.0f, statusDotDiameter, statusDotDiameter);

    g.setColour (infoTextColour);
    g.setFont (font);
    // Width and height clamp at zero, so a bar smaller than its margins gets an empty box rather
    // than a negative one; long help wraps to at most four lines.
    g.drawFittedText (displayText,
                      { textLeft, textTop, std::max (w - textLeft - textRightMargin, 0), std::max (h - textTop - textBottomMargin, 0) },
                      juce::Justification::centredLeft, maximumLines, 0.0f);
}
} // namespace vellumark
