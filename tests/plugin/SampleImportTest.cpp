/*
 * Specifies sample import from files, raw bytes and base64 text, and preparation of a loaded
 * sample for a host rate. Each test writes fixtures into the fixture's scratch folder and checks
 * the returned sample or result fields. These include channels, frame counts, prepared and source
 * rates, detected pitch, path, embedded text and error. Three parameterised suites cover rate
 * conversion, round trips through the framework's writers and deliberately damaged headers. The
 * byte-patching helpers locate a chunk id and overwrite fields in place, little-endian for WAV and
 * big-endian for AIFF.
 */
#include "plugin/PitchDetector.h"
#include "plugin/SampleImport.h"

#include "support/AudioFixtures.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

namespace
{
using kv::test::encodeAudio;
using kv::test::encodeWav;
using kv::test::makeTone;
using kv::test::writeWav;

// Gives every test and parameterised case its own scratch folder for the files it writes.
class SampleImport : public ::testing::Test
{
protected:
    kv::test::ScratchFolder scratch;
};

TEST_F (SampleImport, KeepsEveryChannelAndDetectsThePitch)
{
    // 24000 frames at 48 kHz is 0.5 s, or 50 periods of the 100 Hz tone, enough for pitch
    // detection.
    const auto file = writeWav (scratch, "tone.wav", makeTone (100.0, 48000.0, 24000, 2), 48000.0, 24);
    const auto result = kv::importSampleFile (file, 48000.0);

    ASSERT_NE (result.sample, nullptr) << result.error;
    const auto& sample = *result.sample;
    EXPECT_EQ (sample.audio.getNumChannels(), 2);
    EXPECT_EQ (sample.audio.getNumSamples(), 24000);
    EXPECT_EQ (sample.preparedRate, 48000.0);
    EXPECT_NEAR (sample.detectedPitch, 100.0f, 0.1f);
    EXPECT_EQ (sample.sourcePath, file.getFullPathName());
    EXPECT_FALSE (sample.truncated);
    EXPECT_TRUE (sample.embeddedText.isEmpty());
    EXPECT_EQ (result.formatName, "WAV file");
    // sourceFrames reports the length read from the file, here equal to the kept length.
    EXPECT_EQ (result.sourceFrames, 24000);
    EXPECT_TRUE (result.error.isEmpty());
}

// 480000 frames at 48 kHz is ten seconds; the cut keeps 3 × 48000 = 144000 frames.
TEST_F (SampleImport, LongSourceIsCutToItsFirstThreeSeconds)
{
    // Ten seconds whose value counts the seconds, so the cut point shows in the data.
    juce::AudioBuffer<float> audio (1, 480000);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        audio.setSample (0, i, (float) (i / 48000) * 0.05f);

    const auto sample = kv::loadSampleFile (writeWav (scratch, "long.wav", audio, 48000.0, 32), 48000.0);

    ASSERT_NE (sample, nullptr);
    EXPECT_TRUE (sample->truncated);
    EXPECT_EQ (sample->audio.getNumSamples(), 144000);
    // i / 48000 is integer division, so frame 143999 holds 2 × 0.05 = 0.1, while frame 144000
    // would already hold 0.15. Equality here proves the cut falls exactly on the 3-second
    // boundary.
    EXPECT_EQ (sample->audio.getSample (0, 143999), audio.getSample (0, 143999));
    // The kept source frames are cut as well, so a later preparation cannot bring back the dropped
    // seconds.
    EXPECT_EQ (sample->sourceAudio->getNumSamples(), 144000);
}

TEST_F (SampleImport, SourceAtTheHostRateIsNotResampled)
{
    // A 32-bit float WAV round-trips bit for bit, so any resampling would change values. The odd
    // count of 12345 would also expose any rounding of the length.
    const auto tone = makeTone (150.0, 48000.0, 12345, 1);
    const auto sample = kv::loadSampleFile (writeWav (scratch, "exact.wav", tone, 48000.0, 32), 48000.0);

    ASSERT_NE (sample, nullptr);
    ASSERT_EQ (sample->audio.getNumSamples(), tone.getNumSamples());
    for (int i = 0; i < tone.getNumSamples(); ++i)
        ASSERT_EQ (sample->audio.getSample (0, i), tone.getSample (0, i)) << i;
}

// One rate conversion: the source rate and frame count written to the file, the host rate passed
// to the loader, and the frame count expected back.
struct RateCase
{
    double sourceRate;
    int sourceFrames;
    double hostRate;
    int expectedFrames;
};

class SampleImportRate : public SampleImport, public ::testing::WithParamInterface<RateCase>
{};

TEST_P (SampleImportRate, ResamplesToTheHostRateKeepingPitchAndDuration)
{
    const auto [sourceRate, sourceFrames, hostRate, expectedFrames] = GetParam();
    const auto file = writeWav (scratch, "rate.wav", makeTone (100.0, sourceRate, sourceFrames), sourceRate, 24);
    const auto sample = kv::loadSampleFile (file, hostRate);

    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->audio.getNumSamples(), expectedFrames);
    // A host rate of zero falls back to 44.1 kHz, which is why the fourth case expects 44100
    // frames.
    EXPECT_EQ (sample->preparedRate, hostRate > 0.0 ? hostRate : 44100.0);
    EXPECT_EQ (sample->sourceRate, sourceRate);

