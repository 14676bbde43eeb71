#pragma once

#include "common/BlockTiming.h"
#include "common/EditorLink.h"
#include "common/RawParameters.h"
#include "common/Toms.h"
#include "engine/HitQueue.h"
#include "engine/SampleView.h"
#include "engine/Sympathy.h"
#include "engine/VoicePool.h"
#include "fx/MasterChain.h"
#include "phrase/PhrasePlayer.h"
#include "phrase/StrikeTarget.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace kv
{
// What the host gives a block besides audio and MIDI.
struct HostBlock
{
    juce::AudioPlayHead* playHead = nullptr;
    int mainChannels = 2;                                  // channels of the main output present in the buffer
    std::array<int, numToms> tomBusChannel { -1, -1, -1 }; // first buffer channel of each tom output, -1 when off
    SamplePtr sample;                                      // the current sample, loaded once for the block
    int fillSeed = -1;                                     // the phrase seed the fills were last built from
};

// The block callback: turns notes into strikes, renders the voices sample-accurately, adds the
// sympathetic resonance, writes the tom outputs and the main mix, runs the master chain and
// publishes values for the editor. Owns the engine state that only the audio thread touches.
class BlockFrame : private StrikeTarget
{
public:
    static constexpr int maxChannels = 32;

    BlockFrame (const RawParameters& params, EditorLink& link, PhrasePlayer& phrase);

    // Message thread, never while a block is processed.
    void prepare (double sampleRate, int maxBlockSize);

    // Processes one host block; a block longer than the prepared maximum is processed in slices of
    // the prepared size. Returns true when the processor's deferred task should run.
    bool process (float* const* channels, int numChannels, int numSamples, const juce::MidiBuffer& midi, const HostBlock& host) noexcept;

    int64_t getSampleCounter() const noexcept { return sampleCounter; }
    int32_t getHitCounter() const noexcept { return hitCounter; }
    const HitQueue& hitQueue() const noexcept { return queue; }
    const BlockTiming& lastTiming() const noexcept { return timing; }
    int preparedBlockSize() const noexcept { return maxBlock; }

    VoicePool& voicePool() noexcept { return voices; }
    Sympathy& sympathy() noexcept { return resonance; }
    MasterChain& masterChain() noexcept { return master; }

private:
    struct HostTransport
    {
        double tempo = fallbackTempo;
        int beatsPerBar = fallbackBeatsPerBar;
        double position = 0.0;
        bool playing = false;
        bool positionValid = false;
    };

    static HostTransport readTransport (juce::AudioPlayHead* playHead) noexcept;

    bool processSlice (float* const* channels, int numChannels, int sliceStart, int numSamples, const juce::MidiBuffer& midi,
                       const HostBlock& host, const HostTransport& transport) noexcept;

    void handleNoteEvent (int note, bool isOn, float velocity, int offset) noexcept;
    void strikeTom (int note, int tom, float velocity, int offset) noexcept override;
    void startDueHits (int numSamples) noexcept;
    void renderVoices (int start, int length) noexcept;
    void writeOutputs (float* const* channels, int numChannels, int numSamples, const HostBlock& host) noexcept;

    const RawParameters& params;
    EditorLink& link;
    PhrasePlayer& phrase;

    VoicePool voices;
    Sympathy resonance;
    MasterChain master;
    HitQueue queue;
    std::array<HitQueue::DueHit, hitQueueCapacity> dueHits {};

    juce::AudioBuffer<float> tomScratch;   // six channels: tom t left at 2t, right at 2t + 1
    juce::AudioBuffer<float> sympathySend; // three channels, one per tom
    std::array<float*, 2 * numToms> scratchChannels {};
    std::array<float*, numToms> sendChannels {};

    double sampleRate = 0.0;
    int maxBlock = 0;
    int64_t sampleCounter = 0;
    int32_t hitCounter = 0;
    int lastTimingFlag = -1;
    int hostBlockLength = 0;
    bool voicesRendered = false; // some voice wrote into the scratch and send channels this slice

    // Valid during a slice: the timing the strikes of this slice are placed with.
    BlockTiming timing;
    SamplePtr blockSample;
    SampleView sampleView;
};
} // namespace kv
