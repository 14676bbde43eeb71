/*
 * Fuzzes sample import with seeded damage to small, valid encoded files. makeSeeds builds five
 * seeds: two WAV, one AIFF, one FLAC and one MP3. Each seed is first imported untouched, and then
 * 300 mutations of it are passed to importSampleData. The first 40 mutations are also written to a
 * scratch file named with the seed's extension and passed to importSampleFile. expectSafe accepts
 * only two outcomes: a null sample with a non-empty error, or a sample inside the rate, channel,
 * length and finiteness limits.
 */
#include "plugin/SampleImport.h"

#include "support/AudioFixtures.h"
#include "support/FrameworkAssertions.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>

// Damaged audio files must give a clear outcome: either nothing (with a reason) or a sample that
// respects every limit. Mutations are seeded, so a failure reproduces exactly.
namespace
{
// Every import is prepared at this rate; expectSafe compares preparedRate to it exactly and
// derives the frame limit from it.
constexpr double hostRate = 48000.0;
constexpr int mutationsPerSeed = 300;
constexpr int filesPerSeed = 40; // of those, also read from disk through the extension's format

struct SeedFile
{
    const char* name;
    const char* extension;
    juce::MemoryBlock bytes;
};

// The tones last 0.05 s each: 2205 frames at 44.1 kHz and 2400 at 48 kHz. Short seeds keep 300
// mutations per seed quick, and any header field is close to the start.
std::vector<SeedFile> makeSeeds()
{
    const auto stereo = kv::test::makeTone (110.0, 44100.0, 2205, 2);
    const auto mono = kv::test::makeTone (220.0, 48000.0, 2400, 1);
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;

    return {
        { "16-bit stereo WAV", ".wav", kv::test::encodeWav (stereo, 44100.0, 16) },
        { "float WAV", ".wav", kv::test::encodeWav (mono, 48000.0, 32) },
        { "24-bit AIFF", ".aiff", kv::test::encodeAudio (aiff, stereo, 44100.0, 24) },
        { "16-bit FLAC", ".flac", kv::test::encodeAudio (flac, mono, 48000.0, 16) },
        { "silent MP3", ".mp3", kv::test::makeSilentMp3 (6) },
    };
}

// Picks one of seven boundary values with equal chance, so a field receives zero, one, a sign-bit
// edge or an all-ones pattern.
juce::uint32 extremeValue (juce::Random& random)
{
    const juce::uint32 values[] = { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 0xfffffff0u, 0x0000ffffu };
    return values[(size_t) random.nextInt ((int) std::size (values))];
}

// Returns a damaged copy and leaves the original untouched. One of six damage kinds is chosen with
// equal chance, and the default label covers the sixth. The size lambda reads the current size
// each time, so it stays correct after the block changes.
juce::MemoryBlock mutate (const juce::MemoryBlock& original, juce::Random& random)
{
    juce::MemoryBlock bytes (original);
    const auto size = [&bytes] { return (int) bytes.getSize(); };

    switch (random.nextInt (6))
    {
        case 0: // flip a few bits anywhere
            // nextInt (8) + 1 gives n in 1..8, and the pre-decrement test runs the body exactly n
            // times.
            for (int i = random.nextInt (8) + 1; --i >= 0;)
                bytes[(size_t) random.nextInt (size())] ^= (char) (1 << random.nextInt (8));
            break;

        case 1: // an extreme 32-bit value in the headers, where lengths, rates and counts live
        {
            // The offset stays below size - 4, so the 4-byte write ends inside the block. The cap
            // of 96 keeps the write within the headers. The value is copied in host byte order.
            const auto offset = (size_t) random.nextInt (std::min (size() - 4, 96));
            const auto value = extremeValue (random);
            bytes.copyFrom (&value, (int) offset, 4);
            break;
        }

        case 2: // an extreme 16-bit value (channel counts, sample widths)
        {
            const auto offset = (size_t) random.nextInt (std::min (size() - 2, 96));
            // The cast keeps the low 16 bits: 0xfffffff0 becomes 0xfff0 and 0x80000000 becomes 0.
            const auto value = (juce::uint16) extremeValue (random);
            bytes.copyFrom (&value, (int) offset, 2);
            break;
        }

        case 3: // cut short
            // The new size is in [0, size), so at least one byte is always dropped and the file
            // may end up empty.
            bytes.setSize ((size_t) random.nextInt (size()));
            break;

        case 4: // a slice repeated, shifting everything after it
        {
            const auto start = random.nextInt (size());
            // Because start < size, at least one byte is available; with size 100 and start 90 the
            // length is 1..10. The slice is copied out first because insert may reallocate the
            // block that begin() points into.
            const auto length = random.nextInt (std::min (64, size() - start)) + 1;
            juce::MemoryBlock slice (bytes.begin() + start, (size_t) length);
            bytes.insert (slice.getData(), slice.getSize(), (size_t) start);
            break;
        }

        default: // random bytes over a stretch
        {
            const auto start = random.nextInt (size());
            // The stretch is clipped at the end of the block; with size 100 and start 95, at most
            // 5 bytes change.
            const auto length = std::min (random.nextInt (32) + 1, size() - start);
            for (int i = 0; i < length; ++i)
                bytes[(size_t) (start + i)] = (char) random.nextInt (256);
            break;
        }
    }
    return bytes;
}

// The frame limit allows the cap in seconds times the host rate, rounded up, plus one frame.
// ASSERT failures here return only from this helper, which is why the test checks HasFatalFailure
// afterwards.
void expectSafe (const kv::SampleImportResult& result, const juce::String& what)
{
    if (result.sample == nullptr)
    {
        EXPECT_TRUE (result.error.isNotEmpty()) << what;
        return;
    }

    const auto& audio = result.sample->audio;
    EXPECT_TRUE (result.error.isEmpty()) << what;
    EXPECT_EQ (result.sample->preparedRate, hostRate) << what;
    ASSERT_GE (audio.getNumChannels(), 1) << what;
    ASSERT_LE (audio.getNumChannels(), kv::maxSampleChannels) << what;
    ASSERT_GE (audio.getNumSamples(), 1) << what;
    ASSERT_LE (audio.getNumSamples(), (int) std::ceil (kv::maxSampleSeconds * hostRate) + 1) << what;
    EXPECT_TRUE (std::isfinite (result.sample->detectedPitch)) << what;

    // Stops at the first non-finite value and reports its frame index, instead of reporting every
    // bad frame.
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (ch, i))) << what << " frame " << i;
}

TEST (SampleImportFuzz, DamagedFilesNeverYieldAnUnsafeSample)
{
    const kv::test::ScopedFrameworkAssertionsExpected damagedInput;
    kv::test::ScratchFolder scratch;

    for (const auto& seed : makeSeeds())
    {
        ASSERT_GT (seed.bytes.getSize(), 0u) << seed.name;
        // The intact seed only has to be safe, not successfully imported.
        expectSafe (kv::importSampleData (seed.bytes, hostRate), seed.name);

        // Each seed's sequence is seeded from its own name, so a reported mutation index
        // reproduces whatever order the seeds run in.
        juce::Random random (juce::String (seed.name).hashCode64());
        for (int i = 0; i < mutationsPerSeed; ++i)
        {
            const auto bytes = mutate (seed.bytes, random);
            const auto what = juce::String (seed.name) + " mutation " + juce::String (i);

            expectSafe (kv::importSampleData (bytes, hostRate), what);
            if (i < filesPerSeed)
                expectSafe (kv::importSampleFile (scratch.write (juce::String (i) + seed.extension, bytes), hostRate), what + " from disk");

            // Ends the whole test at the first fatal failure; otherwise later mutations would bury
            // it under repeated reports.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}
} // namespace
