#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace kv
{
// The fill keyboard's 36 keys over the "keybed" rectangle: where each key lies, what it plays
// (a tom, a fill of the phrase zone, or nothing) and what the info bar says about it. Pure
// geometry: the editor paints from it and routes the mouse through it.

inline constexpr int keybedKeyCount = 36; // three octaves
inline constexpr int whiteKeyWidth = 43;
inline constexpr int blackKeyWidth = 26;
inline constexpr int blackKeyHeight = 47;

// The zone's lowest key for a `phrase_zone` choice; anything but a known choice gives C3 (60).
int zoneBaseForChoice (int choice) noexcept;

// The keybed's lowest note for a zone: the zone itself while it lies below the toms, else two
// octaves beneath it but never below the LOW tom (36), so that the toms stay playable whenever
// they can.
int firstKeyNoteFor (int zoneBase) noexcept;

bool isBlackKey (int note) noexcept;

// "C", "C#" ... "B" followed by the octave, middle C (60) being "C3".
juce::String noteName (int note);

struct KeybedKey
{
    int note = -1;
    bool black = false;
    juce::Rectangle<int> bounds;
    int tom = -1;       // 0..2 on the tom keys
    int fillIndex = -1; // 0..11 on the fill keys
};

class FillKeybed
{
public:
    // `zoneBase` is one of the phrase zone's bases, all of them Cs.
    FillKeybed (juce::Rectangle<int> area, int zoneBase);

    juce::Rectangle<int> getArea() const noexcept { return area; }
    int getZoneBase() const noexcept { return zoneBase; }
    int getFirstKeyNote() const noexcept { return keys.front().note; }

    // All keys, lowest note first.
    const std::array<KeybedKey, keybedKeyCount>& getKeys() const noexcept { return keys; }

    // The key of a note, or nothing when the note is not on the keybed.
    const KeybedKey* keyFor (int note) const noexcept;

    // The note under a point, -1 outside the keybed; a black key wins over the white key beneath.
    int noteAt (juce::Point<int> point) const noexcept;

    // The fill of the key under a point, -1 unless it is a fill key.
    int fillIndexAt (juce::Point<int> point) const noexcept;

    // Key velocity from the height of a press: 40 on the top row, growing downwards to 125.
    int velocityAt (int y) const noexcept;

    // What the info bar says while the mouse is over the note's key.
    juce::String keyText (int note) const;

    // The C label a white key carries ("C1" on note 36), empty when it carries none: only Cs do,
    // and not the first fill key, whose fill number stands there.
    juce::String cLabelFor (const KeybedKey& key) const;

private:
    juce::Rectangle<int> area;
    int zoneBase;
    std::array<KeybedKey, keybedKeyCount> keys;
};

// A fill's number as its key shows it: fill 0 is "01".
juce::String fillNumberText (int fillIndex);
} // namespace kv
