#pragma once

#include "engine/BlockFrame.h"
#include "engine/EditorLink.h"
#include "phrase/FillBanks.h"
#include "phrase/PhrasePlayer.h"
#include "plugin/LoadedSample.h"
#include "plugin/RawParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// The plug-in instance the host creates: parameters, buses, lifecycle and the deferred task.
// The block callback itself lives in kv::BlockFrame; this class only wires the parts together.
class KestravoAudioProcessor : public juce::AudioProcessor,
                               private juce::AsyncUpdater
{
public:
    KestravoAudioProcessor();
    ~KestravoAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }
    const kv::RawParameters& getRawParameters() const noexcept { return raw; }
    kv::EditorLink& getEditorLink() noexcept { return editorLink; }
    kv::FillBanks& getFillBanks() noexcept { return fillBanks; }
    kv::BlockFrame& getBlockFrame() noexcept { return frame; }

    // The current sample, as the audio thread sees it.
    kv::SamplePtr getCurrentSample() const noexcept { return currentSample.load(); }

    // Runs the deferred task now (the host's message thread would run it shortly).
    void runDeferredTaskNow() { handleUpdateNowIfNeeded(); }

private:
    static BusesProperties makeBusesProperties();
    void handleAsyncUpdate() override;
    void updateReportedLatency (double sampleRate);
    void regenerateFillsIfSeedChanged();

    kv::EditorLink editorLink;
    juce::AudioProcessorValueTreeState parameters;
    kv::RawParameters raw;
    kv::FillBanks fillBanks { raw };
    kv::PhrasePlayer phrasePlayer { fillBanks, raw };
    kv::BlockFrame frame;
    std::atomic<kv::SamplePtr> currentSample;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestravoAudioProcessor)
};
