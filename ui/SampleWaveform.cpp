/*
 * Reduces a sample to a min/max outline, one pixel column at a time, and paints it in a rounded
 * frame with an optional white play line. The playhead band is a separate call meant to be drawn
 * underneath. Each column takes its slice of frames down to the extremes of the mono mix, mapped
 * so that +1 is the top edge and -1 the bottom.
 */
#include "ui/SampleWaveform.h"

#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

namespace kv
{
namespace
{
const juce::Colour playheadBandColour { 0x66ffffffu };
const juce::Colour waveformColour { 0xff4d9fffu };
const juce::Colour dropHintColour { 0xff555555u };
constexpr int playheadBandWidth = 3;
} // namespace

juce::Range<float> waveformColumnRange (const juce::AudioBuffer<float>& audio, int column, int width)
{
    const auto frames = audio.getNumSamples();
    const auto channels = audio.getNumChannels();
    if (width <= 0 || frames <= 0 || channels <= 0)
        return {};

    // Column slices: 1000 frames over 300 columns gives column 0 frames 0..2 and column 1 frames
    // 3..5; the last end is capped at the frame count.
    const auto first = (int) ((double) column / width * frames);
    const auto end = std::min ((int) ((double) (column + 1) / width * frames), frames);

    const float* left = audio.getReadPointer (0);
    const float* right = channels >= 2 ? audio.getReadPointer (1) : nullptr;
    float lo = 0.0f, hi = 0.0f;
    for (int i = first; i < end; ++i)
    {
        const auto value = right != nullptr ? 0.5f * (left[i] + right[i]) : left[i];
        lo = std::min (lo, value);
        hi = std::max (hi, value);
    }
    return { lo, hi };
}

void paintSamplePlayheadBand (juce::Graphics& g, juce::Rectangle<int> area, float playhead)
{
    if (playhead < 0.0f)
        return;

    g.setColour (playheadBandColour);
    // Starts one pixel left of the playhead so the three-pixel band centres on it.
    g.fillRect (area.getX() + (int) ((float) area.getWidth() * playhead) - 1, area.getY(), playheadBandWidth, area.getHeight());
}

void paintSampleWaveform (juce::Graphics& g, juce::Rectangle<int> area, const LoadedSample* sample, float playhead)
{
    g.setColour (vellumark::palette::panelOutline);
    g.drawRoundedRectangle (area.toFloat(), 3.0f, 1.0f);

    const auto w = area.getWidth();
    const auto h = area.getHeight();
    if (sample == nullptr || sample->audio.getNumChannels() == 0 || sample->audio.getNumSamples() == 0)
    {
        g.setColour (dropHintColour);
        g.setFont (vellumark::makeSansFont (12.0f));
        g.drawText ("DROP A TOM WAV HERE", area, juce::Justification::centred, false);
        return;
    }

    g.setColour (waveformColour);
    for (int column = 0; column < w; ++column)
    {
        const auto range = waveformColumnRange (sample->audio, column, w);
        // A value v maps to y = (1 - v) * h / 2: with h = 100, 1 is row 0, 0 is row 50 and -1 is
        // row 100.
        const auto top = area.getY() + (int) ((1.0f - range.getEnd()) * (float) h / 2.0f);
        auto bottom = area.getY() + (int) ((1.0f - range.getStart()) * (float) h / 2.0f);
        // A flat column still gets one pixel, so silence shows as a line rather than vanishing.
        if (top == bottom)
            ++bottom;
        g.fillRect (area.getX() + column, top, 1, bottom - top);
    }

    if (playhead >= 0.0f && playhead <= 1.0f)
    {
        g.setColour (juce::Colours::white);
        const auto x = (float) area.getX() + playhead * (float) w;
        g.fillRect (juce::Rectangle<float> { x, (float) area.getY(), 1.0f, (float) h });
    }
}
} // namespace kv
