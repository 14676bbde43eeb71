#include "plugin/KestravoAudioProcessor.h"
#include "ui/KestravoAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

namespace
{
// The whole window painted at once, as when it opens or the host redraws it.
void Editor_FullPaint (benchmark::State& state)
{
    KestravoAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    KestravoAudioProcessorEditor editor (processor);

    juce::Image image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
BENCHMARK (Editor_FullPaint)->Unit (benchmark::kMillisecond);

// One tick of the 33 ms timer: what it marks for repainting, painted as the window would, each
// region clipped to its rectangle.
void Editor_TimerTick (benchmark::State& state)
{
    KestravoAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    KestravoAudioProcessorEditor editor (processor);
    auto& kvEditor = editor.getEditor();

    const char* regions[] = { "keybed",   "tom1Led",  "tom2Led",  "tom3Led",  "sampleWave", "phraseName", "fluxBar0",      "fluxBar1",
                              "fluxBar2", "fluxBar3", "fluxBar4", "fluxBar5", "fluxBar6",   "fluxBar7",   "sympathyMeter", "repeatMode" };
    juce::RectangleList<int> dirty;
    for (const auto* name : regions)
        dirty.add (kvEditor.findChild (name)->getBounds());

    juce::Image image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    for (auto _ : state)
    {
        kvEditor.refreshDynamicRegions();
        juce::Graphics g (image);
        g.reduceClipRegion (dirty);
        editor.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
BENCHMARK (Editor_TimerTick)->Unit (benchmark::kMillisecond);
} // namespace
