#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kv::test
{
// A mouse event on a component, as the framework would deliver it, for driving mouse handlers
// without a window.
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> where = { 1.0f, 1.0f }, int numberOfClicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             where,
             {},
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             where,
             now,
             numberOfClicks,
             false };
}

// A drag on the component that was pressed: the button went down at `pressedAt` and the mouse is
// now at `where` (both in the component's coordinates).
inline juce::MouseEvent mouseDragOn (juce::Component& component, juce::Point<float> pressedAt, juce::Point<float> where)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             where,
             juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             pressedAt,
             now,
             1,
             pressedAt != where };
}
} // namespace kv::test
