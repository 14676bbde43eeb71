/*
 * Checks the phrase name box's helpers and painting. The flash alpha depends on elapsed
 * milliseconds, the label comes from a fill index or a seed, and a flash tints the box's fill when
 * painted into an offscreen image.
 */
#include "ui/PhraseNameBox.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
namespace pal = vellumark::palette;

TEST (PhraseNameBox, TheFlashFadesOverHalfASecond)
{
    struct Case
    {
        uint32_t elapsedMs;
        std::optional<float> alpha;
    };
    // The cases trace a linear fade from 0.35 over 500 ms: 250 ms gives 0.35 × 0.5 = 0.175, 499 ms
    // gives 0.0007, and 500 ms or more gives no flash.
    const Case cases[] = {
        { 0, 0.35f }, { 250, 0.175f }, { 499, 0.0007f }, { 500, std::nullopt }, { 4000000000u, std::nullopt }, // a counter that wrapped
    };
    for (const auto& c : cases)
    {
        const auto alpha = kv::phraseFlashAlpha (c.elapsedMs);
        // Presence is asserted first, so the values are dereferenced only when both sides hold
        // one.
        ASSERT_EQ (alpha.has_value(), c.alpha.has_value()) << c.elapsedMs;
        if (alpha.has_value())
        {
            EXPECT_NEAR (*alpha, *c.alpha, 1e-6f) << c.elapsedMs;
        }
    }
}

TEST (PhraseNameBox, NamesThePlayingFillOrTheSeed)
{
    EXPECT_EQ (kv::phraseNameText (4, 42), "BAR 16");
    EXPECT_EQ (kv::phraseNameText (11, 42), "TWO BAR");
    // Index -1, and index 12 below, fall back to the seed padded to four digits.
    EXPECT_EQ (kv::phraseNameText (-1, 42), "FILLS #0042");
    EXPECT_EQ (kv::phraseNameText (12, 9999), "FILLS #9999");
}

TEST (PhraseNameBox, TheFlashTintsTheBox)
{
    const juce::Rectangle<int> box { 0, 0, 104, 18 };
    const auto paint = [&] (std::optional<float> flash)
    { return kv::test::paintImage (104, 18, [&] (juce::Graphics& g) { kv::paintPhraseNameBox (g, box, -1, 42, flash); }); };

    // Left of the centred text, inside the outline.
    EXPECT_EQ (paint (std::nullopt).getPixelAt (5, 9), pal::insetFill);
    // With a flash of 0.35, pixel (5, 9) should be the inset fill overlaid with the phrase colour
    // at that alpha, within 2.
    EXPECT_TRUE (kv::test::closeTo (paint (0.35f).getPixelAt (5, 9), pal::insetFill.overlaidWith (pal::phraseColour.withAlpha (0.35f)), 2));
}
} // namespace
