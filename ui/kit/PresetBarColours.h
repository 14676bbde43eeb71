#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vellumark::presetBarColours
{
// The preset bar's own colours, each shared by two of its parts; the rest come from the palette.
inline const juce::Colour lcdBackground { 0xff080809u }; // the display and the name box laid over it
inline const juce::Colour divider { 0xff2a2a34u };       // the display's separator, chevron underlines
inline const juce::Colour deleteAmber { 0xffe8c03du };   // DEL while it can delete
inline const juce::Colour confirmRed { 0xffe04848u };    // the delete question and its YES
} // namespace vellumark::presetBarColours