    // Played as frames at the prepared rate, the tone keeps its pitch.
    EXPECT_NEAR (kv::detectPitch (sample->audio, sample->preparedRate), 100.0f, 0.2f);
}

// Expected frames are source frames × host rate / source rate. For example, 96000 × 44100 / 96000
// = 44100, and a fractional result is rounded up rather than down.
INSTANTIATE_TEST_SUITE_P (HostRates, SampleImportRate,
                          ::testing::Values (RateCase { 44100.0, 44100, 48000.0, 48000 }, // exactly one second stays one second
                                             RateCase { 44100.0, 44101, 48000.0, 48002 }, // 48001.09 frames, rounded up
                                             RateCase { 96000.0, 96000, 44100.0, 44100 },
                                             RateCase { 48000.0, 48000, 0.0, 44100 })); // no host rate yet: prepared at 44.1 kHz

struct FormatCase
{
    const char* extension;
    std::function<std::unique_ptr<juce::AudioFormat>()> makeFormat;
    int bitsPerSample;
    // 1/16384 is two 16-bit steps of 1/32768. Zero demands exact equality for 32-bit float. 1/64
    // leaves room for the coarse 8-bit steps.
    float tolerance; // per sample; negative: lossy, compare pitch and length only
};

class SampleImportFormat : public SampleImport, public ::testing::WithParamInterface<FormatCase>
{};

TEST_P (SampleImportFormat, RoundTripsThroughTheFrameworksWriter)
{
    const auto& c = GetParam();
    // The fifth argument of makeTone is the amplitude, 0.4 here. 22050 frames at 44.1 kHz with a
    // 44.1 kHz host rate means the length must come back unchanged.
    const auto tone = makeTone (130.0, 44100.0, 22050, 2, 0.4f);
    const auto format = c.makeFormat();
    const auto bytes = encodeAudio (*format, tone, 44100.0, c.bitsPerSample);
    ASSERT_GT (bytes.getSize(), 0u);

    const auto result = kv::importSampleFile (scratch.write (juce::String ("tone") + c.extension, bytes), 44100.0);
    ASSERT_NE (result.sample, nullptr) << result.error;
    const auto& audio = result.sample->audio;

    // Matching the writer's format name shows that the reader was chosen to match the extension,
    // including the short ".aif".
    EXPECT_EQ (result.formatName, format->getFormatName());
    EXPECT_EQ (audio.getNumChannels(), 2);
    EXPECT_EQ (audio.getNumSamples(), tone.getNumSamples());
    EXPECT_NEAR (result.sample->detectedPitch, 130.0f, 0.2f);

    // The Ogg case ends here; lossy coding keeps pitch and length but not sample values.
    if (c.tolerance < 0.0f)
        return;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < tone.getNumSamples(); ++i)
            ASSERT_NEAR (audio.getSample (ch, i), tone.getSample (ch, i), c.tolerance) << ch << ":" << i;
}

