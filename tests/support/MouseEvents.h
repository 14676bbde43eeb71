#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kv::test
{
// A mouse event on a component, as the framework would deliver it, for driving mouse handlers
// without a window: the button went down at `pressedAt` and the mouse is now at `where` (both in
// the component's coordinates).
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> where, juce::ModifierKeys modifiers,
                                      juce::Point<float> pressedAt, int numberOfClicks)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             where,
             modifiers,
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
             numberOfClicks,
             pressedAt != where };
}

// A move, press or click at one point.
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> where = { 1.0f, 1.0f }, int numberOfClicks = 1)
{
    return mouseEventOn (component, where, {}, where, numberOfClicks);
}

// A drag with the left button held, pressed at `pressedAt`.
inline juce::MouseEvent mouseDragOn (juce::Component& component, juce::Point<float> pressedAt, juce::Point<float> where)
{
    return mouseEventOn (component, where, juce::ModifierKeys::leftButtonModifier, pressedAt, 1);
}
} // namespace kv::test
