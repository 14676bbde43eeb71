#include "ui/kit/VellumarkKnob.h"

#include "ui/kit/KnobTypedValue.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellumark
{
namespace
{
constexpr float pi = std::numbers::pi_v<float>;

// The dial spans 270 degrees with its gap at the bottom (0 is twelve o'clock, clockwise).
constexpr float startAngle = 1.25f * pi;
constexpr float endAngle = 2.75f * pi;

const juce::Colour dialFill { 0xff1e1e28u };
const juce::Colour dialOutline { 0xf228283au };
const juce::Colour trackColour { 0xe628283au };
const juce::Colour valueTextColour { 0xccffffffu };

const juce::Colour textBoxBackground { 0xff1e1e28u };
const juce::Colour textBoxText { 0xe6ffffffu };
const juce::Colour textBoxOutline { 0xff3a3a50u };
const juce::Colour textBoxHighlight { 0xff3a3a50u };

constexpr float textBoxFontHeight = 12.0f;
constexpr int textBoxMinimumWidth = 54;
constexpr int textBoxHeight = 20;

// Below this radius (a knob smaller than 16 x 16) there is no room for a dial.
constexpr float smallestRadius = 5.0f;

// The monospaced face, or a default font of the same height when it could not be created (the
// fallback of makeMonoFont asks the system for the face by name, which a knob does not want).
juce::Font numberFont (float height)
{
    if (getMonoTypeface() != nullptr)
        return makeMonoFont (height);

    return { juce::Font::getDefaultSansSerifFontName(), height, juce::Font::plain };
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The text box's callbacks run from its own message; the knob may be gone by then.
void closeFromTextBox (juce::Component::SafePointer<VellumarkKnob> knob, bool commit)
{
    if (auto* k = knob.getComponent())
        k->closeValueEditor (commit);
}
} // namespace

VellumarkKnob::VellumarkKnob() : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
    setRotaryParameters (startAngle, endAngle, true);
}

VellumarkKnob::~VellumarkKnob()
{
    closeValueEditor (false);
}

void VellumarkKnob::setAccentColour (juce::Colour newColour)
{
    accentColour = newColour;
    repaint();
}

void VellumarkKnob::setValueStyle (ValueStyle newStyle)
{
    valueStyle = newStyle;
    repaint();
}

void VellumarkKnob::setValueFormatter (ValueFormatter newFormatter)
{
    valueFormatter = std::move (newFormatter);
    repaint();
}

juce::String VellumarkKnob::getValueText() const
{
    const auto value = getValue();
    if (valueFormatter)
        return valueFormatter (value);

    return formatKnobValue (value, valueStyle, getMinimum(), getMaximum());
}

void VellumarkKnob::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto radius = std::min (width, height) / 2.0f - 3.0f;
    if (radius < smallestRadius)
        return;

    const juce::Point<float> centre { width / 2.0f, height / 2.0f };
    const auto dial = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    g.setColour (dialFill);
    g.fillEllipse (dial);
    g.setColour (dialOutline);
    g.drawEllipse (dial, 1.0f);

    const auto thickness = std::clamp (0.11f * radius, 1.5f, 2.5f);
    const auto arcRadius = std::max (radius - 3.5f - thickness / 2.0f, 4.0f);
    const auto rotary = getRotaryParameters();
    g.setColour (trackColour);
    strokeArc (g, centre, arcRadius, rotary.startAngleRadians, rotary.endAngleRadians, thickness);

    // The framework's proportion, so that a skewed range draws with its skew.
    const auto minimum = getMinimum();
    const auto maximum = getMaximum();
    const auto angleOf = [&] (double value)
    {
        double proportion = 0.0;
        if (maximum > minimum)
            proportion = valueToProportionOfLength (std::clamp (value, minimum, maximum));
        if (! std::isfinite (proportion))
            proportion = 0.0;

        return rotary.startAngleRadians + (float) std::clamp (proportion, 0.0, 1.0) * (rotary.endAngleRadians - rotary.startAngleRadians);
    };

    // A range that reaches below zero is bipolar: its arc grows from the angle of zero.
    const auto valueAngle = angleOf (getValue());
    const auto originAngle = minimum < 0.0 ? angleOf (0.0) : rotary.startAngleRadians;
    g.setColour (accentColour);
    strokeArc (g, centre, arcRadius, std::min (originAngle, valueAngle), std::max (originAngle, valueAngle), thickness);

    const auto dotDiameter = std::clamp (2.2f * thickness, 3.0f, 5.0f);
    const auto dotCentre = centre.getPointOnCircumference (arcRadius, valueAngle);
    g.fillEllipse (juce::Rectangle<float> (dotDiameter, dotDiameter).withCentre (dotCentre));

    g.setFont (numberFont (std::clamp (0.62f * radius, 10.0f, 13.0f)));
    g.setColour (valueTextColour);
    const auto textBox = juce::Rectangle<int> ((int) (1.75f * radius), (int) (0.95f * radius)).withCentre (centre.toInt());
    g.drawFittedText (getValueText(), textBox, juce::Justification::centred, 1, 0.6f);
}

void VellumarkKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    openValueEditor();
}

void VellumarkKnob::openValueEditor()
{
    auto* parent = getParentComponent();
    if (isEditing || ! isEnabled() || parent == nullptr)
        return;

    isEditing = true;
    valueEditor = std::make_unique<juce::TextEditor>();
    auto& box = *valueEditor;

    box.setFont (numberFont (textBoxFontHeight));
    box.setJustification (juce::Justification::centred);
    box.setColour (juce::TextEditor::backgroundColourId, textBoxBackground);
    box.setColour (juce::TextEditor::textColourId, textBoxText);
    box.setColour (juce::TextEditor::outlineColourId, textBoxOutline);
    box.setColour (juce::TextEditor::focusedOutlineColourId, accentColour);
    box.setColour (juce::TextEditor::highlightColourId, textBoxHighlight);
    box.setText (formatPlainKnobValue (getValue()), false);
    box.selectAll();

    // Centred on the knob as its parent sees it, transform included.
    const auto knobBounds = getBoundsInParent();
    const auto boxWidth = std::max (knobBounds.getWidth(), textBoxMinimumWidth);
    box.setBounds (knobBounds.getX() + knobBounds.getWidth() / 2 - boxWidth / 2,
                   knobBounds.getY() + knobBounds.getHeight() / 2 - textBoxHeight / 2, boxWidth, textBoxHeight);
    parent->addAndMakeVisible (box);

    // A knob that is not on screen has no focus to give.
    if (box.isShowing())
        box.grabKeyboardFocus();

    clickListener.watch (&box);
    juce::Desktop::getInstance().addGlobalMouseListener (&clickListener);

    const juce::Component::SafePointer<VellumarkKnob> safeKnob (this);
    box.onReturnKey = [safeKnob] { closeFromTextBox (safeKnob, true); };
    box.onEscapeKey = [safeKnob] { closeFromTextBox (safeKnob, false); };
    box.onFocusLost = [safeKnob] { closeFromTextBox (safeKnob, true); };
}

void VellumarkKnob::closeValueEditor (bool commit)
{
    if (! isEditing)
        return;

    isEditing = false;
    juce::Desktop::getInstance().removeGlobalMouseListener (&clickListener);
    clickListener.watch (nullptr);

    std::shared_ptr<juce::TextEditor> box (std::move (valueEditor));
    if (box == nullptr)
        return;

    box->onReturnKey = nullptr;
    box->onEscapeKey = nullptr;
    box->onFocusLost = nullptr;

    // A text without a number keeps the value rather than setting zero.
    if (commit)
        if (const auto typed = parseTypedKnobValue (box->getText()))
            setValue (std::clamp (*typed, getMinimum(), getMaximum()), juce::sendNotificationAsync);

    if (auto* parent = box->getParentComponent())
        parent->removeChildComponent (box.get());

    // Without a message queue the message is dropped at once, and the box with it.
    juce::MessageManager::callAsync ([doomed = std::move (box)]() mutable { doomed.reset(); });
}

void VellumarkKnob::GlobalClickListener::mouseDown (const juce::MouseEvent& event)
{
    for (auto* component = event.eventComponent; component != nullptr; component = component->getParentComponent())
        if (component == textBox.getComponent())
            return;

    knob.closeValueEditor (true);
}
} // namespace vellumark
