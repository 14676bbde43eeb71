#include "ui/EngineMeters.h"
#include "ui/SampleWaveform.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
namespace pal = vellumark::palette;
using kv::test::closeTo;
using kv::test::paintImage;

TEST (SampleWaveform, TenFramesSpreadOverThe372PixelBox)
{
    // Every frame sounds: 0.05, 0.15 ... 0.95.
    juce::AudioBuffer<float> audio (1, 10);
    for (int i = 0; i < 10; ++i)
        audio.setSample (0, i, 0.1f * (float) i + 0.05f);

    // Each frame falls into exactly one column; the others have none and show (0, 0).
    int withFrames = 0;
    for (int column = 0; column < 372; ++column)
        if (! kv::waveformColumnRange (audio, column, 372).isEmpty())
            ++withFrames;
    EXPECT_EQ (withFrames, 10);
    EXPECT_NEAR (kv::waveformColumnRange (audio, 371, 372).getEnd(), 0.95f, 1e-6f);

    // Two channels or more: the mean of the first two.
    juce::AudioBuffer<float> stereo (3, 1);
    stereo.setSample (0, 0, 0.9f);
    stereo.setSample (1, 0, -0.4f);
    stereo.setSample (2, 0, 1.0f);
    EXPECT_NEAR (kv::waveformColumnRange (stereo, 0, 1).getEnd(), 0.25f, 1e-6f);

    juce::AudioBuffer<float> mono (1, 3);
    mono.setSample (0, 0, -0.5f);
    mono.setSample (0, 1, 0.75f);
    mono.setSample (0, 2, 0.25f);
    EXPECT_EQ (kv::waveformColumnRange (mono, 0, 1), juce::Range<float> (-0.5f, 0.75f));
    EXPECT_TRUE (kv::waveformColumnRange (juce::AudioBuffer<float>(), 0, 372).isEmpty());
}

TEST (SampleWaveform, DrawsTheSampleOrTheDropHint)
{
    vellumark::loadEmbeddedTypefaces();
    const juce::Rectangle<int> area { 0, 0, 372, 44 };

    kv::LoadedSample sample;
    sample.audio.setSize (1, 372);
    sample.audio.clear();
    sample.audio.setSample (0, 100, 1.0f); // one full-scale spike in column 100

    const auto drawn = paintImage (372, 44, [&] (juce::Graphics& g) { kv::paintSampleWaveform (g, area, &sample, 0.5f); });
    EXPECT_EQ (drawn.getPixelAt (100, 5), juce::Colour (0xff4d9fffu)); // the spike reaches the top
    EXPECT_EQ (drawn.getPixelAt (50, 22), juce::Colour (0xff4d9fffu)); // silence: one pixel at the middle
    EXPECT_EQ (drawn.getPixelAt (50, 10).getAlpha(), 0);
    EXPECT_EQ (drawn.getPixelAt (186, 10), juce::Colours::white); // the play line at the half

    const auto empty = paintImage (372, 44, [&] (juce::Graphics& g) { kv::paintSampleWaveform (g, area, nullptr, -1.0f); });
    EXPECT_TRUE (kv::test::anyPixelOfColour (empty, { 120, 14, 130, 16 }, juce::Colour (0xff555555u), 40)); // the hint
}

TEST (SympathyMeter, BarWidthsFollowTheMeterAndTheThresholdLine)
{
    const juce::Rectangle<int> area { 0, 20, 372, 18 };
    const auto image = paintImage (372, 40, [&] (juce::Graphics& g) { kv::paintSympathyMeter (g, area, { 0.5f, 0.0f, 1.0f }, -10.0f); });

    const auto bright1 = pal::tom1Colour.brighter (0.55f);
    // Tom 1 at 0.5: 185 of the 370 pixels lit (x 1 .. 185).
    EXPECT_TRUE (closeTo (image.getPixelAt (185, 23), bright1));
    EXPECT_FALSE (closeTo (image.getPixelAt (187, 23), bright1));
    // Tom 2 silent: only its track.
    EXPECT_FALSE (closeTo (image.getPixelAt (50, 28), pal::tom2Colour.brighter (0.55f)));
    // Tom 3 full.
    EXPECT_TRUE (closeTo (image.getPixelAt (370, 33), pal::tom3Colour.brighter (0.55f)));
    // Threshold -10 dB: three quarters along.
    EXPECT_EQ (image.getPixelAt (279, 36), juce::Colours::white);
}

TEST (FluxBars, HeightColourAndMark)
{
    const juce::Rectangle<int> area { 0, 0, 40, 46 };
    const auto manual = paintImage (40, 46, [&] (juce::Graphics& g) { kv::paintFluxBar (g, area, { "PIT", 0.5f, true, -0.25f }); });
    // 23 of 46 rows filled; a bright cap on top; the deviation mark at 12 px up.
    EXPECT_EQ (manual.getPixelAt (2, 30), pal::sympathyColour);
    EXPECT_EQ (manual.getPixelAt (2, 23), pal::sympathyColour.brighter (0.5f));
    EXPECT_EQ (manual.getPixelAt (2, 10), pal::insetFill);
    EXPECT_EQ (manual.getPixelAt (2, 34), juce::Colour (0xffe4e2dfu));

    const auto following = paintImage (40, 46, [&] (juce::Graphics& g) { kv::paintFluxBar (g, area, { "PIT", 0.5f, false, 0.0f }); });
    EXPECT_EQ (following.getPixelAt (2, 30), pal::fluxIdleColour);
    EXPECT_EQ (following.getPixelAt (2, 34), pal::fluxIdleColour); // no mark without a deviation
}
} // namespace
