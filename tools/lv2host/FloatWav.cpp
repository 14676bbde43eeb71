/*
 * Writes and reads 32-bit float WAV files by hand. The writer emits a fixed 44-byte header
 * followed by the raw sample bytes. The reader walks the RIFF chunks, notes the fmt chunk, and
 * returns the first data chunk that follows a 32-bit float format.
 */
#include "FloatWav.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace lv2host
{
namespace
{
constexpr uint16_t formatFloat = 3, formatExtensible = 0xfffe;

void put32 (std::ofstream& out, uint32_t v)
{
    const char b[4] = { (char) (v & 0xff), (char) ((v >> 8) & 0xff), (char) ((v >> 16) & 0xff), (char) (v >> 24) };
    out.write (b, 4);
}

void put16 (std::ofstream& out, uint16_t v)
{
    const char b[2] = { (char) (v & 0xff), (char) (v >> 8) };
    out.write (b, 2);
}

// Assembles n bytes from `at` as a little-endian number, shifting in the highest byte first; for
// example, bytes 10 00 give 16.
uint32_t get (const std::vector<uint8_t>& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[at + (size_t) i];
    return v;
}
} // namespace

bool writeFloatWav (const std::string& path, const FloatAudio& audio)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    if (! out)
        return false;

    const auto dataBytes = (uint32_t) (audio.samples.size() * sizeof (float));
    const auto blockAlign = (uint16_t) (audio.channels * (int) sizeof (float));
    out.write ("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk and
    // 8 for the data header, hence 36 plus the samples.
    put32 (out, 36 + dataBytes);
    out.write ("WAVEfmt ", 8);
    put32 (out, 16);
    put16 (out, formatFloat);
    put16 (out, (uint16_t) audio.channels);
    put32 (out, (uint32_t) audio.sampleRate);
    // Byte rate: stereo at 48000 Hz has a blockAlign of 8, giving 384000 bytes per second.
    put32 (out, (uint32_t) audio.sampleRate * blockAlign);
    put16 (out, blockAlign);
    put16 (out, 32);
    out.write ("data", 4);
    put32 (out, dataBytes);
    out.write (reinterpret_cast<const char*> (audio.samples.data()), (std::streamsize) dataBytes); // x86-64: little-endian already
    return (bool) out;
}

std::optional<FloatAudio> readFloatWav (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    if (! in)
        return std::nullopt;
    const std::vector<uint8_t> b ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp (b.data(), "RIFF", 4) != 0 || std::memcmp (b.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;

    FloatAudio audio;
    bool isFloat = false;
    for (size_t at = 12; at + 8 <= b.size();)
    {
        const auto size = get (b, at + 4, 4);
        const size_t body = at + 8;
        if (body + size > b.size())
            return std::nullopt;
        if (std::memcmp (b.data() + at, "fmt ", 4) == 0 && size >= 16)
        {
            const auto format = get (b, body, 2);
            audio.channels = (int) get (b, body + 2, 2);
            audio.sampleRate = get (b, body + 4, 4);
            // An extensible file is taken as float on its 32-bit depth alone; its sub-format is
            // not read.
            isFloat = (format == formatFloat || format == formatExtensible) && get (b, body + 14, 2) == 32;
        }
        else if (std::memcmp (b.data() + at, "data", 4) == 0 && isFloat && audio.channels > 0)
        {
            // Trailing bytes short of a whole float are dropped.
            audio.samples.resize (size / sizeof (float));
            std::memcpy (audio.samples.data(), b.data() + body, audio.samples.size() * sizeof (float));
            return audio;
        }
        // Chunks are padded to an even length, so an odd size skips one extra byte.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}
} // namespace lv2host
