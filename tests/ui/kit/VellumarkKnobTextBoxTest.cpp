#include "ui/kit/KvKnobCell.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/MouseEvents.h"
#include "support/PendingMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>

namespace
{
using kv::test::dispatchPendingMessages;
using kv::test::mouseEventOn;
using vellumark::KnobValueStyle;
using vellumark::KvKnobCell;
using vellumark::VellumarkKnob;

// Two cells side by side in a panel, as in the editor: a tune knob (60 ... 400 Hz, at 98 Hz) and a
// decay knob. The panel is not on screen, so nothing takes the keyboard focus.
class KnobTextBox : public ::testing::Test
{
protected:
    KnobTextBox()
    {
        vellumark::loadEmbeddedTypefaces();
        panel.setSize (300, 120);
        panel.addAndMakeVisible (tune);
        panel.addAndMakeVisible (decay);
        tune.setBounds (10, 5, 80, 80);
        decay.setBounds (100, 5, 80, 80);

        tuneKnob().setRange (60.0, 400.0);
        tuneKnob().setValue (98.0, juce::dontSendNotification);
        tuneKnob().onValueChange = [this] { ++valueChanges; };
    }

    ~KnobTextBox() override { dispatchPendingMessages(); }

    VellumarkKnob& tuneKnob() { return tune.getKnob(); }

    juce::TextEditor& openTextBox (VellumarkKnob& knob)
    {
        knob.mouseDoubleClick (mouseEventOn (knob, { 1.0f, 1.0f }, 2));
        EXPECT_TRUE (knob.isEditingValue());
        auto* box = knob.getValueEditor();
        if (box == nullptr)
            throw std::runtime_error ("no text box");
        return *box;
    }

    // Typing replaces the selection, which is the whole text when the box opens.
    static void type (juce::TextEditor& box, const juce::String& text) { box.insertTextAtCaret (text); }

    static void press (juce::TextEditor& box, int keyCode)
    {
        box.keyPressed (juce::KeyPress (keyCode));
        dispatchPendingMessages();
    }

    // The box leaves the panel at once and is deleted from the message queue.
    void expectClosed (const juce::Component::SafePointer<juce::TextEditor>& box)
    {
        EXPECT_FALSE (tuneKnob().isEditingValue());
        EXPECT_EQ (tuneKnob().getValueEditor(), nullptr);
        dispatchPendingMessages();
        EXPECT_EQ (box.getComponent(), nullptr);
        EXPECT_EQ (panel.getNumChildComponents(), 2);
    }

    juce::Component panel;
    KvKnobCell tune { "tom1Tune", "TUNE", vellumark::palette::tom1Colour, KnobValueStyle::Frequency };
    KvKnobCell decay { "tom1Decay", "DECAY", vellumark::palette::tom1Colour, KnobValueStyle::Time };
    int valueChanges = 0;
};

TEST_F (KnobTextBox, OpensOverTheKnobWithTheValueSelected)
{
    auto& box = openTextBox (tuneKnob());
    EXPECT_EQ (box.getParentComponent(), &tune);
    EXPECT_TRUE (box.isVisible());
    EXPECT_EQ (box.getText(), "98");
    EXPECT_EQ (box.getHighlightedRegion(), juce::Range<int> (0, 2));
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 30, 80, 20)); // in the cell, centred on the knob
    EXPECT_EQ (box.findColour (juce::TextEditor::focusedOutlineColourId), vellumark::palette::tom1Colour);

    tuneKnob().setValue (123.45, juce::dontSendNotification);
    EXPECT_EQ (box.getText(), "98"); // it keeps the value it opened with

    openTextBox (tuneKnob()); // a second double-click changes nothing
    EXPECT_EQ (tuneKnob().getValueEditor(), &box);
}

TEST_F (KnobTextBox, NarrowKnobGetsAWiderBoxCentredOnIt)
{
    juce::Component holder;
    holder.setSize (100, 100);
    VellumarkKnob knob;
    holder.addAndMakeVisible (knob);
    knob.setBounds (20, 10, 40, 40);
    knob.setValue (0.25, juce::dontSendNotification);

    auto& box = openTextBox (knob);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (13, 20, 54, 20));
    EXPECT_EQ (box.getText(), "0.3");
    knob.closeValueEditor (false);
}

TEST_F (KnobTextBox, ReturnCommitsTheTypedValue)
{
    auto& box = openTextBox (tuneKnob());
    const juce::Component::SafePointer<juce::TextEditor> watched (&box);
    type (box, "200");
    EXPECT_EQ (box.getText(), "200");

    press (box, juce::KeyPress::returnKey);
    EXPECT_DOUBLE_EQ (tuneKnob().getValue(), 200.0);
    EXPECT_EQ (valueChanges, 1);
    EXPECT_EQ (tuneKnob().getValueText(), "200 Hz");
    expectClosed (watched);
}