// Gives each case a factory rather than a format object, so a format is built fresh inside each
// test run.
template <typename Format>
std::function<std::unique_ptr<juce::AudioFormat>()> maker()
{
    return [] { return std::make_unique<Format>(); };
}

INSTANTIATE_TEST_SUITE_P (Formats, SampleImportFormat,
                          ::testing::Values (FormatCase { ".wav", maker<juce::WavAudioFormat>(), 8, 1.0f / 64.0f },
                                             FormatCase { ".wav", maker<juce::WavAudioFormat>(), 16, 1.0f / 16384.0f },
                                             FormatCase { ".wav", maker<juce::WavAudioFormat>(), 24, 1.0e-6f },
                                             FormatCase { ".wav", maker<juce::WavAudioFormat>(), 32, 0.0f },
                                             FormatCase { ".aiff", maker<juce::AiffAudioFormat>(), 16, 1.0f / 16384.0f },
                                             FormatCase { ".aif", maker<juce::AiffAudioFormat>(), 24, 1.0e-6f },
                                             FormatCase { ".flac", maker<juce::FlacAudioFormat>(), 16, 1.0f / 16384.0f },
                                             FormatCase { ".flac", maker<juce::FlacAudioFormat>(), 24, 1.0e-6f },
                                             FormatCase { ".ogg", maker<juce::OggVorbisAudioFormat>(), 16, -1.0f }));

TEST_F (SampleImport, ReadsMpegAudio)
{
    const auto result = kv::importSampleFile (scratch.write ("silence.mp3", kv::test::makeSilentMp3 (20)), 44100.0);

    ASSERT_NE (result.sample, nullptr) << result.error;
    EXPECT_EQ (result.formatName, juce::MP3AudioFormat().getFormatName());
    EXPECT_EQ (result.sample->audio.getNumChannels(), 2);
    // 20 × 1152 = 23040 frames are expected back.
    EXPECT_EQ (result.sample->audio.getNumSamples(), 20 * 1152);
    EXPECT_EQ (result.sample->audio.getMagnitude (0, result.sample->audio.getNumSamples()), 0.0f);
    // Silence yields a detected pitch of exactly 0.
    EXPECT_EQ (result.sample->detectedPitch, 0.0f);
}

TEST_F (SampleImport, EmbeddedTextDecodesAndIsKeptAsTheCache)
{
    // 9600 frames at 48 kHz is 0.2 s.
    const auto tone = makeTone (100.0, 48000.0, 9600);
    const auto bytes = encodeWav (tone, 48000.0);
    const auto text = juce::Base64::toBase64 (bytes.getData(), bytes.getSize());

    const auto sample = kv::decodeEmbeddedSample (text, 48000.0);

    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->audio.getNumSamples(), 9600);
    EXPECT_NEAR (sample->detectedPitch, 100.0f, 0.1f);
    EXPECT_TRUE (sample->sourcePath.isEmpty());
    // The decoded sample keeps the very text it came from, so a later save can reuse it without
    // encoding again.
    EXPECT_EQ (sample->embeddedText, text);
}

