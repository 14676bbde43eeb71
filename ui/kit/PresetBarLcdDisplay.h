#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vellumark
{
class PresetBar;

// The preset bar's LCD window: the current preset's number badge, its name and, while the sound
// differs from the preset, a modified mark. A click opens the preset menu. It reads everything
// from its bar when it paints and keeps no preset data.
class PresetBarLcdDisplay final : public juce::Component
{
public:
    explicit PresetBarLcdDisplay (PresetBar& owner);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

private:
    PresetBar* bar;
    bool isHovered = false;

    void paintName (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBarLcdDisplay)
};
} // namespace vellumark
