/*
 * Builds the fill keyboard's model from a zone base. The constructor lays out keybedKeyCount
 * consecutive notes from firstKeyNoteFor(zoneBase). It gives each key its colour, tom (through
 * tomForNote) and fill index. White keys sit edge to edge, and each black key straddles the edge
 * of the white key before it. noteAt, fillIndexAt and velocityAt turn mouse positions into notes,
 * fills and velocities. keyText and cLabelFor supply the info-bar text and the C labels.
 */
#include "ui/FillKeybed.h"

#include "common/Toms.h"
#include "phrase/FillArchetypes.h"
#include "phrase/PhraseZones.h"

#include <algorithm>

namespace kv
{
namespace
{
// zoneBaseForChoice falls back to this for any choice outside phraseZoneBases.
constexpr int defaultZoneBase = 60;
// firstKeyNoteFor never starts the keybed above the zone and below this note, so the toms stay on
// the keys.
constexpr int lowestTomNote = 36;
constexpr int octave = 12;
constexpr int blackKeyOverhang = 13; // a black key reaches this far over each neighbouring white key
constexpr int lowestVelocity = 40;
// Scaled by the press's offset over the area height: offset 50 of a 100-pixel area gives 40 + 43 =
// 83.
constexpr int velocitySpan = 87;
// Ceiling of the clamp, the largest MIDI velocity.
constexpr int highestVelocity = 127;

// The key texts, in UTF-8. The font cutter reads this file for the characters to keep.
constexpr const char* tomKeyText = " タムを鳴らします。";
// keyText puts the fill's one-based number between this text and fillKeyTextEnd.
constexpr const char* fillKeyTextStart = "フィル ";
constexpr const char* fillKeyTextEnd = " を鳴らします。DAW へドラッグすると MIDI で書き出せます。";
// Follows the note name of a key that plays neither a tom nor a fill.
constexpr const char* unassignedKeyText = "：割り当てなし。";
} // namespace

// Bounds-checks before indexing, so negative and too-large choices both give 60 rather than
// reading past the table.
int zoneBaseForChoice (int choice) noexcept
{
    if (choice < 0 || choice >= (int) phraseZoneBases.size())
        return defaultZoneBase;
    return phraseZoneBases[(size_t) choice];
}

// Zone 24 lies below the toms and starts at 24. Zone 48 gives max(24, 36) = 36. Zone 84 gives 60,
// so its keybed spans 60..95.
int firstKeyNoteFor (int zoneBase) noexcept
{
    return zoneBase < lowestTomNote ? zoneBase : std::max (zoneBase - 2 * octave, lowestTomNote);
}

bool isBlackKey (int note) noexcept
{
    // The double modulo maps negative notes into 0..11 as well: -1 becomes 11, a white B.
    switch (((note % octave) + octave) % octave)
    {
        case 1:
        case 3:
        case 6:
        case 8:
        case 10: return true;
        default: return false;
    }
}

juce::String noteName (int note)
{
    static const char* const pitchClasses[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The octave is note / 12 - 2: note 60 gives "C3", and note 36 gives 3 - 2 = "C1".
    return juce::String (pitchClasses[((note % octave) + octave) % octave]) + juce::String (note / octave - 2);
}

juce::String fillNumberText (int fillIndex)
{
    // Zero-padded to two digits and one-based: fill 0 is "01" and fill 11 is "12".
    return juce::String::formatted ("%02d", fillIndex + 1);
}

FillKeybed::FillKeybed (juce::Rectangle<int> keybedArea, int base) : area (keybedArea), zoneBase (base)
{
    // Layout counts white keys from area.getX(), so a black first key would be placed overhanging
    // the left edge of the area.
    jassert (! isBlackKey (firstKeyNoteFor (base)));

    const int firstNote = firstKeyNoteFor (base);
    int whiteKeysSoFar = 0;
    for (int i = 0; i < keybedKeyCount; ++i)
    {
        auto& key = keys[(size_t) i];
        key.note = firstNote + i;
        key.black = isBlackKey (key.note);
        key.tom = tomForNote (key.note);
        // The offset into the zone, -1 outside it: with base 60, note 63 is fill 3.
        key.fillIndex = (key.note >= zoneBase && key.note < zoneBase + numFills) ? key.note - zoneBase : -1;

        if (key.black)
        {
            // Centred on the boundary between the white key before it and the next one.
            const int boundary = area.getX() + whiteKeyWidth * whiteKeysSoFar;
            // whiteKeysSoFar already counts the white key to the left, so boundary is its right
            // edge. For C# with one white key before it, the boundary is x+43 and the key spans
            // x+30..x+56, 13 pixels over each neighbour.
            key.bounds = { boundary - blackKeyOverhang, area.getY(), blackKeyWidth, blackKeyHeight };
        }
        else
        {
            // White keys run the full area height; black keys only cover the top blackKeyHeight
            // rows and are drawn over them.
            key.bounds = { area.getX() + whiteKeyWidth * whiteKeysSoFar, area.getY(), whiteKeyWidth, area.getHeight() };
            ++whiteKeysSoFar;
        }
    }
}

const KeybedKey* FillKeybed::keyFor (int note) const noexcept
{
    // Keys hold consecutive notes, so a note's index is its distance from the first key; notes off
    // the keybed give nullptr.
    const int index = note - getFirstKeyNote();
    return (index >= 0 && index < keybedKeyCount) ? &keys[(size_t) index] : nullptr;
}

int FillKeybed::noteAt (juce::Point<int> point) const noexcept
{
    if (! area.contains (point))
        return -1;

    // Black keys are tested first because their bounds overlap the white keys beneath them. A
    // point inside the area but on no key, such as right of the last white key, still gives -1.
    for (const auto& key : keys)
        if (key.black && key.bounds.contains (point))
            return key.note;

    for (const auto& key : keys)
        if (! key.black && key.bounds.contains (point))
            return key.note;

    return -1;
}

int FillKeybed::fillIndexAt (juce::Point<int> point) const noexcept
{
    const auto* key = keyFor (noteAt (point));
    return key != nullptr ? key->fillIndex : -1;
}

int FillKeybed::velocityAt (int y) const noexcept
{
    // Floored at 1 so an empty area cannot divide by zero.
    const int height = std::max (area.getHeight(), 1);
    return std::clamp (lowestVelocity + (y - area.getY()) * velocitySpan / height, lowestVelocity, highestVelocity);
}

juce::String FillKeybed::keyText (int note) const
{
    const auto* key = keyFor (note);
    if (key == nullptr)
        return {};

    // A tom key's text wins over a fill's, and any other note on the keybed falls back to its
    // name.
    if (key->tom >= 0)
        return juce::String (tomNames[(size_t) key->tom]) + juce::String::fromUTF8 (tomKeyText);
    if (key->fillIndex >= 0)
        return juce::String::fromUTF8 (fillKeyTextStart) + juce::String (key->fillIndex + 1) + juce::String::fromUTF8 (fillKeyTextEnd);
    return noteName (note) + juce::String::fromUTF8 (unassignedKeyText);
}

juce::String FillKeybed::cLabelFor (const KeybedKey& key) const
{
    const bool isC = key.note % octave == 0;
    // The first fill key shows its fill number where the C label would sit, except when the zone
    // base is 36. Zone 60 thus labels 36 and 48 but not 60.
    const bool isFirstFillKey = key.note == zoneBase && key.note != lowestTomNote;
    return (isC && ! isFirstFillKey) ? noteName (key.note) : juce::String();
}
} // namespace kv
