#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kv::test
{
// Paints a component and its children into a transparent image of its size, as the window would.
inline juce::Image paintIntoImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, std::max (component.getWidth(), 1), std::max (component.getHeight(), 1), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// The largest difference of the two colours in any of alpha, red, green and blue.
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs ((int) a.getAlpha() - (int) b.getAlpha()), std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()), std::abs ((int) a.getBlue() - (int) b.getBlue()) });
}

// The largest difference in red, green and blue only, for the ink of translucent pixels.
inline int rgbDistance (juce::Colour a, juce::Colour b)
{
    return colourDistance (a.withAlpha ((juce::uint8) 255), b.withAlpha ((juce::uint8) 255));
}

// The pixel under the point at this distance and angle from the centre (0 is twelve o'clock,
// angles grow clockwise, as the framework's arcs).
inline juce::Colour pixelAtAngle (const juce::Image& image, juce::Point<float> centre, float radius, float angle)
{
    const auto point = centre.getPointOnCircumference (radius, angle);
    return image.getPixelAt ((int) std::floor (point.x), (int) std::floor (point.y));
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

// Whether a drawn pixel has the colour within a small tolerance per channel: premultiplied
// storage rounds the channels of a faint colour by a few steps.
inline bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance = 6)
{
    return colourDistance (actual, expected) <= tolerance;
}

// Whether any opaque-enough pixel in the rectangle has the colour's ink (ignoring alpha and the
// edge blending of anti-aliasing): finds a thin stroke without knowing its exact pixel.
inline bool anyPixelOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 6)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto pixel = image.getPixelAt (x, y); pixel.getAlpha() > 200 && rgbDistance (pixel, colour) <= tolerance)
                return true;
    return false;
}

inline bool isFullyTransparent (const juce::Image& image)
{
    return ! anyPixelDrawn (image, image.getBounds());
}
} // namespace kv::test