TEST_F (SampleImport, EmbeddedTextOfACutSourceIsNotKept)
{
    // Saving again must describe the 3 seconds that were kept, not the longer original.
    const auto bytes = encodeWav (makeTone (100.0, 48000.0, 4 * 48000), 48000.0);
    const auto sample = kv::decodeEmbeddedSample (juce::Base64::toBase64 (bytes.getData(), bytes.getSize()), 48000.0);

    ASSERT_NE (sample, nullptr);
    EXPECT_TRUE (sample->truncated);
    EXPECT_TRUE (sample->embeddedText.isEmpty());
}

TEST_F (SampleImport, EmbeddedDataIsOfferedToEveryFormat)
{
    juce::FlacAudioFormat flac;
    // FLAC inside the base64 text must import too, so embedded bytes are not assumed to be WAV.
    const auto bytes = encodeAudio (flac, makeTone (100.0, 48000.0, 9600), 48000.0, 16);
    const auto result = kv::importEmbeddedSample (juce::Base64::toBase64 (bytes.getData(), bytes.getSize()), 48000.0);

    ASSERT_NE (result.sample, nullptr) << result.error;
    EXPECT_EQ (result.formatName, flac.getFormatName());
}

TEST_F (SampleImport, UnreadableEmbeddedTextYieldsNothing)
{
    juce::MemoryBlock noise (4096);
    juce::Random (3).fillBitsRandomly (noise.getData(), noise.getSize());
    const auto wav = encodeWav (makeTone (100.0, 48000.0, 4800), 48000.0);
    const auto wavText = juce::Base64::toBase64 (wav.getData(), wav.getSize());

    // Each text must yield a null sample and a non-empty error.
    const juce::String cases[] = {
        "",
        "not base64 at all!",
        wavText.dropLastCharacters (1),                            // length no longer a multiple of four
        wavText.substring (0, 40),                                 // the header alone
        juce::Base64::toBase64 (noise.getData(), noise.getSize()), // valid text, no audio in it
    };

    for (const auto& text : cases)
    {
        const auto result = kv::importEmbeddedSample (text, 48000.0);
        EXPECT_EQ (result.sample, nullptr) << text.substring (0, 40);
        EXPECT_TRUE (result.error.isNotEmpty());
    }
}

TEST_F (SampleImport, PreparesAgainForANewHostRateFromTheSourceFrames)
{
    // 30000 frames at 44.1 kHz; loading with rate 0 prepares at the 44.1 kHz fallback.
    const auto file = writeWav (scratch, "early.wav", makeTone (100.0, 44100.0, 30000, 2), 44100.0, 24);
    const auto beforeAnyRate = kv::loadSampleFile (file, 0.0);
    ASSERT_NE (beforeAnyRate, nullptr);
    // A marker value, used to show that prepareForRate carries the cached text over to the new
    // sample.
    beforeAnyRate->embeddedText = "cached";

    EXPECT_FALSE (kv::needsPreparation (*beforeAnyRate, 0.0));
    // 44100.05 is within tolerance of the prepared 44100, so it counts as the same rate; 48000
    // does not.
    EXPECT_FALSE (kv::needsPreparation (*beforeAnyRate, 44100.05));
    EXPECT_TRUE (kv::needsPreparation (*beforeAnyRate, 48000.0));

    const auto prepared = kv::prepareForRate (*beforeAnyRate, 48000.0);
    const auto direct = kv::loadSampleFile (file, 48000.0);
    ASSERT_NE (prepared, nullptr);
    ASSERT_NE (direct, nullptr);

    EXPECT_EQ (prepared->preparedRate, 48000.0);
    // sourceAudio is a pointer, so equality means the prepared sample shares the same source
    // frames rather than a copy.
    EXPECT_EQ (prepared->sourceAudio, beforeAnyRate->sourceAudio);
    EXPECT_EQ (prepared->detectedPitch, beforeAnyRate->detectedPitch);
    EXPECT_EQ (prepared->sourcePath, file.getFullPathName());
    EXPECT_EQ (prepared->embeddedText, "cached");
    EXPECT_FALSE (kv::needsPreparation (*prepared, 48000.0));

    // The same frames as loading the file at that rate in the first place.
    ASSERT_EQ (prepared->audio.getNumChannels(), direct->audio.getNumChannels());
    ASSERT_EQ (prepared->audio.getNumSamples(), direct->audio.getNumSamples());
    for (int ch = 0; ch < direct->audio.getNumChannels(); ++ch)
        for (int i = 0; i < direct->audio.getNumSamples(); ++i)
            ASSERT_EQ (prepared->audio.getSample (ch, i), direct->audio.getSample (ch, i)) << ch << ":" << i;
}