// Out of range clamps; a unit or other trailing text is ignored; a text with no number keeps the
// value (the knob shows it again).
TEST_F (KnobTextBox, TypedTextsCommitClampedOrLeaveTheValue)
{
    const struct
    {
        const char* typed;
        double expected;
    } cases[] = {
        { "900", 400.0 }, { "10", 60.0 }, { "-5", 60.0 }, { "250 Hz", 250.0 }, { "1.5e2", 150.0 },
        { "abc", 98.0 },  { "", 98.0 },   { "  ", 98.0 }, { "Hz", 98.0 },
    };

    for (const auto& c : cases)
    {
        tuneKnob().setValue (98.0, juce::dontSendNotification);
        auto& box = openTextBox (tuneKnob());
        const juce::Component::SafePointer<juce::TextEditor> watched (&box);
        type (box, c.typed);
        press (box, juce::KeyPress::returnKey);
        EXPECT_DOUBLE_EQ (tuneKnob().getValue(), c.expected) << '"' << c.typed << '"';
        expectClosed (watched);
    }
}

TEST_F (KnobTextBox, EscapeDiscardsTheTypedValue)
{
    auto& box = openTextBox (tuneKnob());
    const juce::Component::SafePointer<juce::TextEditor> watched (&box);
    type (box, "200");
    press (box, juce::KeyPress::escapeKey);
    EXPECT_DOUBLE_EQ (tuneKnob().getValue(), 98.0);
    EXPECT_EQ (valueChanges, 0);
    expectClosed (watched);
}

TEST_F (KnobTextBox, LosingTheFocusCommits)
{
    auto& box = openTextBox (tuneKnob());
    const juce::Component::SafePointer<juce::TextEditor> watched (&box);
    type (box, "300");
    box.focusLost (juce::Component::focusChangedByMouseClick);
    dispatchPendingMessages();
    EXPECT_DOUBLE_EQ (tuneKnob().getValue(), 300.0);
    expectClosed (watched);
}

// The desktop hands every click to the knob's listener while the box is open.
TEST_F (KnobTextBox, ClickingAnotherKnobCommitsAndClickingTheBoxDoesNot)
{
    auto& box = openTextBox (tuneKnob());
    const juce::Component::SafePointer<juce::TextEditor> watched (&box);
    type (box, "200");

    tuneKnob().getGlobalClickListener().mouseDown (mouseEventOn (box));
    EXPECT_TRUE (tuneKnob().isEditingValue());

    tuneKnob().getGlobalClickListener().mouseDown (mouseEventOn (decay.getKnob()));
    EXPECT_DOUBLE_EQ (tuneKnob().getValue(), 200.0);
    expectClosed (watched);

    // Closed, the box's late focus loss and the listener reach nothing.
    dispatchPendingMessages();
    EXPECT_DOUBLE_EQ (tuneKnob().getValue(), 200.0);
}

TEST_F (KnobTextBox, DisabledOrParentlessKnobsOpenNoBox)
{
    panel.setEnabled (false);
    tuneKnob().mouseDoubleClick (mouseEventOn (tuneKnob(), { 1.0f, 1.0f }, 2));
    EXPECT_FALSE (tuneKnob().isEditingValue());
    panel.setEnabled (true);

    VellumarkKnob loose;
    loose.mouseDoubleClick (mouseEventOn (loose, { 1.0f, 1.0f }, 2));
    EXPECT_FALSE (loose.isEditingValue());
    EXPECT_EQ (loose.getValueEditor(), nullptr);
}

// The editor may close while a value is being typed.
TEST_F (KnobTextBox, DestroyingAnEditingKnobTakesItsBoxAlong)
{
    auto cell = std::make_unique<KvKnobCell> ("eqFreq", "FREQ", vellumark::palette::eqColour, KnobValueStyle::Frequency);
    panel.addAndMakeVisible (*cell);
    cell->setBounds (190, 5, 80, 80);
    auto& box = openTextBox (cell->getKnob());
    const juce::Component::SafePointer<juce::TextEditor> watched (&box);
    EXPECT_EQ (cell->getNumChildComponents(), 2);

    cell.reset();
    dispatchPendingMessages();
    EXPECT_EQ (watched.getComponent(), nullptr);
}

// Without the monospaced face the box and the dial use a default font of their own height rather
// than asking the system for the face by name.
TEST_F (KnobTextBox, WithoutTheMonospacedFaceTextsUseADefaultFont)
{
    struct WithoutMonospacedFace
    {
        WithoutMonospacedFace()
        {
            static const std::array<std::byte, 64> unreadable {};
            vellumark::loadTypefacesFrom (vellumark::embeddedSansFontData(), unreadable);
        }
        ~WithoutMonospacedFace() { vellumark::loadEmbeddedTypefaces(); }
    } const withoutMonospacedFace;

    auto& box = openTextBox (tuneKnob());
    EXPECT_EQ (box.getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    EXPECT_FLOAT_EQ (box.getFont().getHeight(), 12.0f);

    juce::Image image (juce::Image::ARGB, 80, 80, true);
    juce::Graphics g (image);
    tuneKnob().paintEntireComponent (g, false); // the dial still draws
    EXPECT_NE (image.getPixelAt (40, 40).getAlpha(), 0);

    tuneKnob().closeValueEditor (false);
}
} // namespace
