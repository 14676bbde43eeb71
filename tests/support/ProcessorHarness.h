#pragma once

#include "plugin/KestravoAudioProcessor.h"

#include "support/HostCalls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace kv::test
{
// A play head whose answers the test sets directly.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! reports)
            return {};
        return info;
    }

    void set (double bpm, double ppq, bool playing, int numerator = 4)
    {
        reports = true;
        info = {};
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, 4 });
    }

    bool reports = false;
    PositionInfo info;
};

// Drives a processor the way a host does: prepare, blocks with MIDI, parameter writes.
struct ProcessorHarness
{
    explicit ProcessorHarness (double sampleRate = 48000.0, int maxBlock = 512) : buffer (8, maxBlock)
    {
        processor.setPlayHead (&playHead);
        prepareAsHost (processor, sampleRate, maxBlock);
    }

    void set (const char* id, float value) { setParameter (processor, id, value); }

    // Processes one block of n samples (n may exceed the prepared size; size the buffer first
    // with reserve() when allocations are being counted).
    void process (int n, juce::MidiBuffer& midi)
    {
        reserve (n);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), processor.getTotalNumOutputChannels(), n);
        processor.processBlock (view, midi);
    }

    void process (int n)
    {
        noMidi.clear();
        process (n, noMidi);
    }

    void reserve (int n)
    {
        if (buffer.getNumSamples() < n)
            buffer.setSize (buffer.getNumChannels(), n);
    }

    float outputSample (int channel, int index) const { return buffer.getSample (channel, index); }

    int32_t stamp (int note) { return processor.getEditorLink().hitStampFor (note)->load(); }

    KestravoAudioProcessor processor;
    FakePlayHead playHead;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer noMidi;
};
} // namespace kv::test
