#pragma once

#include "ui/kit/VellumarkSlider.h"

namespace vellumark
{
// A horizontal bar slider with its label on the left and its value, as an integer, on the right.
class KvLabelledSlider : public juce::Component
{
public:
    KvLabelledSlider (juce::Colour accent, const juce::String& label);

    VellumarkSlider& getSlider() noexcept { return slider; }
    const juce::String& getLabelText() const noexcept { return labelText; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    VellumarkSlider slider;
    juce::String labelText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KvLabelledSlider)
};
} // namespace vellumark
