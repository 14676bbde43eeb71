#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vellumark::palette
{
// The editor's named colours (ARGB). Colours used in one place only stay where they are used.
inline const juce::Colour windowBackground { 0xff08080bu }; // window and editor background
inline const juce::Colour panelFill { 0xff111118u };        // panels; base colour of the tom LEDs
inline const juce::Colour panelOutline { 0xff1c1c28u };     // panel and box outlines, divider, meter ticks
inline const juce::Colour insetFill { 0xff0d0d12u };        // seed field, meter, flux bars, phrase name box
inline const juce::Colour textPrimary { 0xffe4e2dfu };      // main text, titles, readouts
inline const juce::Colour textDim { 0xff8a8890u };          // section titles, captions, column headers

inline const juce::Colour tom1Colour { 0xff4d9fffu }; // tom 1 (LOW, note 36), waveform
inline const juce::Colour tom2Colour { 0xff36d6e7u }; // tom 2 (MID, note 38)
inline const juce::Colour tom3Colour { 0xffb8f04au }; // tom 3 (HIGH, note 40)

inline const juce::Colour bodyColour { 0xff7f9fc4u };
inline const juce::Colour skinColour { 0xff8fb6a0u };
inline const juce::Colour stickColour { 0xffc0b070u };
inline const juce::Colour pitchColour { 0xffb07447u }; // PITCH and DRIVE
inline const juce::Colour transientColour { 0xff8d9472u };
inline const juce::Colour eqColour { 0xff75a7dau };
inline const juce::Colour roomColour { 0xff859bdau };
inline const juce::Colour velocityColour { 0xff8b7aa8u };
inline const juce::Colour outputColour { 0xffe4e2dfu };
inline const juce::Colour sampleColour { 0xffa78bfau };
inline const juce::Colour sympathyColour { 0xffff7c42u }; // also FLUX, repeat and timing, manual flux axes
inline const juce::Colour wearColour { 0xffb35a30u };
inline const juce::Colour phraseColour { 0xffff5fa2u }; // phrase controls, fill keys, current-fill marks

inline const juce::Colour whiteKeyColour { 0xffcdcdd6u };  // unmapped white key
inline const juce::Colour mappedKeyColour { 0xffe8e8eeu }; // white key mapped to a tom or a fill
inline const juce::Colour blackKeyColour { 0xff15151du };
inline const juce::Colour comboFillColour { 0xff14181eu };
inline const juce::Colour comboOutlineColour { 0xff2a2e33u };   // also menu separators, text button outlines
inline const juce::Colour menuBackgroundColour { 0xff0d1218u }; // also key outlines
inline const juce::Colour fluxIdleColour { 0xff5c3a28u };       // flux bar of an axis that follows the macro

// The look and feel's own colours: its buttons, combo boxes and menus.
inline const juce::Colour controlBlue { 0xff378addu };
inline const juce::Colour controlGrey { 0xff4a6070u };
inline const juce::Colour brightText { 0xffeef4fbu };
inline const juce::Colour idleToggleOutline { 0xff3c4a5cu };
} // namespace vellumark::palette