TEST_F (SampleImport, CannotPrepareWithoutSourceOrForAnUnusableRate)
{
    const auto sample = kv::loadSampleFile (writeWav (scratch, "s.wav", makeTone (100.0, 48000.0, 4800), 48000.0), 48000.0);
    ASSERT_NE (sample, nullptr);

    // An absurdly high rate, infinity and 10 Hz are all refused with nullptr.
    for (const auto rate : { 1.0e9, std::numeric_limits<double>::infinity(), 10.0 })
        EXPECT_EQ (kv::prepareForRate (*sample, rate), nullptr) << rate;

    // A sample with audio but no source frames cannot be prepared, because preparation works from
    // sourceAudio.
    kv::LoadedSample withoutSource;
    withoutSource.audio = sample->audio;
    withoutSource.preparedRate = 48000.0;
    EXPECT_EQ (kv::prepareForRate (withoutSource, 44100.0), nullptr);
}

// Byte surgery on RIFF (little-endian) and IFF (big-endian) images.
size_t chunkOffset (const juce::MemoryBlock& bytes, const char* id)
{
    // Scans byte by byte for the first occurrence of the four-character id. If the id is absent,
    // it records a non-fatal failure and returns 0.
    const auto* data = static_cast<const char*> (bytes.getData());
    for (size_t i = 0; i + 4 <= bytes.getSize(); ++i)
        if (std::memcmp (data + i, id, 4) == 0)
            return i;
    ADD_FAILURE() << "no chunk " << id;
    return 0;
}

// Writes the low numBytes bytes of value, least significant first: 0x12345678 over 4 bytes becomes
// 78 56 34 12.
void putLittle (juce::MemoryBlock& bytes, size_t offset, juce::uint32 value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        bytes[offset + (size_t) i] = (char) ((value >> (8 * i)) & 0xff);
}

// Writes the same bytes most significant first: 0x12345678 becomes 12 34 56 78, and 0xffff over 2
// bytes becomes ff ff.
void putBig (juce::MemoryBlock& bytes, size_t offset, juce::uint32 value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        bytes[offset + (size_t) i] = (char) ((value >> (8 * (numBytes - 1 - i))) & 0xff);
}

// Offsets inside a WAV "fmt " chunk and an AIFF "COMM" chunk, from the chunk id.
constexpr size_t wavChannels = 10, wavRate = 12, wavBits = 22;
// After the 4-byte id and 4-byte size, COMM holds a 2-byte channel count at 8, then a 4-byte frame
// count at 10. In "fmt ", 10, 12 and 22 are the channel count, sample rate and bits-per-sample
// fields.
constexpr size_t aiffChannels = 8, aiffFrames = 10;

// aiff selects the AIFF encoder instead of WAV, bits sets the encoded bit depth, and damage edits
// the encoded bytes in place.
struct HostileCase
{
    const char* what;
    const char* extension;
    bool aiff;
    int bits;
    std::function<void (juce::MemoryBlock&)> damage;
};

class SampleImportHostile : public SampleImport, public ::testing::WithParamInterface<HostileCase>
{};

