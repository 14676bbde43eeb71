/*
 * Paints a FillKeybed from a FillKeybedState snapshot. paintFillKeybed makes two passes, white
 * keys and then black keys, so black keys overdraw the white keys they overlap. Each key gets its
 * body first: the base colour blended toward its flash or playing-fill colour, then an outline. It
 * then gets its marks: white keys carry strips, fill numbers, lock badges and C labels, and black
 * fill keys carry a dim strip and a number. Marks are placed at fixed offsets from the keybed's
 * top edge.
 */
#include "ui/FillKeybedPainting.h"

#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

namespace kv
{
namespace
{
namespace pal = vellumark::palette;

const juce::Colour keyInk { 0xff1a1a22u };          // fill numbers and C labels on white keys
const juce::Colour lockedNumberInk { 0xfff2f2f6u }; // a fill number on its lock badge
// A fixed 30% blend toward the phrase colour that replaces the flash blend while the key's fill
// plays.
constexpr float playingFillHighlight = 0.3f;
constexpr float blackStripBrightness = 0.22f;
constexpr float badgeCorner = 3.0f;

// White keys: the coloured strip along the bottom, the fill number above it, the C label higher up.
constexpr int whiteStripTop = 68;
// The strip covers rows 68..75 of a white key, below the fill number box.
constexpr int whiteStripHeight = 8;
const juce::Rectangle<int> fillNumberBox { 6, 52, 31, 14 }; // relative to the key's top left
// The C label is bottom-aligned at row 66, the lower edge of fillNumberBox. This is why cLabelFor
// leaves the first fill key unlabelled.
constexpr int cLabelHeight = 66;

// Black keys: the strip near the key's lower end, the fill number above it.
constexpr int blackStripTop = 39;
constexpr int blackStripHeight = 8;
// The number's bottom lies at row 37, just above the strip that starts at row 39.
constexpr int blackNumberHeight = 37;

juce::Colour tomColour (int tom)
{
    // Tom 0 and 1 get their own colours; any other index falls through to tom 3's colour.
    return tom == 0 ? pal::tom1Colour : (tom == 1 ? pal::tom2Colour : pal::tom3Colour);
}

void paintKeyBody (juce::Graphics& g, const KeybedKey& key, float flash, bool isPlayingFill)
{
    // mapped only picks between the white-key colours; black keys keep blackKeyColour.
    const bool mapped = key.tom >= 0 || key.fillIndex >= 0;
    const auto base = key.black ? pal::blackKeyColour : (mapped ? pal::mappedKeyColour : pal::whiteKeyColour);
    // Unmapped keys still flash in the phrase colour. At flash 0.5 the body is halfway between
    // base and that colour.
    const auto flashColour = key.tom >= 0 ? tomColour (key.tom) : pal::phraseColour;

    g.setColour (isPlayingFill ? base.interpolatedWith (pal::phraseColour, playingFillHighlight)
                               : base.interpolatedWith (flashColour, flash));
    g.fillRect (key.bounds);

    g.setColour (isPlayingFill ? pal::phraseColour : pal::menuBackgroundColour);
    // The playing fill's key gets a 2-pixel outline in the phrase colour; every other key gets a
    // 1-pixel outline.
    g.drawRect (key.bounds, isPlayingFill ? 2 : 1);
}

void paintWhiteKeyMarks (juce::Graphics& g, const FillKeybed& keybed, const KeybedKey& key, uint32_t lockMask)
{
    const int x = key.bounds.getX();
    // Marks are measured from the keybed's top, which is also every key's top.
    const int y = keybed.getArea().getY();

    if (key.tom >= 0 || key.fillIndex >= 0)
    {
        g.setColour (key.tom >= 0 ? tomColour (key.tom) : pal::phraseColour);
        g.fillRect (x, y + whiteStripTop, whiteKeyWidth, whiteStripHeight);
    }

    if (key.fillIndex >= 0)
    {
        const auto box = fillNumberBox.translated (x, y);
        // Bit fillIndex of the mask: a mask of 0b1000 locks fill 3 only.
        const bool locked = ((lockMask >> key.fillIndex) & 1u) != 0;
        if (locked)
        {
            g.setColour (pal::phraseColour);
            g.fillRoundedRectangle (box.toFloat(), badgeCorner);
        }
        g.setColour (locked ? lockedNumberInk : keyInk);
        g.drawText (fillNumberText (key.fillIndex), box, juce::Justification::centred, false);
    }

    if (const auto label = keybed.cLabelFor (key); label.isNotEmpty())
    {
        g.setColour (keyInk);
        g.drawText (label, x, y, whiteKeyWidth, cLabelHeight, juce::Justification::centredBottom, false);
    }
}

void paintBlackFillKeyMarks (juce::Graphics& g, const FillKeybed& keybed, const KeybedKey& key)
{
    const int x = key.bounds.getX();
    const int y = keybed.getArea().getY();

    // Black fill keys use a darkened phrase-colour strip and carry no lock badge or C label.
    g.setColour (pal::phraseColour.withBrightness (blackStripBrightness));
    g.fillRect (x, y + blackStripTop, blackKeyWidth, blackStripHeight);
    g.setColour (pal::textPrimary);
    g.drawText (fillNumberText (key.fillIndex), x, y, blackKeyWidth, blackNumberHeight, juce::Justification::centredBottom, false);
}
} // namespace

void paintFillKeybed (juce::Graphics& g, const FillKeybed& keybed, const FillKeybedState& state)
{
    // The font is set once for every fill number and C label.
    g.setFont (vellumark::makeSansFont (10.0f));
    const auto& keys = keybed.getKeys();

    // Whites first, then blacks, so black keys and their marks end up on top.
    for (const bool black : { false, true })
    {
        for (size_t i = 0; i < keys.size(); ++i)
        {
            const auto& key = keys[i];
            if (key.black != black)
                continue;

            // flash is indexed by key position, lowest note first, like getKeys. Requiring
            // fillIndex >= 0 stops an unmapped key's -1 from matching playingFill's -1.
            paintKeyBody (g, key, state.flash[i], key.fillIndex >= 0 && key.fillIndex == state.playingFill);
            if (! black)
                paintWhiteKeyMarks (g, keybed, key, state.lockMask);
            else if (key.fillIndex >= 0)
                paintBlackFillKeyMarks (g, keybed, key);
        }
    }
}
} // namespace kv
