#include "plugin/KestravoAudioProcessor.h"
#include "ui/KestravoAudioProcessorEditor.h"
#include "ui/SampleWaveform.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double benchRate = 48000.0;

// Three seconds of stereo noise-like audio: the longest sample the instrument keeps.
std::shared_ptr<kv::LoadedSample> makeLongestSample()
{
    auto sample = std::make_shared<kv::LoadedSample>();
    const int frames = (int) (3.0 * benchRate);
    sample->audio.setSize (2, frames);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            sample->audio.setSample (c, i, random.nextFloat() * 2.0f - 1.0f);
    sample->preparedRate = benchRate;
    return sample;
}

// The editor as a user sees it at work: a three-second sample loaded and playing, a fill playing,
// every solo on.
struct BusyEditor
{
    BusyEditor()
    {
        processor.setRateAndBufferSizeDetails (benchRate, 512);
        processor.prepareToPlay (benchRate, 512);
        processor.publishSample (makeLongestSample());
        auto& link = processor.getEditorLink();
        link.samplePlayhead.store (0.4f);
        link.playingFill.store (1);
        link.lastPlayedFill.store (1);
        link.transportRunning.store (true);
        link.soloMask.store (0x7f);
        editor = std::make_unique<KestravoAudioProcessorEditor> (processor);
    }

    KestravoAudioProcessor processor;
    std::unique_ptr<KestravoAudioProcessorEditor> editor;
};

void paintInto (juce::Image& image, juce::Component& component, const juce::RectangleList<int>* clip = nullptr)
{
    juce::Graphics g (image);
    if (clip != nullptr)
        g.reduceClipRegion (*clip);
    component.paintEntireComponent (g, false);
    benchmark::DoNotOptimize (image.getPixelAt (0, 0));
}

// The waveform's one min/max pass over every frame, as each timer tick repaints it.
void Editor_WaveformPass3sStereo (benchmark::State& state)
{
    const auto sample = makeLongestSample();
    juce::Image image (juce::Image::RGB, 372, 44, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        kv::paintSampleWaveform (g, image.getBounds(), sample.get(), 0.4f);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }
}
BENCHMARK (Editor_WaveformPass3sStereo)->Unit (benchmark::kMillisecond);

// The whole window painted at once, as when it opens or the host redraws it: as it first opens,
// then at work.
void Editor_FullPaintDefault (benchmark::State& state)
{
    KestravoAudioProcessor processor;
    KestravoAudioProcessorEditor editor (processor);
    juce::Image image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true);
    for (auto _ : state)
        paintInto (image, editor);
}
BENCHMARK (Editor_FullPaintDefault)->Unit (benchmark::kMillisecond);

void Editor_FullPaint (benchmark::State& state)
{
    BusyEditor busy;
    juce::Image image (juce::Image::RGB, busy.editor->getWidth(), busy.editor->getHeight(), true);
    for (auto _ : state)
        paintInto (image, *busy.editor);
}
BENCHMARK (Editor_FullPaint)->Unit (benchmark::kMillisecond);

// One tick of the 33 ms timer: what it marks for repainting, painted as the window would, each
// region clipped to its rectangle.
void Editor_TimerTick (benchmark::State& state)
{
    BusyEditor busy;
    auto& kvEditor = busy.editor->getEditor();

    const char* regions[] = { "keybed",   "tom1Led",  "tom2Led",  "tom3Led",  "sampleWave", "phraseName", "fluxBar0",      "fluxBar1",
                              "fluxBar2", "fluxBar3", "fluxBar4", "fluxBar5", "fluxBar6",   "fluxBar7",   "sympathyMeter", "repeatMode" };
    juce::RectangleList<int> dirty;
    for (const auto* name : regions)
        dirty.add (kvEditor.findChild (name)->getBounds());

    juce::Image image (juce::Image::RGB, busy.editor->getWidth(), busy.editor->getHeight(), true);
    for (auto _ : state)
    {
        kvEditor.refreshDynamicRegions();
        paintInto (image, *busy.editor, &dirty);
    }
}
BENCHMARK (Editor_TimerTick)->Unit (benchmark::kMillisecond);
} // namespace
