/*
 * Reads audio from a file, from memory or from Base64 text into a LoadedSample. Every entry point
 * opens an AudioFileDecoder and passes it to readSource, which checks the declared layout, reads
 * at most 3 seconds, refuses unplayable values, detects the pitch and resamples to the processor's
 * rate. The sample keeps its source frames beside the prepared audio, so prepareForRate can serve
 * a new rate without reading the file again.
 */
#include "plugin/SampleImport.h"

#include "common/BlockTiming.h"
#include "plugin/AudioFileDecoder.h"
#include "plugin/PitchDetector.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>
#include <memory>

namespace kv
{
namespace
{
constexpr double sameRateTolerance = 0.1;

// The result is taken by value so the report fields already filled, such as format and rate,
// survive; only the sample is cleared.
SampleImportResult failure (SampleImportResult result, const juce::String& why)
{
    result.sample.reset();
    result.error = why;
    return result;
}

bool isUsableRate (double rate, double lowest, double highest) noexcept
{
    // NaN and infinities fail the finite check before either bound is compared.
    return std::isfinite (rate) && rate >= lowest && rate <= highest;
}

juce::String checkDeclaredLayout (const AudioFileDecoder& decoder)
{
    if (decoder.numChannels() < 1 || decoder.numChannels() > maxSampleChannels)
        return "unsupported channel count " + juce::String (decoder.numChannels()) + " (1 to " + juce::String (maxSampleChannels)
               + " are read)";

    if (! isUsableRate (decoder.sampleRate(), minSourceRate, maxSourceRate))
        return "unsupported sample rate " + juce::String (decoder.sampleRate()) + " Hz";

    if (decoder.lengthInFrames() < 1)
        return "the file holds no audio frames";

    return {};
}

// Floating-point files can hold anything; values that are not finite, or so far beyond full
// scale that only corruption explains them (and interpolation could overflow), are refused.
bool hasPlayableValues (const juce::AudioBuffer<float>& audio) noexcept
{
    // Each value is tested as !(abs <= limit), so NaN, for which every comparison is false, is
    // refused along with infinities.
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
SampleImportResult readSource (AudioFileDecoder& decoder, double processorRate, const juce::String& sourcePath)
{
    SampleImportResult result;
    result.formatName = audioFileKindName (decoder.kind());
    result.numChannels = decoder.numChannels();
    result.sourceRate = decoder.sampleRate();
    result.sourceFrames = decoder.lengthInFrames();

    if (const auto problem = checkDeclaredLayout (decoder); problem.isNotEmpty())
        return failure (result, problem);

    const auto targetRate = preparationRate (processorRate);
    if (! isUsableRate (targetRate, minSourceRate, maxPreparedRate))
        return failure (result, "unsupported playback rate " + juce::String (targetRate) + " Hz");

    const auto sourceRate = decoder.sampleRate();
    // Example: a 10-second file at 44100 Hz is cut to 3 seconds, so 132300 frames are read and
    // truncated is set.
    auto seconds = (double) decoder.lengthInFrames() / sourceRate;
    const bool truncated = seconds > maxSampleSeconds;
    if (truncated)
        seconds = maxSampleSeconds;

    // Bounded by the 3-second cut and the rate and channel limits above.
    const auto framesToRead = (int) std::lround (seconds * sourceRate);
    if (framesToRead < 1)
        return failure (result, "the file holds no audio frames");

    // Shared so that copies made by prepareForRate keep the same source frames without copying
    // them.
    auto source = std::make_shared<juce::AudioBuffer<float>> (decoder.numChannels(), framesToRead);
    source->clear();

    // A compressed stream may end before the length its header declares; what it holds is kept.
    const auto framesRead = decoder.read (*source, framesToRead);
    if (framesRead < 1)
        return failure (result, "the audio could not be decoded");
    // Keeping the existing content retains the frames read and drops the zeroed tail, so a short
    // stream does not end in added silence.
    if (framesRead < framesToRead)
        source->setSize (source->getNumChannels(), framesRead, true);

    if (! hasPlayableValues (*source))
        return failure (result, "the audio holds values that are not finite or beyond +60 dB full scale");

    auto sample = std::make_shared<LoadedSample>();
    sample->sourcePath = sourcePath;
    sample->truncated = truncated;
    // The pitch is measured on the source frames at their own rate, before resampling.
    sample->detectedPitch = detectPitch (*source, sourceRate);
    sample->preparedRate = targetRate;
    sample->audio = resampleAudio (*source, sourceRate, targetRate);
    interleaveFrames (*sample);
    sample->sourceRate = sourceRate;
    // Moved last, after detectPitch and resampleAudio have read the frames through source.
    sample->sourceAudio = std::move (source);

    result.sample = std::move (sample);
    return result;
}
} // namespace

double preparationRate (double processorRate) noexcept
{
    // Example: before the host gives a rate, 0 selects fallbackSampleRate.
    return processorRate > 0.0 ? processorRate : fallbackSampleRate;
}

bool needsPreparation (const LoadedSample& sample, double processorRate) noexcept
{
    // Example: prepared at 44100 Hz with the processor at 48000 Hz, the 3900 Hz gap exceeds 0.1,
    // so the sample must be prepared again.
    return std::abs (sample.preparedRate - preparationRate (processorRate)) > sameRateTolerance;
}

SampleImportResult importSampleFile (const juce::File& file, double processorRate)
{
    const auto path = file.getFullPathName();
    const auto kind = audioFileKindForName (file.getFileName());

    juce::String problem;
    // The file is opened before its extension is checked, so an unreadable file reports the
    // opening problem whatever its name.
    auto bytes = openRegularFile (file, problem);
    if (bytes == nullptr)
        return failure ({}, problem);

    if (! kind.has_value())
        return failure ({}, "not a readable audio file: " + path + " (its name does not end in a known audio extension)");

    // A span of just the kind named by the extension, so no other format is tried.
    auto decoder = AudioFileDecoder::open (std::move (bytes), std::span (&*kind, 1), problem);
    if (decoder == nullptr)
        return failure ({}, "not a readable audio file: " + path + " (" + problem + ")");

    return readSource (*decoder, processorRate, path);
}

SampleImportResult importSampleData (const juce::MemoryBlock& bytes, double processorRate)
{
    juce::String problem;
    // Bytes in memory carry no name, so every format is offered.
    auto decoder = AudioFileDecoder::open (makeMemoryByteSource (bytes), allAudioFileKinds, problem);
    if (decoder == nullptr)
        return failure ({}, "not a readable audio file (" + problem + ")");

    return readSource (*decoder, processorRate, {});
}

SampleImportResult importEmbeddedSample (const juce::String& sampleData, double processorRate)
{
    SampleImportResult result;
    juce::MemoryOutputStream bytes;
    if (sampleData.isEmpty() || ! juce::Base64::convertFromBase64 (bytes, sampleData))
        return failure (result, "the embedded sample is not valid Base64 text");

    result = importSampleData (bytes.getMemoryBlock(), processorRate);
    // Cut audio no longer matches the text it came from, so the cache stays empty and is built
    // afresh when next needed.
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
    // A sample without source frames, or with a rate outside the import limits, cannot be rebuilt.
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
    // Resampled from the kept source frames rather than the earlier prepared audio, so repeated
    // rate changes do not stack interpolation.
    prepared->audio = resampleAudio (*sample.sourceAudio, sample.sourceRate, targetRate);
    interleaveFrames (*prepared);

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
    // Input frames advanced per output frame: 96000 to 48000 Hz gives 2.
    const auto ratio = sourceRate / targetRate;

    // Formed as frames × target / source so that exact multiples do not round up a frame.
    const auto exactFrames = std::ceil ((double) numFrames * targetRate / sourceRate);
    // Compared in double before the cast, which would not fit in int.
    if (exactFrames > (double) std::numeric_limits<int>::max())
        return {};

    const auto outputFrames = (int) exactFrames;

    juce::AudioBuffer<float> output (source.getNumChannels(), outputFrames);
    for (int ch = 0; ch < source.getNumChannels(); ++ch)
    {
        // A fresh interpolator per channel, so no history from the previous channel carries into
        // this one.
        juce::LagrangeInterpolator interpolator;
        interpolator.reset();
        // Past the end of the input the interpolator is fed zeros, however far the ratio makes it
        // read, so the final frames fade into silence as they would over a padded copy.
        interpolator.process (ratio, source.getReadPointer (ch), output.getWritePointer (ch), outputFrames, numFrames, 0);
    }
    return output;
}
} // namespace kv
