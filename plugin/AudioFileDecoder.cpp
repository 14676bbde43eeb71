/*
 * Opens an audio byte source with libsndfile after three checks. The first bytes must start like
 * one of the requested kinds, checkPcmHeader must find no problem for any such candidate, and
 * libsndfile must report a format one of the candidates is read as. VirtualFile holds the source
 * and the read position that libsndfile's callbacks move. The decoder owns that VirtualFile and
 * the sndfile handle, and closes the handle in its destructor. read pulls interleaved frames in
 * blocks of up to 4096 through the VirtualFile buffer and copies them out channel by channel.
 */
#include "plugin/AudioFileDecoder.h"

#include "plugin/PcmHeaderCheck.h"

#include <algorithm>
#include <sndfile.h>
#include <vector>

namespace kv
{
// libsndfile reads through these callbacks, never by a path of its own, so what it reads is
// exactly the source that was checked.
struct AudioFileDecoder::VirtualFile
{
    explicit VirtualFile (std::unique_ptr<AudioByteSource> s) : source (std::move (s)) {}

    std::unique_ptr<AudioByteSource> source;
    // The source has no cursor of its own; seek and read keep this one.
    sf_count_t position = 0;
    std::vector<float> interleaved; // one block of decoded frames on their way into channels

    static VirtualFile& of (void* user) { return *static_cast<VirtualFile*> (user); }

    static sf_count_t length (void* user) { return of (user).source->size(); }

    static sf_count_t seek (sf_count_t offset, int whence, void* user)
    {
        auto& file = of (user);
        // Any other whence is taken as SEEK_SET with base 0. Example: size 1000, seek(-8,
        // SEEK_END) gives 992. A target past the end is allowed; reads there return 0.
        const auto base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? file.source->size() : 0;
        const auto target = base + offset;
        if (target < 0)
            return -1;
        file.position = target;
        return target;
    }

    static sf_count_t read (void* destination, sf_count_t count, void* user)
    {
        auto& file = of (user);
        // A read past the end returns 0 and leaves the position where it was.
        const auto got = file.source->readAt (file.position, destination, count);
        file.position += got;
        return got;
    }

    // The handle is opened for reading only, so writes report nothing written.
    static sf_count_t write (const void*, sf_count_t, void*) { return 0; }

    static sf_count_t tell (void* user) { return of (user).position; }
};

namespace
{
constexpr int framesPerBlock = 4096;
} // namespace

std::unique_ptr<AudioFileDecoder> AudioFileDecoder::open (std::unique_ptr<AudioByteSource> source, std::span<const AudioFileKind> kinds,
                                                          juce::String& error)
{
    // A source shorter than the head buffer leaves headBytes smaller. The tag tests check the
    // span's length, so a short head simply fails to match.
    std::uint8_t head[audioFileHeadBytes] {};
    const auto headBytes = (size_t) source->readAt (0, head, (std::int64_t) sizeof (head));
    const std::span<const std::uint8_t> start (head, headBytes);

    std::vector<AudioFileKind> candidates;
    for (const auto kind : kinds)
        if (startsLike (kind, start))
            candidates.push_back (kind);

    if (candidates.empty())
    {
        error = "the data is not in a format the instrument reads";
        return {};
    }

    // A source that starts like several kinds, such as an ID3-tagged one, has to pass the check
    // for each of them.
    for (const auto kind : candidates)
        if (const auto problem = checkPcmHeader (*source, kind); problem.isNotEmpty())
        {
            error = problem;
            return {};
        }

    auto file = std::make_unique<VirtualFile> (std::move (source));
    SF_VIRTUAL_IO io { VirtualFile::length, VirtualFile::seek, VirtualFile::read, VirtualFile::write, VirtualFile::tell };
    SF_INFO info {};
    // The VirtualFile is libsndfile's user pointer. It stays alive by moving into the decoder, and
    // on any failure below the unique_ptr frees it.
    auto* handle = sf_open_virtual (&io, SFM_READ, &info, file.get());
    if (handle == nullptr)
    {
        // With a null handle, sf_strerror gives the error of the failed open; the trailing period
        // is trimmed.
        error = juce::String (sf_strerror (nullptr)).trimCharactersAtEnd (".");
        return {};
    }

    // Candidates keep the order of `kinds`, so the first one whose reading matches libsndfile's
    // format wins.
    const auto kind = std::find_if (candidates.begin(), candidates.end(), [&info] (auto k) { return isReadAs (k, info.format); });
    if (kind == candidates.end())
    {
        // No decoder will own this handle, so it is closed here.
        sf_close (handle);
        error = "the file's encoding is not one the instrument reads";
        return {};
    }

    return std::unique_ptr<AudioFileDecoder> (
        new AudioFileDecoder (std::move (file), handle, *kind, info.channels, (double) info.samplerate, (juce::int64) info.frames));
}

AudioFileDecoder::AudioFileDecoder (std::unique_ptr<VirtualFile> f, sf_private_tag* h, AudioFileKind k, int numChannels, double sampleRate,
                                    juce::int64 numFrames)
    : file (std::move (f)), handle (h), fileKind (k), channels (numChannels), rate (sampleRate), frames (numFrames)
{
}

AudioFileDecoder::~AudioFileDecoder()
{
    sf_close (handle);
}

int AudioFileDecoder::read (juce::AudioBuffer<float>& destination, int numFrames)
{
    // Precondition: as many channels as the file and room for numFrames.
    jassert (destination.getNumChannels() >= channels && destination.getNumSamples() >= numFrames);
    // After the first call with the same channel count, the vector keeps its size and is not
    // reallocated.
    file->interleaved.resize ((size_t) framesPerBlock * (size_t) channels);

    int done = 0;
    while (done < numFrames)
    {
        const auto wanted = std::min (framesPerBlock, numFrames - done);
        // Counts are in frames; each frame holds one sample per channel.
        const auto got = (int) sf_readf_float (handle, file->interleaved.data(), wanted);
        if (got <= 0)
            break;

        for (int ch = 0; ch < channels; ++ch)
        {
            auto* out = destination.getWritePointer (ch, done);
            for (int i = 0; i < got; ++i)
                out[i] = file->interleaved[(size_t) (i * channels + ch)];
        }
        done += got;
        // A short block means the stream has ended or failed, and a compressed stream may end
        // before lengthInFrames; asking again would gain nothing.
        if (got < wanted)
            break;
    }
    return done;
}
} // namespace kv