TEST_P (SampleImportHostile, YieldsNothingAndSaysWhy)
{
    const auto& c = GetParam();
    const auto tone = makeTone (100.0, 48000.0, 4800);
    juce::AiffAudioFormat aiff;
    // A 0.1 s tone is encoded, then damaged by the case's lambda.
    auto bytes = c.aiff ? encodeAudio (aiff, tone, 48000.0, c.bits) : encodeWav (tone, 48000.0, c.bits);
    c.damage (bytes);

    const auto result = kv::importSampleFile (scratch.write (juce::String ("hostile") + c.extension, bytes), 48000.0);
    EXPECT_EQ (result.sample, nullptr) << c.what;
    EXPECT_TRUE (result.error.isNotEmpty()) << c.what;

    // The same bytes embedded in a state fare no better.
    const auto embedded = kv::importEmbeddedSample (juce::Base64::toBase64 (bytes.getData(), bytes.getSize()), 48000.0);
    // The embedded path only has to yield no sample; its error text is not checked here.
    EXPECT_EQ (embedded.sample, nullptr) << c.what;
}

void putFloatSample (juce::MemoryBlock& bytes, int frame, juce::uint32 bits)
{
    // The data payload starts 8 bytes after the "data" id. Each frame is addressed as a single
    // 4-byte float, so frame n starts at byte 4n of the payload.
    putLittle (bytes, chunkOffset (bytes, "data") + 8 + (size_t) frame * 4, bits, 4);
}

