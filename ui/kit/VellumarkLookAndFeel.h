#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vellumark
{
// The editor's one look and feel: dark toggles with an indicator light, flat combo boxes with a
// chevron, and compact monospaced pop-up menus. Knobs, sliders and panels draw themselves.
class VellumarkLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VellumarkLookAndFeel();

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight, int& idealWidth,
                                    int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    // The font of a toggle button's text, scaled with the button's height.
    virtual juce::Font getToggleButtonFont (juce::Component&);

    // Geometry shared by the drawing and its tests.
    static float toggleIndicatorDiameter (float buttonHeight);
    static juce::Point<float> toggleIndicatorCentre (float buttonHeight);
    static float toggleTextLeft (float buttonHeight);

    static constexpr int menuItemMinimumHeight = 24;
    static constexpr int menuSeparatorHeight = 9;
    static constexpr int menuSeparatorWidth = 50;
};
} // namespace vellumark
