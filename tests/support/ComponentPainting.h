#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kv::test
{
// Paints a component (and its children) into a transparent ARGB image of its own size: drawing is
// checked by probing pixels, with no window and no display.
inline juce::Image paintComponent (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, std::max (component.getWidth(), 1), std::max (component.getHeight(), 1), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// Runs a drawing function on a transparent ARGB image.
template <typename Draw>
juce::Image paintImage (int width, int height, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

// Whether any pixel in the rectangle is not fully transparent.
inline bool anyPixelDrawn (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}
} // namespace kv::test

namespace kv::test
{
// Whether a drawn pixel has the colour within a small tolerance per channel: premultiplied
// storage rounds the channels of a faint colour by a few steps.
inline bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance = 6)
{
    const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
    return near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
           && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue());
}

// Whether any pixel in the rectangle has the colour's hue (within the tolerance, ignoring alpha and
// the edge blending of anti-aliasing): finds a thin stroke without knowing its exact pixel.
inline bool anyPixelOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto pixel = image.getPixelAt (x, y);
                pixel.getAlpha() > 200 && closeTo (pixel.withAlpha ((juce::uint8) 255), colour.withAlpha ((juce::uint8) 255), tolerance))
                return true;
    return false;
}
} // namespace kv::test
