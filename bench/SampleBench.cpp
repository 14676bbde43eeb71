/*
 * Times three sample-handling paths on 110 Hz sine tones: one voice's sample layer rendering
 * 512-sample blocks, pitch detection over one second of mono audio, and resampling three seconds
 * of stereo from 44.1 kHz to 48 kHz.
 */
#include "engine/SampleLayer.h"
#include "plugin/PitchDetector.h"
#include "plugin/SampleImport.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> makeTone (int numChannels, int numFrames)
{
    juce::AudioBuffer<float> audio (numChannels, numFrames);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numFrames; ++i)
            audio.setSample (ch, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 110.0 * i / rate));
    return audio;
}

// One voice's sample layer over a block: stereo, transposed (every read interpolated) and filtered.
void sampleLayerBlock (benchmark::State& state)
{
    auto sample = std::make_shared<kv::LoadedSample>();
    sample->audio = makeTone (2, 3 * (int) rate);
    sample->preparedRate = rate;
    sample->detectedPitch = 110.0f;
    // The view is built from the raw pointer, so `sample` stays in scope for the whole benchmark
    // to keep the audio alive.
    const auto view = kv::SampleView::of (sample.get());

    kv::VoiceSettings settings;
    settings.tuneHz = 98.0f;
    settings.samplePitchSemitones = 0.37f;
    settings.sampleTone = 0.2f;
    settings.sampleDecayMs = 3000.0f;
    settings.sampleFollowTune = true;

    kv::SampleLayer layer;
    layer.start (settings, {}, view, rate);

    float left[blockSize] {}, right[blockSize] {};
    for (auto _ : state)
    {
        // Restarted once it has finished, so that a long run keeps timing a sounding layer rather
        // than one that has ended.
        if (layer.isFinished())
            layer.start (settings, {}, view, rate);
        layer.render (left, right, blockSize);
        benchmark::DoNotOptimize (left);
        benchmark::DoNotOptimize (right);
    }
    // Counts items as samples per channel, so the result is iterations times 512.
    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (sampleLayerBlock);

// The whole analysis window at 48 kHz: 1081 lags of 8400 products.
void pitchDetection (benchmark::State& state)
{
    const auto tone = makeTone (1, (int) rate);
    for (auto _ : state)
        benchmark::DoNotOptimize (kv::detectPitch (tone, rate));
}
// Reported in milliseconds because a single detection covers a whole second of audio.
BENCHMARK (pitchDetection)->Unit (benchmark::kMillisecond);

// Three seconds of stereo at 44.1 kHz brought to 48 kHz.
void resampleThreeSeconds (benchmark::State& state)
{
    const auto source = makeTone (2, 3 * 44100);
    for (auto _ : state)
        benchmark::DoNotOptimize (kv::resampleAudio (source, 44100.0, rate).getNumSamples());
}
BENCHMARK (resampleThreeSeconds)->Unit (benchmark::kMillisecond);
} // namespace
