#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vellumark
{
// The preset menu's look: a near-black list with a thin blue frame and tinted section headers. The
// items themselves are drawn by the framework in the colours set here.
class PresetBarMenuLook final : public juce::LookAndFeel_V4
{
public:
    PresetBarMenuLook();

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBarMenuLook)
};
} // namespace vellumark
