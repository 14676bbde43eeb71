#pragma once

#include "plugin/KestravoAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The calls a host makes on a processor, one at a time, for tests that work on a bare processor.
namespace kv::test
{
// What a host's wrapper does before playing: tell the processor its rate, then prepare it.
inline void prepareAsHost (juce::AudioProcessor& processor, double sampleRate, int maxBlock = 512)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maxBlock);
    processor.prepareToPlay (sampleRate, maxBlock);
}

// Sets a parameter in its own units, as a host writes it: normalised, with notification.
inline void setParameter (KestravoAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The block a host stores in its project.
inline juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// A state block around an XML text, as the framework's binary wrapper writes it: magic, length,
// the text and a terminating zero.
inline juce::MemoryBlock stateBlockOf (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlText.getNumBytesAsUTF8());
    out << xmlText;
    out.writeByte (0);
    return block;
}

// The XML inside a state block, or null when there is none.
inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}
} // namespace kv::test
