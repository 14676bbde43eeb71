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

inline bool isFullyTransparent (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}
} // namespace kv::test
