#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vellumark
{
// The preset bar's step buttons: a thin chevron pointing left ("<") or right (">") over an
// underline. Unnamed, so the editor's hover help treats it as part of the bar.
class PresetBarChevronButton final : public juce::Button
{
public:
    explicit PresetBarChevronButton (juce::String chevronGlyph);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::String glyph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBarChevronButton)
};
} // namespace vellumark
