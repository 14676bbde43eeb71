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
#include <mutex>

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
    // Read-only: changes to the fills go through the processor, which serialises them.
    const kv::FillBanks& getFillBanks() const noexcept { return fillBanks; }
    kv::BlockFrame& getBlockFrame() noexcept { return frame; }

    // The current sample, as the audio thread sees it.
    kv::SamplePtr getCurrentSample() const noexcept { return currentSample.load(); }

    // Every entry point below, like prepareToPlay, releaseResources, the state calls and the
    // deferred task, may be called from any thread but the audio thread, at the same time as any
    // other: each one holds the control lock while it runs (see `controlLock`).

    // Loads an audio file as the sample layer's sound, retuning the toms around
    // its pitch when auto-tune is on. False, with the current sample kept, when it cannot.
    bool loadSample (const juce::File& file);

    // Makes `sample` current (empty clears it; the tunings stay). The sample it
    // replaces is kept until no voice plays it any more, so the audio thread never frees one.
    void publishSample (kv::SamplePtr sample);
    void clearSample() { publishSample ({}); }

    // The editor's DICE: draws a phrase seed other than the current one, writes
    // it to `phrase_seed` as one host-visible change and regenerates the fills.
    int newPhraseSeed (juce::Random& random);

    // Locks fill `index` to the current phrase seed or unlocks it (out-of-range indices are
    // ignored), or toggles its lock (false when `index` is not a fill); the fills are rebuilt.
    void setPhraseLock (int index, bool locked);
    bool togglePhraseLock (int index);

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

    // Hosts call the entry points above from more than one thread: on Linux the framework's VST3
    // wrapper runs the deferred task on a message thread of its own while the host prepares and
    // restores on another. This lock serialises them all; the preset manager's operations share
    // it. The audio thread never takes it.
    // Recursive, because it is held across calls into the framework that may come back: a latency
    // report or a parameter change notifies the host, which may prepare or restore right there on
    // the same thread. Nothing the framework calls under its own locks takes this one, so it is
    // always taken first.
    using ControlLock = std::scoped_lock<std::recursive_mutex>;
    std::recursive_mutex controlLock;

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

    // Guarded by controlLock (as are the preset manager and the fills' message-thread side).
    std::vector<kv::SamplePtr> retiredSamples; // replaced samples voices may still hold
    double preparedRate = 0.0;                 // the rate of the last prepareToPlay, 0 before it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestravoAudioProcessor)
};
