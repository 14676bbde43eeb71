/*
 * Paints readouts of the engine's state straight into a Graphics context: three sympathy bars with
 * an optional threshold line, one flux-axis bar, and a shaded NO TRANSPORT warning. Each function
 * reads only its arguments and the shared palette and font helpers.
 */
#include "ui/EngineMeters.h"

#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

namespace kv
{
namespace
{
namespace pal = vellumark::palette;

constexpr float meterBarBrightening = 0.55f;
constexpr juce::uint8 meterTrackAlpha = 0x29;
constexpr juce::uint8 meterTickAlpha = 191;
constexpr int meterBarHeight = 4;
constexpr float thresholdFloorDb = -40.0f;

constexpr float fluxCapBrightening = 0.5f;
constexpr int fluxLabelHeight = 14;

const juce::Colour transportShade { 0xaa000000u };
} // namespace

void paintSympathyMeter (juce::Graphics& g, juce::Rectangle<int> area, const std::array<float, 3>& meter, std::optional<float> thresholdDb)
{
    const auto mx = area.getX(), my = area.getY(), mw = area.getWidth(), mh = area.getHeight();

    g.setColour (pal::insetFill);
    g.fillRoundedRectangle (area.toFloat(), 3.0f);
    g.setColour (pal::panelOutline);
    g.drawRoundedRectangle (area.toFloat(), 3.0f, 1.0f);

    g.setColour (pal::textDim);
    g.setFont (vellumark::makeSansFont (10.0f));
    g.drawText ("SYMPATHY METER", mx, my - 16, mw, 30, juce::Justification::centredLeft, false);

    const juce::Colour tomColours[] = { pal::tom1Colour, pal::tom2Colour, pal::tom3Colour };
    for (size_t tom = 0; tom < meter.size(); ++tom)
    {
        // The bars are 4 pixels tall at a 5-pixel step, with tom 1 on top. Their y offsets are 2,
        // 7 and 12, so the last one ends at 16, within an 18-pixel area.
        const auto y = my + 2 + 5 * (int) tom;
        g.setColour (tomColours[tom].withAlpha (meterTrackAlpha));
        g.fillRect (mx + 1, y, mw - 2, meterBarHeight);

        // Width 372 leaves an inner track of 370. A meter value of 0.5 gives 185. Values outside
        // 0..1 are clamped to the track.
        const auto length = juce::jlimit (0, mw - 2, juce::roundToInt ((float) (mw - 2) * meter[tom]));
        if (length > 0)
        {
            g.setColour (tomColours[tom].brighter (meterBarBrightening));
            g.fillRect (mx + 1, y, length, meterBarHeight);
        }
    }

    g.setColour (pal::panelOutline.withAlpha (meterTickAlpha));
    // Three ticks: left edge, middle and right edge. The min keeps the middle tick inside the area
    // when the width is 1.
    for (const auto x : { mx, mx + std::min (mw / 2, mw - 1), mx + mw - 1 })
        g.fillRect (x, my + 2, 1, mh - 4);

    if (thresholdDb)
    {
        // -40 dB maps to 0 and 0 dB to 1. For example, -10 gives 0.75, which puts the line at x
        // offset 279 when the width is 372.
        const auto t = juce::jlimit (0.0f, 1.0f, (*thresholdDb - thresholdFloorDb) / -thresholdFloorDb);
        g.setColour (juce::Colours::white);
        g.fillRect (mx + (int) ((float) mw * t), my, 1, mh);
    }
}

void paintFluxBar (juce::Graphics& g, juce::Rectangle<int> area, const FluxBarState& bar)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto colour = bar.manual ? pal::sympathyColour : pal::fluxIdleColour;

    g.setColour (pal::insetFill);
    g.fillRect (area);

    const auto filled = juce::jlimit (0, h, juce::roundToInt ((float) h * bar.amount));
    g.setColour (colour);
    g.fillRect (x, y + h - filled, w, filled);
    // The 2-pixel brighter cap is drawn only when more than one pixel is filled, so it never
    // reaches above the filled part.
    if (filled > 1)
    {
        g.setColour (colour.brighter (fluxCapBrightening));
        g.fillRect (x, y + h - filled, w, 2);
    }

    const auto labelHeight = std::min (h, fluxLabelHeight);
    g.setColour (pal::textPrimary);
    g.setFont (vellumark::makeSansFont (10.0f));
    g.drawText (bar.label, x, y + h - labelHeight, w, labelHeight, juce::Justification::centred, false);

    if (bar.lastDeviation != 0.0f)
    {
        // The sign of the deviation is dropped, and the mark is kept at least 1 pixel up, so even
        // a tiny deviation shows. max(h, 1) keeps the clamp's range valid when h is 0.
        const auto mark = juce::jlimit (1, std::max (h, 1), juce::roundToInt (std::abs (bar.lastDeviation) * (float) h));
        g.setColour (pal::textPrimary);
        g.fillRect (x, y + h - mark, w, 1);
    }
}

void paintTransportWarning (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (transportShade);
    g.fillRect (area);
    g.setColour (juce::Colours::white);
    g.setFont (vellumark::makeSansFont (12.0f));
    g.drawText ("NO TRANSPORT", area, juce::Justification::centred, false);
}
} // namespace kv
