/*
 * Works out the phrase box's flash fade and label, then paints the box: an inset fill, a
 * phrase-coloured outline, the centred label, and last the flash as a translucent overlay.
 */
#include "ui/PhraseNameBox.h"

#include "phrase/FillArchetypes.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

namespace kv
{
namespace
{
namespace pal = vellumark::palette;

constexpr uint32_t flashLengthMs = 500;
constexpr float flashStrength = 0.35f;
constexpr float corner = 3.0f;
constexpr juce::uint8 outlineAlpha = 0x80;
constexpr float fillNameHeight = 13.0f;
constexpr float seedTextHeight = 12.0f;
} // namespace

std::optional<float> phraseFlashAlpha (uint32_t elapsedMs) noexcept
{
    if (elapsedMs >= flashLengthMs)
        return std::nullopt;
    // Linear fade: at 250 ms, (1 - 250/500) * 0.35 = 0.175.
    return (1.0f - (float) elapsedMs / (float) flashLengthMs) * flashStrength;
}

juce::String phraseNameText (int playingFill, int phraseSeed)
{
    if (isFillIndex (playingFill))
        return fillArchetypes[(size_t) playingFill].name;
    // Seed 42 reads "FILLS #0042"; %04d pads but never cuts, so a wider seed shows all of its
    // digits.
    return juce::String::formatted ("FILLS #%04d", phraseSeed);
}

void paintPhraseNameBox (juce::Graphics& g, juce::Rectangle<int> box, int playingFill, int phraseSeed, std::optional<float> flashAlpha)
{
    const auto area = box.toFloat();
    g.setColour (pal::insetFill);
    g.fillRoundedRectangle (area, corner);
    g.setColour (pal::phraseColour.withAlpha (outlineAlpha));
    g.drawRoundedRectangle (area, corner, 1.0f);

    g.setColour (pal::textPrimary);
    g.setFont (vellumark::makeSansFont (isFillIndex (playingFill) ? fillNameHeight : seedTextHeight));
    g.drawText (phraseNameText (playingFill, phraseSeed), box, juce::Justification::centred, false);

    // Drawn after the text, so the flash tints the label as well as the fill.
    if (flashAlpha.has_value())
    {
        g.setColour (pal::phraseColour.withAlpha (*flashAlpha));
        g.fillRoundedRectangle (area, corner);
    }
}
} // namespace kv
