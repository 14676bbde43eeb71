#pragma once

#include "common/LoadedSample.h"

#include "support/ScratchFolder.h" // where the files made here are written

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

// Audio made on the spot for the sample tests: tones, noise, files written with the framework's
// writers, and samples as the voices receive them.
namespace kv::test
{
inline juce::AudioBuffer<float> makeTone (double hz, double sampleRate, int numFrames, int numChannels = 1, float amplitude = 0.5f)
{
    juce::AudioBuffer<float> audio (numChannels, numFrames);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numFrames; ++i)
            audio.setSample (ch, i, amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * i / sampleRate));
    return audio;
}

// White noise in [-amplitude, amplitude), different on every channel; the same seed gives the same noise.
inline juce::AudioBuffer<float> makeNoiseBuffer (int numChannels, int numFrames, juce::int64 seed, float amplitude = 1.0f)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> audio (numChannels, numFrames);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numFrames; ++i)
            audio.setSample (ch, i, amplitude * (random.nextFloat() * 2.0f - 1.0f));
    return audio;
}

// A sample as the shell hands it to the voices, already prepared at `preparedRate`.
inline SamplePtr makeLoadedSample (juce::AudioBuffer<float> audio, double preparedRate, float detectedPitch = 0.0f)
{
    auto sample = std::make_shared<LoadedSample>();
    sample->audio = std::move (audio);
    sample->preparedRate = preparedRate;
    sample->detectedPitch = detectedPitch;
    interleaveFrames (*sample);
    return sample;
}

// The complete bytes of an audio file holding `audio`; empty when the format cannot write it.
inline juce::MemoryBlock encodeAudio (juce::AudioFormat& format, const juce::AudioBuffer<float>& audio, double sampleRate,
                                      int bitsPerSample, int quality = 0)
{
    juce::MemoryBlock bytes;
    {
        auto* stream = new juce::MemoryOutputStream (bytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream, sampleRate, (unsigned int) audio.getNumChannels(), bitsPerSample, {}, quality));
        if (writer == nullptr)
        {
            delete stream;
            return {};
        }
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    return bytes;
}

inline juce::MemoryBlock encodeWav (const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample = 16)
{
    juce::WavAudioFormat wav;
    return encodeAudio (wav, audio, sampleRate, bitsPerSample);
}

// A WAV file holding `audio`, written into the scratch folder.
inline juce::File writeWav (const ScratchFolder& folder, const juce::String& name, const juce::AudioBuffer<float>& audio, double sampleRate,
                            int bitsPerSample = 16)
{
    return folder.write (name, encodeWav (audio, sampleRate, bitsPerSample));
}

// The framework has no MPEG writer: silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, joint
// stereo, all side information and data zero) make the smallest stream its reader accepts.
inline juce::MemoryBlock makeSilentMp3 (int numFrames)
{
    constexpr size_t frameBytes = 417; // 144 × 128000 / 44100, no padding
    constexpr juce::uint8 header[] = { 0xff, 0xfb, 0x90, 0x64 };

    juce::MemoryBlock bytes (frameBytes * (size_t) numFrames, true);
    for (size_t frame = 0; frame < (size_t) numFrames; ++frame)
        bytes.copyFrom (header, (int) (frame * frameBytes), sizeof (header));
    return bytes;
}
} // namespace kv::test
