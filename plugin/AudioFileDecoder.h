#pragma once

#include "plugin/AudioByteSource.h"
#include "plugin/AudioFileKind.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <span>

struct sf_private_tag;

namespace kv
{
// Decodes audio from outside (dropped files, sample paths, embedded samples) with libsndfile,
// reading through the byte source given (virtual I/O), and only the kinds it is asked for.
// Message thread only.
class AudioFileDecoder
{
public:
    // Opens the source as the first of `kinds` it starts like and libsndfile reads as that kind.
    // Empty, with the reason in `error`, when there is none.
    static std::unique_ptr<AudioFileDecoder> open (std::unique_ptr<AudioByteSource> source, std::span<const AudioFileKind> kinds,
                                                   juce::String& error);

    ~AudioFileDecoder();
    AudioFileDecoder (const AudioFileDecoder&) = delete;
    AudioFileDecoder& operator= (const AudioFileDecoder&) = delete;

    AudioFileKind kind() const noexcept { return fileKind; }
    int numChannels() const noexcept { return channels; }
    double sampleRate() const noexcept { return rate; }

    // The length the file declares; compressed streams may hold fewer frames than that.
    juce::int64 lengthInFrames() const noexcept { return frames; }

    // Decodes the next frames into the start of `destination` (one channel per channel of the
    // file, at least `numFrames` long); returns how many frames were decoded.
    int read (juce::AudioBuffer<float>& destination, int numFrames);

private:
    struct VirtualFile;

    AudioFileDecoder (std::unique_ptr<VirtualFile>, sf_private_tag*, AudioFileKind, int numChannels, double sampleRate,
                      juce::int64 numFrames);

    std::unique_ptr<VirtualFile> file;
    sf_private_tag* handle;
    AudioFileKind fileKind;
    int channels;
    double rate;
    juce::int64 frames;
};
} // namespace kv
