#include "plugin/SampleImport.h"

#include "common/BlockTiming.h"
#include "plugin/PitchDetector.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>
#include <memory>

namespace kv
{
namespace
{
constexpr double sameRateTolerance = 0.1;

SampleImportResult failure (SampleImportResult result, const juce::String& why)
{
    result.sample.reset();
    result.error = why;
    return result;
}

bool isUsableRate (double rate, double lowest, double highest) noexcept
{
    return std::isfinite (rate) && rate >= lowest && rate <= highest;
}

// Uncompressed formats store their frames verbatim, so the length they declare must fit in the
// stream, and only the sample widths their readers convert are accepted.
bool isUncompressed (const juce::AudioFormatReader& reader)
{
    return reader.getFormatName() == juce::WavAudioFormat().getFormatName()
           || reader.getFormatName() == juce::AiffAudioFormat().getFormatName();
}

juce::String checkDeclaredLayout (const juce::AudioFormatReader& reader)
{
    if (reader.numChannels < 1 || reader.numChannels > (unsigned int) maxSampleChannels)
        return "unsupported channel count " + juce::String (reader.numChannels) + " (1 to " + juce::String (maxSampleChannels)
               + " are read)";

    if (! isUsableRate (reader.sampleRate, minSourceRate, maxSourceRate))
        return "unsupported sample rate " + juce::String (reader.sampleRate) + " Hz";

    if (reader.lengthInSamples < 1)
        return "the file holds no audio frames";

    if (isUncompressed (reader))
    {
        const auto bits = reader.bitsPerSample;
        if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return "unsupported sample width of " + juce::String (bits) + " bits";

        const auto bytesPerFrame = (juce::int64) reader.numChannels * (juce::int64) (bits / 8);
        const auto streamBytes = reader.input != nullptr ? reader.input->getTotalLength() : (juce::int64) -1;
        if (streamBytes >= 0 && reader.lengthInSamples > streamBytes / bytesPerFrame)
            return "the header declares more audio than the file holds";
    }

    return {};
}

bool isMpegFormat (const juce::AudioFormat& format)
{
    return format.getFormatName() == juce::MP3AudioFormat().getFormatName();
}

// MPEG audio has no magic number, and its reader scans any bytes for something that looks like a
// frame, so random data or a misnamed file can pass for a few frames of noise. A real stream
// starts with an ID3 tag or a frame header.
bool looksLikeMpegAudio (juce::InputStream& stream)
{
    const auto start = stream.getPosition();
    juce::uint8 head[3] {};
    const auto numRead = stream.read (head, (int) sizeof (head));
    stream.setPosition (start);

    if (numRead < (int) sizeof (head))
        return false;

    const bool id3Tag = head[0] == 'I' && head[1] == 'D' && head[2] == '3';
    const bool frameSync = head[0] == 0xff && (head[1] & 0xe0) == 0xe0 && ((head[1] >> 3) & 0x03) != 0x01 // reserved version
                           && ((head[1] >> 1) & 0x03) != 0x00;                                            // reserved layer
    return id3Tag || frameSync;
}

// The first reader a format gives for the stream; the stream goes to the reader, or is deleted.
std::unique_ptr<juce::AudioFormatReader> tryFormat (juce::AudioFormat& format, std::unique_ptr<juce::InputStream> stream)
{
    if (stream == nullptr || (isMpegFormat (format) && ! looksLikeMpegAudio (*stream)))
        return {};

    return std::unique_ptr<juce::AudioFormatReader> (format.createReaderFor (stream.release(), true));
}

// Formats that claim the file by its extension, in the basic formats' order.
std::unique_ptr<juce::AudioFormatReader> openFileReader (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto& format = *formats.getKnownFormat (i);
        if (format.canHandleFile (file))
            if (auto reader = tryFormat (format, file.createInputStream()))
                return reader;
    }
    return {};
}

// Every format in turn, each reading the bytes from their start.
std::unique_ptr<juce::AudioFormatReader> openMemoryReader (const juce::MemoryBlock& bytes)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
        if (auto reader = tryFormat (*formats.getKnownFormat (i), std::make_unique<juce::MemoryInputStream> (bytes, false)))
            return reader;

    return {};
}

// Floating-point files can hold anything; values that are not finite, or so far beyond full
// scale that only corruption explains them (and interpolation could overflow), are refused.
bool hasPlayableValues (const juce::AudioBuffer<float>& audio) noexcept
{
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
    {
        const auto* data = audio.getReadPointer (ch);
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! (std::abs (data[i]) <= maxSampleMagnitude))
                return false;
    }
    return true;
}

