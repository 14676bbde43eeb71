#pragma once

#include "ui/kit/VellumarkKnob.h"

namespace vellumark
{
// A knob with its caption underneath: the unit of every knob in the editor. Time, frequency and
// level knobs get their value texts here (KnobCellFormatters.h).
class KvKnobCell : public juce::Component
{
public:
    // The cell and its knob both carry the name.
    KvKnobCell (const juce::String& name, const juce::String& captionText, juce::Colour accent, KnobValueStyle style);

    VellumarkKnob& getKnob() noexcept { return knob; }
    const juce::String& getCaption() const noexcept { return caption; }
    juce::Colour getAccentColour() const noexcept { return accentColour; }

    // Some cells carry their caption elsewhere; repaint after switching it.
    void setShowCaption (bool shouldShow) noexcept { showCaption = shouldShow; }
    bool isShowingCaption() const noexcept { return showCaption; }

    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    VellumarkKnob knob;
    juce::String caption;
    juce::Colour accentColour;
    bool showCaption = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KvKnobCell)
};
} // namespace vellumark
