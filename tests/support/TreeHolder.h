#pragma once

#include "plugin/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace kv::test
{
// A processor that carries only the parameter tree, so parameters, the preset library and the state
// code can be examined exactly as the instrument uses them, without the rest of the instrument.
struct TreeHolder : juce::AudioProcessor
{
    TreeHolder() : tree (*this, nullptr, "Parameters", kv::makeParameterLayout()) {}

    const juce::String getName() const override { return "tree"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::RangedAudioParameter& param (const juce::String& id) { return *tree.getParameter (id); }

    // Sets a parameter in its own units, as a host or a control would.
    void set (const juce::String& id, float value) { param (id).setValueNotifyingHost (param (id).convertTo0to1 (value)); }
    float get (const juce::String& id) { return tree.getRawParameterValue (id)->load(); }

    // Every parameter's raw value, to show that a failed operation changed nothing.
    std::map<juce::String, float> snapshot()
    {
        std::map<juce::String, float> values;
        for (const auto& row : kv::parameterTable())
            values[row.id] = get (row.id);
        return values;
    }

    juce::AudioProcessorValueTreeState tree;
};
} // namespace kv::test
