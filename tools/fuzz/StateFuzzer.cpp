// Feeds arbitrary bytes to the processor as a project's saved state and stops on any outcome that
// breaks the restore's promises: every parameter a finite value inside its range, and audio that
// stays finite afterwards (the sanitizers catch the rest).

#include "common/ParameterTable.h"
#include "plugin/KestravoAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr double hostRate = 48000.0;
constexpr int blockSize = 128;

struct Instance
{
    Instance()
    {
        processor.setRateAndBufferSizeDetails (hostRate, blockSize);
        processor.prepareToPlay (hostRate, blockSize);
    }

    juce::ScopedJuceInitialiser_GUI framework;
    KestravoAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 8, blockSize };
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static Instance instance;
    auto& p = instance.processor;

    p.setStateInformation (data, (int) juce::jmin (size, (size_t) 1 << 24));
    p.runDeferredTaskNow();

    for (const auto& row : kv::parameterTable())
    {
        const float value = p.getRawParameters()[row.slot];
        if (! std::isfinite (value) || value < row.minValue || value > row.maxValue)
            std::abort();
    }

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 127), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 1);
    p.processBlock (instance.buffer, midi);
    for (int c = 0; c < instance.buffer.getNumChannels(); ++c)
        for (int i = 0; i < blockSize; ++i)
            if (! std::isfinite (instance.buffer.getSample (c, i)))
                std::abort();

    return 0;
}
