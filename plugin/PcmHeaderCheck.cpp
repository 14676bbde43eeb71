#include "plugin/PcmHeaderCheck.h"

#include <cstring>

namespace kv
{
namespace
{
constexpr std::int64_t containerHeaderBytes = 12; // "RIFF"/"FORM", length, "WAVE"/"AIFF"
constexpr std::int64_t chunkHeaderBytes = 8;      // id, length
constexpr int maxChunksScanned = 1024;            // real files have a handful; the decoder judges the rest

constexpr std::int64_t wavBitsOffset = 14;     // in "fmt ": tag, channels, rate, byte rate, block align, bits
constexpr std::int64_t aiffChannelsOffset = 0; // in "COMM": channels, frames, bits, rate
constexpr std::int64_t aiffFramesOffset = 2;
constexpr std::int64_t aiffBitsOffset = 6;

std::uint32_t readNumber (AudioByteSource& source, std::int64_t position, int numBytes, bool bigEndian)
{
    std::uint8_t bytes[4] {};
    if (source.readAt (position, bytes, numBytes) != numBytes)
        return 0;

    std::uint32_t value = 0;
    for (int i = 0; i < numBytes; ++i)
        value |= (std::uint32_t) bytes[bigEndian ? i : numBytes - 1 - i] << (8 * (numBytes - 1 - i));
    return value;
}

bool isReadableWidth (std::uint32_t bits) noexcept
{
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}
} // namespace

juce::String checkPcmHeader (AudioByteSource& source, AudioFileKind kind)
{
    const bool aiff = kind == AudioFileKind::aiff;
    if (kind != AudioFileKind::wav && ! aiff)
        return {};

    // RF64 keeps its real lengths in a chunk of its own; libsndfile reads those.
    char container[4] {};
    if (source.readAt (0, container, 4) != 4 || std::memcmp (container, "RF64", 4) == 0)
        return {};

    const auto fileBytes = source.size();
    std::int64_t position = containerHeaderBytes;
    for (int i = 0; i < maxChunksScanned && position + chunkHeaderBytes <= fileBytes; ++i)
    {
        char id[4] {};
        source.readAt (position, id, 4);
        const auto length = (std::int64_t) readNumber (source, position + 4, 4, aiff);
        const auto body = position + chunkHeaderBytes;

        if (std::memcmp (id, aiff ? "COMM" : "fmt ", 4) == 0)
        {
            const auto bits = readNumber (source, body + (aiff ? aiffBitsOffset : wavBitsOffset), 2, aiff);
            if (! isReadableWidth (bits))
                return "unsupported sample width of " + juce::String (bits) + " bits";

            if (aiff)
            {
                const auto channels = (std::int64_t) readNumber (source, body + aiffChannelsOffset, 2, true);
                const auto frames = (std::int64_t) readNumber (source, body + aiffFramesOffset, 4, true);
                if (frames * channels * (std::int64_t) (bits / 8) > fileBytes)
                    return "the header declares more audio than the file holds";
            }
        }
        else if (std::memcmp (id, aiff ? "SSND" : "data", 4) == 0)
        {
            return body + length > fileBytes ? juce::String ("the header declares more audio than the file holds") : juce::String();
        }

        position = body + length + (length & 1); // chunks are padded to an even length
    }
    return {};
}
} // namespace kv
