#pragma once

#include "common/LoadedSample.h"

#include <juce_core/juce_core.h>

namespace kv
{
// Limits on what an audio source may declare before anything is allocated for it. Channels and
// rate bound the 3-second read; the processor's own rate is bounded by the prepared-rate ceiling.
constexpr double maxSampleSeconds = 3.0;
constexpr int maxSampleChannels = 8;
constexpr double minSourceRate = 1000.0;
constexpr double maxSourceRate = 384000.0;
constexpr double maxPreparedRate = 768000.0;
constexpr float maxSampleMagnitude = 1000.0f; // +60 dB full scale

// What reading a source found, beside the sample prepared from it.
struct SampleImportResult
{
    SamplePtr sample;        // empty when nothing was loaded
    juce::String error;      // why nothing was loaded; empty on success
    juce::String formatName; // the reader's format, once one was found
    int numChannels = 0;
    double sourceRate = 0.0;
    juce::int64 sourceFrames = 0; // length the source declares, before the 3-second cut
};

// The rate a sample is prepared for: the processor's rate, or the fallback rate while the
// processor has none yet.
double preparationRate (double processorRate) noexcept;

// True when a sample prepared earlier plays at the wrong speed at the processor's rate.
bool needsPreparation (const LoadedSample& sample, double processorRate) noexcept;

// Reads an audio file (format chosen by its extension), keeps at most its first 3 seconds,
// detects its pitch and prepares it for the processor's rate. Message thread only.
SampleImportResult importSampleFile (const juce::File& file, double processorRate);

// Reads an audio file held in memory, offering it to every format in turn. Message thread only.
SampleImportResult importSampleData (const juce::MemoryBlock& bytes, double processorRate);

// The sample alone, for callers that need no report.
SamplePtr loadSampleFile (const juce::File& file, double processorRate);
SamplePtr decodeEmbeddedSample (const juce::String& sampleData, double processorRate);

// Reads the Base64 text of an embedded audio file, offering it to every format in turn. The text
// is kept as the sample's embedded cache unless the audio had to be cut. Message thread only.
SampleImportResult importEmbeddedSample (const juce::String& sampleData, double processorRate);

// The same sample prepared afresh for another rate, from the source frames it keeps. Empty when
// it carries no source or the rate is unusable. Message thread only.
SamplePtr prepareForRate (const LoadedSample& sample, double processorRate);

// Converts every channel to another rate with four-point Lagrange interpolation; the output has
// ceil(frames × targetRate / sourceRate) frames and reads zeros past the end of the input.
// Rates within 0.1 Hz of each other copy the audio unchanged; a rate that is not positive gives
// an empty buffer.
juce::AudioBuffer<float> resampleAudio (const juce::AudioBuffer<float>& source, double sourceRate, double targetRate);
} // namespace kv
