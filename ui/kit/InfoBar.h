#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vellumark
{
// The strip that explains what the mouse is over: an override text (a keyboard key's text) wins,
// then the help text of the hovered component, then the instrument's title. The editor routes
// the mouse to it; the bar itself never takes a click, so the controls beneath always get them.
class InfoBar : public juce::Component
{
public:
    using HelpLookup = std::function<juce::String (const juce::String& componentName)>;
    using TitleText = std::function<juce::String()>;

    InfoBar (HelpLookup helpLookup, TitleText titleText);

    // Each repaints the bar only when its value actually changes, so moving within one control
    // costs nothing.
    void setHoveredName (const juce::String& name);
    void setOverrideText (const juce::String& text);
    void setFont (const juce::Font& font);

    const juce::String& getDisplayText() const noexcept { return displayText; }
    const juce::Font& getFont() const noexcept { return font; }

    void paint (juce::Graphics&) override;

private:
    void refreshText();

    HelpLookup helpLookup;
    TitleText titleText;
    juce::String hoveredName;
    juce::String overrideText;
    juce::String displayText;
    juce::Font font { 11.5f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoBar)
};
} // namespace vellumark
