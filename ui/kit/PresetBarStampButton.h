#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace vellumark
{
// The preset bar's command buttons: a small embossed stamp with a coloured strip along its top
// edge; the tone picks the strip and text colours. The label is the button's own text, which also
// names it to accessibility clients; the component itself stays unnamed, so the editor's hover help
// treats it as part of the bar.
class PresetBarStampButton final : public juce::Button
{
public:
    enum Tone : int32_t
    {
        Save = 0,
        Delete = 1,
        Confirm = 2,
        Cancel = 3
    };

    PresetBarStampButton (const juce::String& label, Tone stampTone);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    Tone tone;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBarStampButton)
};
} // namespace vellumark
