#pragma once

#include "ui/kit/KnobValueText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vellumark
{
// A rotary knob that draws its own dial and shows its value inside it. A double-click opens a text
// box over the knob for typing a value: Return, losing the focus or a click anywhere outside the box
// takes the typed value; Escape drops it.
class VellumarkKnob : public juce::Slider
{
public:
    using ValueStyle = KnobValueStyle;
    using ValueFormatter = std::function<juce::String (double)>;

    VellumarkKnob();
    ~VellumarkKnob() override;

    void setAccentColour (juce::Colour newColour);
    juce::Colour getAccentColour() const noexcept { return accentColour; }

    void setValueStyle (ValueStyle newStyle);
    ValueStyle getValueStyle() const noexcept { return valueStyle; }

    // Replaces the value style's text; an empty function gives it back.
    void setValueFormatter (ValueFormatter newFormatter);

    // The text the dial shows for the current value.
    juce::String getValueText() const;

    bool isEditingValue() const noexcept { return isEditing; }

    // The open text box (a child of the knob's parent), or nothing.
    juce::TextEditor* getValueEditor() const noexcept { return valueEditor.get(); }

    // Closes the text box, setting the typed value when committing. The box leaves its parent now
    // and is deleted from the message queue, as this may run inside one of its own callbacks.
    void closeValueEditor (bool commit);

    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // Registered with the desktop while the text box is open, so that a click anywhere else, in this
    // window or another, takes the typed value.
    class GlobalClickListener final : public juce::MouseListener
    {
    public:
        explicit GlobalClickListener (VellumarkKnob& owner) noexcept : knob (owner) {}

        void watch (juce::TextEditor* box) noexcept { textBox = box; }
        void mouseDown (const juce::MouseEvent& event) override;

    private:
        VellumarkKnob& knob;
        juce::Component::SafePointer<juce::TextEditor> textBox;
    };

    // The desktop delivers clicks to it; reachable so that a click can be delivered without a window.
    GlobalClickListener& getGlobalClickListener() noexcept { return clickListener; }

private:
    void openValueEditor();

    ValueStyle valueStyle = ValueStyle::Plain;
    juce::Colour accentColour;
    ValueFormatter valueFormatter;
    bool isEditing = false;
    std::unique_ptr<juce::TextEditor> valueEditor;
    GlobalClickListener clickListener { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellumarkKnob)
};
} // namespace vellumark
