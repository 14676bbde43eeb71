#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kv::cli
{
// Writes an image as a PNG file, complete or not at all (an older file of that name survives a
// failed write).
bool writePngFile (const juce::File& target, const juce::Image& image);
} // namespace kv::cli
