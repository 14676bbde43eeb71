/*
 * Tests sample import from a file path and from bytes in memory. Uncompressed and lossless formats
 * must match the framework's own readers bit for bit, Ogg Vorbis must stay within a small
 * tolerance, and an MP3 fixture must keep its length, pitch and level. Foreign encodings, a FIFO
 * and an impossible channel count must be refused with an error message and no sample.
 * decodeWithFramework gives the reference frames, and wavWithFormatTag patches a WAV header to
 * make the foreign cases.
 */
#include "plugin/AudioFileDecoder.h"
#include "plugin/SampleImport.h"

#include "support/AudioFixtures.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace
{
using kv::test::encodeAudio;
using kv::test::makeNoiseBuffer;

// Frames as the framework's own reader for the format decodes them.
juce::AudioBuffer<float> decodeWithFramework (juce::AudioFormat& format, const juce::MemoryBlock& bytes)
{
    // On success the reader owns the stream, and with true the stream is also deleted if opening
    // fails. The stream reads `bytes` in place, so the block must outlive the reader.
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    // An empty buffer signals that the format refused the bytes.
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Reads every frame from the first onward.
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

// One instantiation: the extension used when the bytes are written to disk, a factory for the
// format, the bit depth and the channel count.
struct PcmCase
{
    const char* extension;
    // A factory keeps the case copyable, as test parameters must be, where a unique_ptr member
    // would not.
    std::function<std::unique_ptr<juce::AudioFormat>()> makeFormat;
    int bitsPerSample;
    int numChannels;
};

template <typename Format>
std::function<std::unique_ptr<juce::AudioFormat>()> maker()
{
    return [] { return std::make_unique<Format>(); };
}

// Gives each test its own scratch folder for the written file.
class PcmDecoding : public ::testing::TestWithParam<PcmCase>
{
protected:
    kv::test::ScratchFolder scratch;
};

// Uncompressed and lossless files must load with the very values the instrument always read
// from them, so a sample saved in a project before sounds the same after.
TEST_P (PcmDecoding, GivesTheFrameworkReadersValuesBitForBit)
{
    const auto& c = GetParam();
    const auto format = c.makeFormat();
    constexpr double rate = 48000.0;
    const auto bytes = encodeAudio (*format, makeNoiseBuffer (c.numChannels, 6000, c.bitsPerSample), rate, c.bitsPerSample);
    ASSERT_GT (bytes.getSize(), 0u);

    const auto expected = decodeWithFramework (*format, bytes);
    // Confirms the reference decoded the whole 6000 frames.
    ASSERT_EQ (expected.getNumSamples(), 6000);

    const auto fromFile = kv::importSampleFile (scratch.write (juce::String ("pcm") + c.extension, bytes), rate);
    // This import gets no file name, so it must find the format from the bytes alone.
    const auto fromMemory = kv::importSampleData (bytes, rate);

    for (const auto* result : { &fromFile, &fromMemory })
    {
        ASSERT_NE (result->sample, nullptr) << result->error;
        EXPECT_EQ (result->formatName, format->getFormatName());
        const auto& audio = *result->sample->sourceAudio;
        ASSERT_EQ (audio.getNumChannels(), expected.getNumChannels());
        ASSERT_EQ (audio.getNumSamples(), expected.getNumSamples());
        // memcmp demands identical bits, which is stricter than float equality: 0.0 and -0.0
        // differ here.
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            ASSERT_EQ (
                std::memcmp (audio.getReadPointer (ch), expected.getReadPointer (ch), sizeof (float) * (size_t) audio.getNumSamples()), 0)
                << "channel " << ch;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Formats, PcmDecoding, ::testing::Values (
    PcmCase { ".wav", maker<juce::WavAudioFormat>(), 8, 1 },
    PcmCase { ".wav", maker<juce::WavAudioFormat>(), 16, 2 },
    PcmCase { ".wav", maker<juce::WavAudioFormat>(), 24, 6 },   // written as WAVE_FORMAT_EXTENSIBLE
    PcmCase { ".wav", maker<juce::WavAudioFormat>(), 32, 2 },   // float
    PcmCase { ".aiff", maker<juce::AiffAudioFormat>(), 8, 1 },
    PcmCase { ".aiff", maker<juce::AiffAudioFormat>(), 16, 2 },
    PcmCase { ".aif", maker<juce::AiffAudioFormat>(), 24, 2 },
    PcmCase { ".flac", maker<juce::FlacAudioFormat>(), 16, 2 },
    PcmCase { ".flac", maker<juce::FlacAudioFormat>(), 24, 1 }));
// clang-format on

TEST (AudioDecoding, OggVorbisStaysWithinTheCodecsTolerance)
{
    juce::OggVorbisAudioFormat ogg;
    const auto tone = kv::test::makeTone (220.0, 44100.0, 22050, 2, 0.5f);
    const auto bytes = encodeAudio (ogg, tone, 44100.0, 16, 5);
    const auto expected = decodeWithFramework (ogg, bytes);

    const auto result = kv::importSampleData (bytes, 44100.0);
    ASSERT_NE (result.sample, nullptr) << result.error;
    const auto& audio = *result.sample->sourceAudio;
    ASSERT_EQ (audio.getNumSamples(), expected.getNumSamples());
    // Lossy decoding is checked against the framework's decode within 1e-4 per sample rather than
    // bit for bit.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_NEAR (audio.getSample (ch, i), expected.getSample (ch, i), 1.0e-4f) << ch << ":" << i;
}

// 2000 frames of a 200 Hz sine at half scale, 8 kHz mono, encoded by LAME (which records its
// delay and padding, so the decoder gives back exactly the frames that were encoded).
TEST (AudioDecoding, MpegAudioKeepsItsLengthPitchAndLevel)
{
    const auto file = juce::File (KESTRAVO_TEST_DATA_DIR).getChildFile ("tone-200hz-8khz.mp3");
    const auto result = kv::importSampleFile (file, 8000.0);

    ASSERT_NE (result.sample, nullptr) << result.error;
    EXPECT_EQ (result.formatName, "MP3 file");
    const auto& audio = *result.sample->sourceAudio;
    EXPECT_EQ (audio.getNumChannels(), 1);
    EXPECT_EQ (audio.getNumSamples(), 2000);
    EXPECT_NEAR (result.sample->detectedPitch, 200.0f, 0.5f);
    // A sine of amplitude 0.5 has an RMS of 0.5 / √2 ≈ 0.354. Frames 200 to 1799 leave out the
    // edges.
    EXPECT_NEAR (audio.getRMSLevel (0, 200, 1600), 0.5f / std::sqrt (2.0f), 0.02f);
}

// Bytes libsndfile could read, in containers or encodings the instrument does not take: they are
// refused with a reason, mostly before libsndfile's parser for them ever runs.
struct ForeignCase
{
    const char* what;
    std::function<juce::MemoryBlock()> make;
};

juce::MemoryBlock withBytes (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}

juce::MemoryBlock wavWithFormatTag (juce::uint16 tag, juce::uint16 bits)
{
    auto bytes = kv::test::encodeWav (kv::test::makeTone (100.0, 8000.0, 800), 8000.0, 16);
    const auto* data = static_cast<const char*> (bytes.getData());
    // Offset of the fmt chunk's id. The format tag sits 8 bytes after it, the channel count 10 and
    // the bits per sample 22, as the WAV layout places them.
    const auto fmt = (size_t) (std::search (data, data + bytes.getSize(), "fmt ", "fmt " + 4) - data);
    bytes.copyFrom (&tag, (int) fmt + 8, 2); // little-endian host
    // Block align and byte rate stay those of the 16-bit PCM original.
    bytes.copyFrom (&bits, (int) fmt + 22, 2);
    return bytes;
}

class ForeignAudio : public ::testing::TestWithParam<ForeignCase>
{};

TEST_P (ForeignAudio, IsRefusedWithAReason)
{
    // Goes through memory import only, so no extension can steer the format choice.
    const auto result = kv::importSampleData (GetParam().make(), 48000.0);
    EXPECT_EQ (result.sample, nullptr) << GetParam().what;
    EXPECT_TRUE (result.error.isNotEmpty()) << GetParam().what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Kinds, ForeignAudio, ::testing::Values (
    ForeignCase { "Sun .snd header", [] { return withBytes (".snd\0\0\0\x18\0\0\0\x10\0\0\0\x03\0\0\x1f\x40\0\0\0\x01zzzzzzzzzzzzzzzz"); } },
    ForeignCase { "CAF header", [] { return withBytes ("caff\0\x01\0\0desc\0\0\0\0\0\0\0\x20zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"); } },
    ForeignCase { "WAV in A-law", [] { return wavWithFormatTag (6, 8); } },
    ForeignCase { "WAV in IMA ADPCM", [] { return wavWithFormatTag (0x11, 4); } },
    ForeignCase { "WAV of 64-bit floats", [] { return wavWithFormatTag (3, 64); } },
    ForeignCase { "nothing at all", [] { return juce::MemoryBlock(); } }));
// clang-format on

TEST (AudioDecoding, AFifoNamedLikeAudioIsRefusedWithoutWaiting)
{
    kv::test::ScratchFolder scratch;
    const auto fifo = scratch.file ("pipe.wav");
    // A named pipe with the .wav extension, made in the scratch folder.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Opening a FIFO for reading would wait for a writer for ever.
    const auto result = kv::importSampleFile (fifo, 48000.0);
    EXPECT_EQ (result.sample, nullptr);
    EXPECT_TRUE (result.error.contains ("not a regular file")) << result.error;
}

TEST (AudioDecoding, ChannelCountsBeyondWhatAFileCanHoldAreReportedAsTheyAre)
{
    auto bytes = kv::test::encodeWav (kv::test::makeTone (100.0, 48000.0, 480), 48000.0, 16);
    const juce::uint16 channels = 0xffff;
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto fmt = (size_t) (std::search (data, data + bytes.getSize(), "fmt ", "fmt " + 4) - data);
    // 0xffff channels, more than the file's data can hold.
    bytes.copyFrom (&channels, (int) fmt + 10, 2);

    const auto result = kv::importSampleData (bytes, 48000.0);
    EXPECT_EQ (result.sample, nullptr);
    EXPECT_TRUE (result.error.containsIgnoreCase ("channel")) << result.error;
    // The count must appear as the file gives it, not as 4294967295, which is what 0xffff taken as
    // a signed 16-bit −1 and printed as an unsigned 32-bit value would show.
    EXPECT_FALSE (result.error.contains ("4294967295")) << result.error;
}
} // namespace
