/*
 * Maps file names and leading bytes to the five AudioFileKind values and decides which libsndfile
 * formats count as each kind. startsLike is a cheap test on the first bytes, made before
 * libsndfile sees the data. isReadAs then checks the container and encoding libsndfile reports.
 * audioFileKindName gives the display names used in messages.
 */
#include "plugin/AudioFileKind.h"

#include <algorithm>
#include <cstring>
#include <sndfile.h>

namespace kv
{
namespace
{
// A head too short to hold the tag at that offset never matches; for example, testing "WAVE" at
// offset 8 needs at least 12 bytes.
bool hasTag (std::span<const std::uint8_t> head, size_t offset, const char* tag) noexcept
{
    const auto length = std::strlen (tag);
    return head.size() >= offset + length && std::memcmp (head.data() + offset, tag, length) == 0;
}

bool isMpegFrameHeader (std::span<const std::uint8_t> head) noexcept
{
    constexpr std::uint8_t reservedVersion = 0x01, reservedLayer = 0x00;
    // An MPEG frame sync is eleven set bits. The version bits (4-3 of the second byte) and the
    // layer bits (2-1) must not be their reserved values: 0xFF 0xFB gives version 3 and layer 1
    // and is accepted.
    return head.size() >= 2 && head[0] == 0xff && (head[1] & 0xe0) == 0xe0 && ((head[1] >> 3) & 0x03) != reservedVersion
           && ((head[1] >> 1) & 0x03) != reservedLayer;
}

// The encodings each container is read with: the integer widths and float the instrument has
// always read, nothing that needs a further codec inside the container.
bool isPlainPcm (int encoding, bool unsignedBytes) noexcept
{
    switch (encoding)
    {
        case SF_FORMAT_PCM_16:
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT: return true;
        // isReadAs passes true for WAV and false for AIFF, so 8-bit data is accepted as unsigned
        // in WAV and as signed in AIFF.
        case SF_FORMAT_PCM_U8: return unsignedBytes;
        case SF_FORMAT_PCM_S8: return ! unsignedBytes;
        default: return false;
    }
}
} // namespace

std::optional<AudioFileKind> audioFileKindForName (const juce::String& fileName)
{
    // The File object only extracts the extension; lowering the case makes "Kick.WAV" give ".wav".
    const auto extension = juce::File::createFileWithoutCheckingPath (fileName).getFileExtension().toLowerCase();
    if (extension == ".wav" || extension == ".bwf")
        return AudioFileKind::wav;
    if (extension == ".aiff" || extension == ".aif")
        return AudioFileKind::aiff;
    if (extension == ".flac")
        return AudioFileKind::flac;
    if (extension == ".ogg")
        return AudioFileKind::oggVorbis;
    if (extension == ".mp3")
        return AudioFileKind::mpeg;
    return std::nullopt;
}

juce::String audioFileKindName (AudioFileKind kind)
{
    switch (kind)
    {
        case AudioFileKind::wav: return "WAV file";
        case AudioFileKind::aiff: return "AIFF file";
        case AudioFileKind::flac: return "FLAC file";
        case AudioFileKind::oggVorbis: return "Ogg-Vorbis file";
        case AudioFileKind::mpeg: return "MP3 file";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

bool startsLike (AudioFileKind kind, std::span<const std::uint8_t> head) noexcept
{
    switch (kind)
    {
        case AudioFileKind::wav: return (hasTag (head, 0, "RIFF") || hasTag (head, 0, "RF64")) && hasTag (head, 8, "WAVE");
        case AudioFileKind::aiff: return hasTag (head, 0, "FORM") && (hasTag (head, 8, "AIFF") || hasTag (head, 8, "AIFC"));
        // An ID3 tag makes a source a candidate for both FLAC and MP3, leaving the choice to the
        // format libsndfile reports.
        case AudioFileKind::flac: return hasTag (head, 0, "fLaC") || hasTag (head, 0, "ID3");
        case AudioFileKind::oggVorbis: return hasTag (head, 0, "OggS");
        case AudioFileKind::mpeg: return hasTag (head, 0, "ID3") || isMpegFrameHeader (head);
    }
    return false;
}

bool isReadAs (AudioFileKind kind, int sndfileFormat) noexcept
{
    // libsndfile packs the container and the encoding into one integer; the two masks separate
    // them.
    const auto container = sndfileFormat & SF_FORMAT_TYPEMASK;
    const auto encoding = sndfileFormat & SF_FORMAT_SUBMASK;

    switch (kind)
    {
        case AudioFileKind::wav:
            return (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_RF64)
                   && isPlainPcm (encoding, true);
        case AudioFileKind::aiff: return container == SF_FORMAT_AIFF && isPlainPcm (encoding, false);
        case AudioFileKind::flac:
            // FLAC accepts only 8-, 16- and 24-bit integer encodings; 32-bit and float are
            // refused.
            return container == SF_FORMAT_FLAC
                   && (encoding == SF_FORMAT_PCM_S8 || encoding == SF_FORMAT_PCM_16 || encoding == SF_FORMAT_PCM_24);
        case AudioFileKind::oggVorbis: return container == SF_FORMAT_OGG && encoding == SF_FORMAT_VORBIS;
        case AudioFileKind::mpeg:
            return container == SF_FORMAT_MPEG
                   && (encoding == SF_FORMAT_MPEG_LAYER_I || encoding == SF_FORMAT_MPEG_LAYER_II || encoding == SF_FORMAT_MPEG_LAYER_III);
    }
    return false;
}
} // namespace kv