// Reads at most the first 3 seconds of a source, analyses them and prepares them for playback.
SampleImportResult readSource (std::unique_ptr<juce::AudioFormatReader> reader, double processorRate, const juce::String& sourcePath)
{
    SampleImportResult result;
    result.formatName = reader->getFormatName();
    result.numChannels = (int) reader->numChannels;
    result.sourceRate = reader->sampleRate;
    result.sourceFrames = reader->lengthInSamples;

    if (const auto problem = checkDeclaredLayout (*reader); problem.isNotEmpty())
        return failure (result, problem);

    const auto targetRate = preparationRate (processorRate);
    if (! isUsableRate (targetRate, minSourceRate, maxPreparedRate))
        return failure (result, "unsupported playback rate " + juce::String (targetRate) + " Hz");

    auto seconds = (double) reader->lengthInSamples / reader->sampleRate;
    const bool truncated = seconds > maxSampleSeconds;
    if (truncated)
        seconds = maxSampleSeconds;

    // Bounded by the 3-second cut and the rate and channel limits above.
    const auto framesToRead = (int) std::lround (seconds * reader->sampleRate);
    if (framesToRead < 1)
        return failure (result, "the file holds no audio frames");

    auto source = std::make_shared<juce::AudioBuffer<float>> ((int) reader->numChannels, framesToRead);
    source->clear();
    if (! reader->read (source->getArrayOfWritePointers(), source->getNumChannels(), 0, framesToRead))
        return failure (result, "the audio could not be decoded");

    if (! hasPlayableValues (*source))
        return failure (result, "the audio holds values that are not finite or beyond +60 dB full scale");

    auto sample = std::make_shared<LoadedSample>();
    sample->sourcePath = sourcePath;
    sample->truncated = truncated;
    sample->detectedPitch = detectPitch (*source, reader->sampleRate);
    sample->preparedRate = targetRate;
    sample->audio = resampleAudio (*source, reader->sampleRate, targetRate);
    sample->sourceRate = reader->sampleRate;
    sample->sourceAudio = std::move (source);

    result.sample = std::move (sample);
    return result;
}
} // namespace

double preparationRate (double processorRate) noexcept
{
    return processorRate > 0.0 ? processorRate : fallbackSampleRate;
}

bool needsPreparation (const LoadedSample& sample, double processorRate) noexcept
{
    return std::abs (sample.preparedRate - preparationRate (processorRate)) > sameRateTolerance;
}

SampleImportResult importSampleFile (const juce::File& file, double processorRate)
{
    SampleImportResult result;
    if (! file.existsAsFile())
        return failure (result, "no such file: " + file.getFullPathName());

    auto reader = openFileReader (file);
    if (reader == nullptr)
        return failure (result, "not a readable audio file: " + file.getFullPathName());

    return readSource (std::move (reader), processorRate, file.getFullPathName());
}

SampleImportResult importSampleData (const juce::MemoryBlock& bytes, double processorRate)
{
    auto reader = openMemoryReader (bytes);
    if (reader == nullptr)
        return failure ({}, "not a readable audio file");

    return readSource (std::move (reader), processorRate, {});
}

SampleImportResult importEmbeddedSample (const juce::String& sampleData, double processorRate)
{
    SampleImportResult result;
    juce::MemoryOutputStream bytes;
    if (sampleData.isEmpty() || ! juce::Base64::convertFromBase64 (bytes, sampleData))
        return failure (result, "the embedded sample is not valid Base64 text");

    result = importSampleData (bytes.getMemoryBlock(), processorRate);
    if (result.sample != nullptr && ! result.sample->truncated)
        result.sample->embeddedText = sampleData;

    return result;
}

SamplePtr loadSampleFile (const juce::File& file, double processorRate)
{
    return importSampleFile (file, processorRate).sample;
}

SamplePtr decodeEmbeddedSample (const juce::String& sampleData, double processorRate)
{
    return importEmbeddedSample (sampleData, processorRate).sample;
}

SamplePtr prepareForRate (const LoadedSample& sample, double processorRate)
{
    const auto targetRate = preparationRate (processorRate);
    if (sample.sourceAudio == nullptr || sample.sourceAudio->getNumSamples() < 1
        || ! isUsableRate (sample.sourceRate, minSourceRate, maxSourceRate) || ! isUsableRate (targetRate, minSourceRate, maxPreparedRate))
        return {};

    auto prepared = std::make_shared<LoadedSample>();
    prepared->sourceAudio = sample.sourceAudio;
    prepared->sourceRate = sample.sourceRate;
    prepared->detectedPitch = sample.detectedPitch;
    prepared->sourcePath = sample.sourcePath;
    prepared->truncated = sample.truncated;
    prepared->preparedRate = targetRate;
    prepared->audio = resampleAudio (*sample.sourceAudio, sample.sourceRate, targetRate);

    // The cached text describes the same source frames, so saving again still writes it.
    prepared->embeddedText = sample.embeddedText;
    return prepared;
}

juce::AudioBuffer<float> resampleAudio (const juce::AudioBuffer<float>& source, double sourceRate, double targetRate)
{
    if (! (sourceRate > 0.0 && targetRate > 0.0 && std::isfinite (sourceRate) && std::isfinite (targetRate)))
        return {};

    if (std::abs (sourceRate - targetRate) < sameRateTolerance)
        return source;

    const int numFrames = source.getNumSamples();
    const auto ratio = sourceRate / targetRate;

    // Formed as frames × target / source so that exact multiples do not round up a frame.
    const auto exactFrames = std::ceil ((double) numFrames * targetRate / sourceRate);
    if (exactFrames > (double) std::numeric_limits<int>::max())
        return {};

    const auto outputFrames = (int) exactFrames;

    juce::AudioBuffer<float> output (source.getNumChannels(), outputFrames);
    for (int ch = 0; ch < source.getNumChannels(); ++ch)
    {
        juce::LagrangeInterpolator interpolator;
        interpolator.reset();
        // Past the end of the input the interpolator is fed zeros, however far the ratio makes it
        // read, so the final frames fade into silence as they would over a padded copy.
        interpolator.process (ratio, source.getReadPointer (ch), output.getWritePointer (ch), outputFrames, numFrames, 0);
    }
    return output;
}
} // namespace kv
