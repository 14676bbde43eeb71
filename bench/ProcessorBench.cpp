// Whole-instrument scenes through processBlock, as a host runs them. Each reports `realtime_x`:
// seconds of audio rendered per second of CPU.

#include "SceneRendering.h"
#include "common/Toms.h"
#include "plugin/KestravoAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double benchRate = 48000.0;

enum class Scene
{
    idle,          // no voice sounding
    onePerTom,     // the three toms struck together once a second, each ringing out
    fullPolyphony, // every main and fade voice busy, every layer sounding (a sample loaded)
    worstCase      // full polyphony with sympathy on every tom and every master stage on
};

void setParameter (KestravoAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void configure (KestravoAudioProcessor& p, Scene scene)
{
    setParameter (p, "timing_mode", 1.0f); // LIVE: strikes start where they arrive
    if (scene != Scene::onePerTom)
    {
        // Long envelopes keep every layer of every voice sounding.
        for (const auto* id : { "tom_1_decay", "tom_2_decay", "tom_3_decay" })
            setParameter (p, id, 1500.0f);
        setParameter (p, "skin_decay", 1200.0f);
        setParameter (p, "stick_decay", 20.0f);
    }

    const bool effects = scene == Scene::worstCase;
    setParameter (p, "sympathy_amount", effects ? 100.0f : 0.0f);
    setParameter (p, "sympathy_thresh", -40.0f);
    setParameter (p, "drive", effects ? 60.0f : 0.0f);
    setParameter (p, "trans_attack", effects ? 50.0f : 0.0f);
    setParameter (p, "trans_sustain", effects ? -30.0f : 0.0f);
    setParameter (p, "eq_tilt", effects ? 3.0f : 0.0f);
    setParameter (p, "eq_presence_gain", effects ? 4.0f : 0.0f);
    setParameter (p, "room_mix", effects ? 30.0f : 0.0f);
    setParameter (p, "out_level", effects ? -3.0f : 0.0f);
}

// Strikes for one block: enough to keep 24 main voices and 8 fade voices busy in the busy scenes.
void strikesFor (Scene scene, juce::MidiBuffer& midi, int blockIndex, int blockSize)
{
    midi.clear();
    if (scene == Scene::idle)
        return;
    if (scene == Scene::onePerTom)
    {
        const int blocksPerSecond = (int) (benchRate / blockSize);
        if (blockIndex % blocksPerSecond == 0)
            for (int note : kv::tomNotes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);
        return;
    }

    // Two strikes per block keep the pool saturated and steal (so the fade voices run) all the time.
    for (int k = 0; k < 2; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, kv::tomNotes[(size_t) ((blockIndex * 2 + k) % kv::numToms)], (juce::uint8) 100),
                       (k * blockSize) / 2);
}

// A one-second stereo sample, so the busy scenes run every layer of every voice.
kv::SamplePtr makeSample()
{
    auto sample = std::make_shared<kv::LoadedSample>();
    sample->audio.setSize (2, (int) benchRate);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < sample->audio.getNumSamples(); ++i)
            sample->audio.setSample (channel, i, 0.5f * std::sin (0.05f * (float) (i + channel)) * std::exp (-0.0001f * (float) i));
    sample->preparedRate = benchRate;
    sample->detectedPitch = 382.0f;
    kv::interleaveFrames (*sample); // as the import prepares it
    return sample;
}

void runScene (benchmark::State& state, Scene scene, kv::VoiceRendering rendering)
{
    const SceneRendering voices (state, rendering);
    const int blockSize = (int) state.range (0);
    KestravoAudioProcessor processor;
    configure (processor, scene);
    if (scene == Scene::fullPolyphony || scene == Scene::worstCase)
        processor.publishSample (makeSample());
    processor.setRateAndBufferSizeDetails (benchRate, blockSize);
    processor.prepareToPlay (benchRate, blockSize);

    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    // Warm up into the steady state of the scene (the pool full, tails ringing).
    int block = 0;
    for (; block < 200; ++block)
    {
        strikesFor (scene, midi, block, blockSize);
        processor.processBlock (buffer, midi);
    }

    double secondsRendered = 0.0;
    for (auto _ : state)
    {
        strikesFor (scene, midi, block++, blockSize);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        secondsRendered += blockSize / benchRate;
    }
    state.counters["realtime_x"] = benchmark::Counter (secondsRendered, benchmark::Counter::kIsRate);
}

template <Scene scene>
void sceneOf (benchmark::State& state, kv::VoiceRendering rendering)
{
    runScene (state, scene, rendering);
}
} // namespace

KESTRAVO_SCENE_TWINS (BM_ProcessorIdle, sceneOf<Scene::idle>);
KESTRAVO_SCENE_TWINS (BM_ProcessorOneStrikePerTom, sceneOf<Scene::onePerTom>);
KESTRAVO_SCENE_TWINS (BM_ProcessorFullPolyphony, sceneOf<Scene::fullPolyphony>);
KESTRAVO_SCENE_TWINS (BM_ProcessorWorstCase, sceneOf<Scene::worstCase>);
