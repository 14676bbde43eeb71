/*
 * Builds the Base64 WAV text a sample is saved as: the prepared audio is mixed to mono, brought to
 * 48 kHz by Lagrange interpolation or a plain copy, capped at embeddedMaxFrames and written as
 * 16-bit WAV in memory. embeddedTextOf keeps the text on the sample so it is built only once.
 */
#include "plugin/SampleEmbedding.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace kv
{
namespace
{
constexpr double sameRateTolerance = 0.1;
constexpr int interpolatorPadding = 16;
constexpr int embeddedBits = 16;

juce::AudioBuffer<float> mixToMono (const juce::AudioBuffer<float>& audio)
{
    const int channels = audio.getNumChannels();
    const int frames = audio.getNumSamples();
    // The extra zero frames let the interpolator read a little past the last real frame.
    juce::AudioBuffer<float> mono (1, frames + interpolatorPadding);
    mono.clear();
    if (channels <= 0)
        return mono;

    for (int c = 0; c < channels; ++c)
        mono.addFrom (0, 0, audio, c, 0, frames);
    if (channels > 1)
        mono.applyGain (0, 0, frames, 1.0f / (float) channels);
    return mono;
}
} // namespace

juce::String makeEmbeddedSampleText (const LoadedSample& sample)
{
    const int frames = sample.audio.getNumSamples();
    const auto mono = mixToMono (sample.audio); // padded with zeros for the interpolator

    juce::AudioBuffer<float> frames48k;
    if (std::abs (sample.preparedRate - embeddedSampleRate) > sameRateTolerance && sample.preparedRate > 0.0)
    {
        const double ratio = sample.preparedRate / embeddedSampleRate;
        // Example: 132300 frames at 44100 Hz give ratio 0.91875 and ceil(132300 / 0.91875) =
        // 144000 frames, exactly the cap.
        const int outFrames = (int) juce::jmin ((double) embeddedMaxFrames, std::ceil (frames / ratio));
        frames48k.setSize (1, juce::jmax (0, outFrames));
        juce::LagrangeInterpolator interpolator;
        interpolator.process (ratio, mono.getReadPointer (0), frames48k.getWritePointer (0), frames48k.getNumSamples());
    }
    else
    {
        frames48k.setSize (1, juce::jmin (frames, embeddedMaxFrames));
        frames48k.copyFrom (0, 0, mono, 0, 0, frames48k.getNumSamples());
    }

    juce::MemoryBlock wavBytes;
    {
        // The writer lives only in this block, so destroying it finishes the WAV data in wavBytes
        // before the bytes are encoded.
        juce::WavAudioFormat wav;
        // The writer takes ownership of the stream only when it is created, so on failure the
        // stream is deleted here.
        auto* stream = new juce::MemoryOutputStream (wavBytes, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream, embeddedSampleRate, 1, embeddedBits, {}, 0));
        if (writer == nullptr)
        {
            delete stream;
            return {};
        }
        writer->writeFromAudioSampleBuffer (frames48k, 0, frames48k.getNumSamples());
    }
    return juce::Base64::toBase64 (wavBytes.getData(), wavBytes.getSize());
}

const juce::String& embeddedTextOf (const LoadedSample& sample)
{
    // An empty cache means not built yet, so a sample whose writer failed is rebuilt on every
    // call.
    if (sample.embeddedText.isEmpty())
        sample.embeddedText = makeEmbeddedSampleText (sample);
    return sample.embeddedText;
}
} // namespace kv
