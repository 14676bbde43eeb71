#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace kv
{
// One picture of the gallery: a control of the editor kit drawn in its representative states.
struct GalleryPlate
{
    juce::String fileName; // "<control>.png"
    juce::Image image;
};

// Draws every control of the editor kit into images, with the embedded fonts and without a window
// or a display: how the kit looks before the window that holds it.
std::vector<GalleryPlate> drawKitGallery();
} // namespace kv
