#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vellumark
{
// A thin bar slider with a thumb; a bipolar one fills from its centre mark. It draws itself when
// horizontal (as every instance in the editor is); a vertical one keeps the look and feel's drawing.
class VellumarkSlider : public juce::Slider
{
public:
    explicit VellumarkSlider (juce::Colour accent);

    juce::Colour getAccentColour() const noexcept { return accentColour; }

    void setBipolar (bool shouldBeBipolar);
    bool isBipolarSlider() const noexcept { return isBipolar; }

    void paint (juce::Graphics& g) override;

private:
    juce::Colour accentColour;
    bool isBipolar = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellumarkSlider)
};
} // namespace vellumark
