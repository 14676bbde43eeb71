#pragma once

#include "common/SamplePtr.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace kv
{
// The user's sample, prepared for playback at `preparedRate`. Shared between the message thread
// and the voices; immutable once published, apart from the Base64 cache of its embedded form.
struct LoadedSample
{
    juce::AudioBuffer<float> audio; // every channel of the source, at preparedRate
    double preparedRate = 0.0;
    float detectedPitch = 0.0f;        // Hz, 0 when none was found
    juce::String sourcePath;           // empty when it came from embedded data
    bool truncated = false;            // the source was longer than 3 s and was cut
    mutable juce::String embeddedText; // message thread only: cache of the state's "sampleData" text, empty until needed

    // The decoded frames as read from the source (after the 3 s cut) and their rate, kept so the
    // sample can be prepared again when the host changes rate. Shared by every preparation of it.
    std::shared_ptr<const juce::AudioBuffer<float>> sourceAudio;
    double sourceRate = 0.0;

    // The frames of `audio` with both channels side by side (left, right, left, right, ...; a mono
    // sample's channel twice), so that one 64-bit read fetches a frame of both: filled by
    // `interleaveFrames` once `audio` is final, empty before (the voices then read the channels).
    std::vector<float> stereoFrames;
};

// Fills `sample.stereoFrames` from its audio. Allocates: never on the audio thread.
void interleaveFrames (LoadedSample& sample);
} // namespace kv
