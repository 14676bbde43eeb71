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
} // namespace kv::test