void fillWithNoise (juce::MemoryBlock& bytes)
{
    // The fixed seed of 11 gives the same noise on every run. The whole file is overwritten,
    // including its header, but its size is kept.
    juce::Random (11).fillBitsRandomly (bytes.getData(), bytes.getSize());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (Headers, SampleImportHostile, ::testing::Values (
    HostileCase { "data chunk claiming billions of frames", ".wav", false, 16,
                  [] (auto& b) { putLittle (b, chunkOffset (b, "data") + 4, 0xfffffff0u, 4); } },
    HostileCase { "file cut inside its data", ".wav", false, 16, [] (auto& b) { b.setSize (b.getSize() / 2); } },
    HostileCase { "zero channels", ".wav", false, 16, [] (auto& b) { putLittle (b, chunkOffset (b, "fmt ") + wavChannels, 0, 2); } },
    HostileCase { "65535 channels", ".wav", false, 16, [] (auto& b) { putLittle (b, chunkOffset (b, "fmt ") + wavChannels, 0xffff, 2); } },
    HostileCase { "rate of zero", ".wav", false, 16, [] (auto& b) { putLittle (b, chunkOffset (b, "fmt ") + wavRate, 0, 4); } },
    HostileCase { "rate of 1 Hz", ".wav", false, 16, [] (auto& b) { putLittle (b, chunkOffset (b, "fmt ") + wavRate, 1, 4); } },
    HostileCase { "rate of 2 GHz", ".wav", false, 16, [] (auto& b) { putLittle (b, chunkOffset (b, "fmt ") + wavRate, 0x7fffffffu, 4); } },
    HostileCase { "12-bit samples", ".wav", false, 16, [] (auto& b) { putLittle (b, chunkOffset (b, "fmt ") + wavBits, 12, 2); } },
    HostileCase { "wrong magic", ".wav", false, 16, [] (auto& b) { b[3] = 'X'; } },
    HostileCase { "empty file", ".wav", false, 16, [] (auto& b) { b.setSize (0); } },
    HostileCase { "a NaN sample", ".wav", false, 32, [] (auto& b) { putFloatSample (b, 100, 0x7fc00000u); } },
    HostileCase { "an infinite sample", ".wav", false, 32, [] (auto& b) { putFloatSample (b, 4000, 0x7f800000u); } },
    HostileCase { "a sample of 1e30", ".wav", false, 32, [] (auto& b) { putFloatSample (b, 7, 0x7149f2cau); } },
    HostileCase { "AIFF with zero channels", ".aiff", true, 16, [] (auto& b) { putBig (b, chunkOffset (b, "COMM") + aiffChannels, 0, 2); } },
    HostileCase { "AIFF claiming billions of frames", ".aiff", true, 16, [] (auto& b)
                  {
                      // The COMM frame count is raised to 0x7fffffff.
                      putBig (b, chunkOffset (b, "COMM") + aiffFrames, 0x7fffffffu, 4);
                      // The SSND chunk's size field sits 4 bytes after its id. It is set huge too,
                      // so both size fields disagree with the actual file.
                      putBig (b, chunkOffset (b, "SSND") + 4, 0xfffffff0u, 4);
                  } },
    HostileCase { "noise named .wav", ".wav", false, 16, fillWithNoise },
    HostileCase { "noise named .flac", ".flac", false, 16, fillWithNoise },
    HostileCase { "noise named .mp3", ".mp3", false, 16, fillWithNoise }));
// clang-format on

TEST_F (SampleImport, FileFormatIsChosenByTheExtension)
{
    // The same valid WAV bytes are written under each name below.
    const auto bytes = encodeWav (makeTone (100.0, 48000.0, 4800), 48000.0);

    // The upper-case ".WAV" still loads, so the extension is matched without regard to case.
    EXPECT_NE (kv::loadSampleFile (scratch.write ("named.WAV", bytes), 48000.0), nullptr);
    // Valid WAV bytes under a non-WAV extension are refused, because the extension alone picks the
    // reader.
    for (const auto* name : { "misnamed.mp3", "misnamed.flac", "misnamed.txt" })
    {
        const auto result = kv::importSampleFile (scratch.write (name, bytes), 48000.0);
        EXPECT_EQ (result.sample, nullptr) << name;
        EXPECT_TRUE (result.error.isNotEmpty()) << name;
    }
}

TEST_F (SampleImport, FloatFilesBeyondFullScaleStillLoad)
{
    // Amplitude 8 is far beyond full scale; the loaded magnitude must stay near 8, so float input
    // is neither clipped nor normalised.
    const auto loud = makeTone (100.0, 48000.0, 4800, 1, 8.0f);
    const auto sample = kv::loadSampleFile (writeWav (scratch, "loud.wav", loud, 48000.0, 32), 48000.0);

    ASSERT_NE (sample, nullptr);
    EXPECT_NEAR (sample->audio.getMagnitude (0, 0, 4800), 8.0f, 0.01f);
}

TEST_F (SampleImport, MissingFileOrFolderYieldsNothing)
{
    // Both names start out absent; the folder is created on its own turn, so it is a directory
    // carrying an audio extension.
    for (const auto& file : { scratch.file ("missing.wav"), scratch.file ("folder.wav") })
    {
        if (file.getFileName() == "folder.wav")
            file.createDirectory();

        const auto result = kv::importSampleFile (file, 48000.0);
        EXPECT_EQ (result.sample, nullptr);
        // The error must name the file, whether it is missing or a directory.
        EXPECT_TRUE (result.error.contains (file.getFileName())) << result.error;
    }
}

TEST_F (SampleImport, ChannelsBeyondTheLimitAreRefused)
{
    const auto many = kv::importSampleFile (
        writeWav (scratch, "many.wav", makeTone (100.0, 48000.0, 480, kv::maxSampleChannels + 1), 48000.0), 48000.0);
    EXPECT_EQ (many.sample, nullptr);
    // numChannels reports the file's channel count even when the sample is refused.
    EXPECT_EQ (many.numChannels, kv::maxSampleChannels + 1);

    // Exactly the limit is accepted, so the boundary is inclusive.
    const auto most = kv::importSampleFile (writeWav (scratch, "most.wav", makeTone (100.0, 48000.0, 480, kv::maxSampleChannels), 48000.0),
                                            48000.0);
    ASSERT_NE (most.sample, nullptr) << most.error;
    EXPECT_EQ (most.sample->audio.getNumChannels(), kv::maxSampleChannels);
}
} // namespace
