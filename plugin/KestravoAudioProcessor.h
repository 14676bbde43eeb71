#pragma once

#include "common/EditorLink.h"
#include "common/LoadedSample.h"
#include "common/RawParameters.h"
#include "engine/BlockFrame.h"
#include "phrase/FillBanks.h"
#include "phrase/PhrasePlayer.h"
#include "plugin/ContinuedPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace kv
{
class KvPresetManager;
}

// The plug-in instance the host creates: parameters, buses, lifecycle and the deferred task.
// The block callback itself lives in kv::BlockFrame; this class only wires the parts together.
class KestravoAudioProcessor : public juce::AudioProcessor, private juce::AsyncUpdater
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
    // Defined with the plug-in's entry point, the one place that knows both the shell and its
    // editor, so that the shell's layer needs nothing from the editor's.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // setStateInformation, saying whether the block was read (a host is never told).
    bool restoreState (const void* data, int sizeInBytes);
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameters; }
    kv::KvPresetManager& getPresetManager() noexcept { return *presetManager; }
    const kv::RawParameters& getRawParameters() const noexcept { return raw; }
    kv::EditorLink& getEditorLink() noexcept { return editorLink; }
    kv::FillBanks& getFillBanks() noexcept { return fillBanks; }
    kv::BlockFrame& getBlockFrame() noexcept { return frame; }

    // The current sample, as the audio thread sees it.
    kv::SamplePtr getCurrentSample() const noexcept { return currentSample.load(); }

    // Message thread: loads an audio file as the sample layer's sound, retuning the toms around
    // its pitch when auto-tune is on. False, with the current sample kept, when it cannot.
    bool loadSample (const juce::File& file);

    // Message thread: makes `sample` current (empty clears it; the tunings stay). The sample it
    // replaces is kept until no voice plays it any more, so the audio thread never frees one.
    void publishSample (kv::SamplePtr sample);
    void clearSample() { publishSample ({}); }

    // Message thread (the editor's DICE): draws a phrase seed other than the current one, writes
    // it to `phrase_seed` as one host-visible change and regenerates the fills.
    int newPhraseSeed (juce::Random& random);

    // Runs the deferred task now (the host's message thread would run it shortly).
    void runDeferredTaskNow() { handleUpdateNowIfNeeded(); }

private:
    static BusesProperties makeBusesProperties();
    void handleAsyncUpdate() override;
    void updateReportedLatency (double sampleRate);
    void regenerateFillsIfSeedChanged();
    void restorePhraseLocks (const juce::ValueTree& state);
    void restoreSample (const juce::ValueTree& state);
    void releaseRetiredSamples();
    void applyAutoTune (float detectedPitch);
    void prepareSampleForRate (double sampleRate);

    kv::EditorLink editorLink;
    juce::AudioProcessorValueTreeState parameters;
    std::unique_ptr<kv::KvPresetManager> presetManager;
    kv::RawParameters raw;
    kv::FillBanks fillBanks { raw };
    kv::PhrasePlayer phrasePlayer { fillBanks, raw };
    kv::BlockFrame frame;
    // The framework's LV2 wrapper knows the song position only in blocks that bring one; the frame
    // sees it carried across the others. Other wrappers report every block and are read directly.
    const bool carriesPositionForward = wrapperType == wrapperType_LV2;
    kv::ContinuedPlayHead continuedPlayHead;
    std::atomic<kv::SamplePtr> currentSample;
    std::vector<kv::SamplePtr> retiredSamples; // replaced samples voices may still hold

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestravoAudioProcessor)
};
