/*
 * Tests how the processor writes its sample into saved state and reads it back. With embedding on,
 * a base64 "sampleData" attribute holds a mono 16-bit 48 kHz WAV of at most three seconds, and its
 * text is cached in the sample after the first save. With "sample_embed" off, a sample loaded from
 * a file is saved as "samplePath" only. On restore, embedded data is tried before the path, and
 * tuning is taken from detected pitch only when the sample comes from a path. Bad data, a missing
 * file or a FIFO leave the sample slot empty while parameters still restore.
 */
#include "plugin/SampleEmbedding.h"

#include "support/AudioFixtures.h"
#include "support/HostCalls.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using kv::test::makeTone;
using kv::test::prepareAsHost;
using kv::test::saveState;
using kv::test::ScratchFolder;
using kv::test::setParameter;
using kv::test::writeWav;
using kv::test::xmlOf;

// What the embedded text holds, read back as audio.
std::unique_ptr<juce::AudioFormatReader> readEmbedded (const juce::String& base64, juce::MemoryBlock& bytes)
{
    // Decodes into the caller's block. The input stream reads that block without copying it, so
    // the block must outlive the returned reader. flush makes the block's size match the decoded
    // byte count before it is read.
    juce::MemoryOutputStream out (bytes, false);
    if (! juce::Base64::convertFromBase64 (out, base64))
        return {};
    out.flush();
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (new juce::MemoryInputStream (bytes, false), true));
}
} // namespace

TEST (SampleState, EmbeddingGivesAMono48kWavOfAtMostThreeSeconds)
{
    const ScratchFolder folder;
    // Five seconds of 24-bit stereo at 44.1 kHz, so the embedded form must change its channel
    // count, bit depth and rate, and also cut the length.
    const auto file = writeWav (folder, "long.wav", makeTone (145.0, 44100.0, 5 * 44100, 2), 44100.0, 24);

    KestravoAudioProcessor p;
    prepareAsHost (p, 44100.0);
    ASSERT_TRUE (p.loadSample (file));
    EXPECT_TRUE (p.getCurrentSample()->truncated);

    const auto xml = xmlOf (saveState (p));
    ASSERT_TRUE (xml->hasAttribute ("sampleData"));
    EXPECT_FALSE (xml->hasAttribute ("samplePath"));

    juce::MemoryBlock bytes;
    const auto reader = readEmbedded (xml->getStringAttribute ("sampleData"), bytes);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 1u);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_DOUBLE_EQ (reader->sampleRate, 48000.0);
    // 144000 frames is three seconds at 48 kHz, even though the host runs at 44.1 kHz.
    EXPECT_EQ (reader->lengthInSamples, 144000);
}

TEST (SampleState, A48kSampleIsEmbeddedWithoutResamplingAndEncodedOnce)
{
    const ScratchFolder folder;
    const auto tone = makeTone (145.0, 48000.0, 4800);
    const auto file = writeWav (folder, "short.wav", tone, 48000.0, 16);

    KestravoAudioProcessor p;
    prepareAsHost (p, 48000.0);
    ASSERT_TRUE (p.loadSample (file));

    const auto first = xmlOf (saveState (p))->getStringAttribute ("sampleData");
    const auto sample = p.getCurrentSample();
    EXPECT_EQ (sample->embeddedText, first); // cached by the first save...
    // Keeps the address of the cached text, so the next save can be shown to reuse that same
    // string instead of encoding again.
    const auto* cached = sample->embeddedText.getCharPointer().getAddress();
    EXPECT_EQ (xmlOf (saveState (p))->getStringAttribute ("sampleData"), first);
    EXPECT_EQ (sample->embeddedText.getCharPointer().getAddress(), cached); // ...and not computed again

    juce::MemoryBlock bytes;
    const auto reader = readEmbedded (first, bytes);
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->lengthInSamples, 4800);
    juce::AudioBuffer<float> embedded (1, 4800);
    reader->read (&embedded, 0, 4800, 0, true, false);
    // Checks every 97th frame against the source tone, within two 16-bit steps.
    for (int i = 0; i < 4800; i += 97)
        EXPECT_NEAR (embedded.getSample (0, i), tone.getSample (0, i), 1.0 / 16384.0) << i;
}

TEST (SampleState, SavedAttributesDescribeTheCurrentSampleOnly)
{
    const ScratchFolder folder;
    const auto file = writeWav (folder, "tone.wav", makeTone (110.0, 48000.0, 2400), 48000.0);

    KestravoAudioProcessor p;
    prepareAsHost (p, 48000.0);
    ASSERT_TRUE (p.loadSample (file));

    // With embedding off, only the file path is saved.
    setParameter (p, "sample_embed", 0.0f);
    auto xml = xmlOf (saveState (p));
    EXPECT_EQ (xml->getStringAttribute ("samplePath"), file.getFullPathName());
    EXPECT_FALSE (xml->hasAttribute ("sampleData"));

    // A restored embedded sample has no file of its own: it stays embedded even with embedding off.
    setParameter (p, "sample_embed", 1.0f);
    const auto embeddedState = saveState (p);
    KestravoAudioProcessor restored;
    prepareAsHost (restored, 48000.0);
    restored.setStateInformation (embeddedState.getData(), (int) embeddedState.getSize());
    ASSERT_NE (restored.getCurrentSample(), nullptr);
    setParameter (restored, "sample_embed", 0.0f);
    xml = xmlOf (saveState (restored));
    // The restored sample has no path, so it is still saved as data even with embedding off.
    EXPECT_TRUE (xml->hasAttribute ("sampleData"));
    EXPECT_FALSE (xml->hasAttribute ("samplePath"));

    // Cleared: neither attribute survives, even though the restored tree carried one.
    restored.clearSample();
    xml = xmlOf (saveState (restored));
    EXPECT_FALSE (xml->hasAttribute ("sampleData"));
    EXPECT_FALSE (xml->hasAttribute ("samplePath"));
}

TEST (SampleState, RestoringRetunesOnlyFromAPath)
{
    const ScratchFolder folder;
    const auto file = writeWav (folder, "tone.wav", makeTone (100.0, 48000.0, 9600), 48000.0);

    KestravoAudioProcessor source;
    prepareAsHost (source, 48000.0);
    ASSERT_TRUE (source.loadSample (file));
    // Loading auto-tunes tom 2 to the detected 100 Hz.
    EXPECT_NEAR (source.getRawParameters()[kv::tom2Tune], 100.0f, 0.02f); // auto-tune on load
    setParameter (source, "tom_2_tune", 250.0f);                          // the user retuned afterwards

    const auto embedded = saveState (source);
    setParameter (source, "sample_embed", 0.0f);
    const auto byPath = saveState (source);

    KestravoAudioProcessor fromEmbedded, fromPath;
    for (auto* p : { &fromEmbedded, &fromPath })
        prepareAsHost (*p, 48000.0);
    fromEmbedded.setStateInformation (embedded.getData(), (int) embedded.getSize());
    fromPath.setStateInformation (byPath.getData(), (int) byPath.getSize());

    ASSERT_NE (fromEmbedded.getCurrentSample(), nullptr);
    EXPECT_FLOAT_EQ (fromEmbedded.getRawParameters()[kv::tom2Tune], 250.0f);
    ASSERT_NE (fromPath.getCurrentSample(), nullptr);
    EXPECT_NEAR (fromPath.getRawParameters()[kv::tom2Tune], 100.0f, 0.02f);
    // Restoring from the path retunes the other toms too: tom 1 to about 67.59 Hz and tom 3 to
    // about 144.83 Hz.
    EXPECT_NEAR (fromPath.getRawParameters()[kv::tom1Tune], 67.59f, 0.02f);
    EXPECT_NEAR (fromPath.getRawParameters()[kv::tom3Tune], 144.83f, 0.02f);

    // The file is gone: every parameter still comes back, the sample slot stays empty.
    ASSERT_TRUE (file.deleteFile());
    KestravoAudioProcessor missing;
    // This processor is never prepared with a rate; the deleted file leaves its slot empty, and
    // tom 2 keeps the saved 250 Hz.
    missing.setStateInformation (byPath.getData(), (int) byPath.getSize());
    EXPECT_EQ (missing.getCurrentSample(), nullptr);
    EXPECT_FLOAT_EQ (missing.getRawParameters()[kv::tom2Tune], 250.0f);
}

TEST (SampleState, EmbeddedDataThatIsNotAudioLeavesNoSample)
{
    KestravoAudioProcessor p;
    const ScratchFolder folder;
    const auto file = writeWav (folder, "tone.wav", makeTone (100.0, 48000.0, 4800), 48000.0);
    ASSERT_TRUE (p.loadSample (file));

    auto state = p.getParameterTree().copyState();
    // The attribute holds valid base64 whose bytes are plain text, not audio.
    state.setProperty ("sampleData", juce::Base64::toBase64 ("definitely not a wave file"), nullptr);
    state.setProperty ("samplePath", file.getFullPathName(), nullptr); // not tried once the data failed
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);
    // Restore reports success and drops the previously loaded sample. This differs from a failed
    // loadSample, which keeps the current one.
    EXPECT_TRUE (p.restoreState (block.getData(), (int) block.getSize()));
    EXPECT_EQ (p.getCurrentSample(), nullptr);
}

TEST (SampleState, ASampleIsPreparedAgainWhenTheRateChanges)
{
    const ScratchFolder folder;
    const auto file = writeWav (folder, "tone.wav", makeTone (100.0, 44100.0, 4410), 44100.0);

    KestravoAudioProcessor p;
    // 4410 frames at 44.1 kHz is 0.1 s.
    ASSERT_TRUE (p.loadSample (file)); // no rate yet: prepared at 44.1 kHz
    EXPECT_DOUBLE_EQ (p.getCurrentSample()->preparedRate, 44100.0);
    EXPECT_EQ (p.getCurrentSample()->audio.getNumSamples(), 4410);

    prepareAsHost (p, 48000.0);
    EXPECT_DOUBLE_EQ (p.getCurrentSample()->preparedRate, 48000.0);
    // Preparing at 48 kHz turns the 0.1 s into 4800 frames, and the source path is kept.
    EXPECT_EQ (p.getCurrentSample()->audio.getNumSamples(), 4800);
    EXPECT_EQ (p.getCurrentSample()->sourcePath, file.getFullPathName());

    const auto before = p.getCurrentSample();
    prepareAsHost (p, 48000.05); // within 0.1 Hz: kept as it is
    // Pointer equality shows that the same sample object was kept, not rebuilt.
    EXPECT_EQ (p.getCurrentSample(), before);
}

TEST (SampleState, AFailedLoadKeepsTheCurrentSample)
{
    const ScratchFolder folder;
    const auto good = writeWav (folder, "tone.wav", makeTone (100.0, 48000.0, 4800), 48000.0);
    // A 16-byte file with a RIFF header claiming a huge size and an empty format chunk.
    const auto bad = folder.write ("broken.wav", juce::MemoryBlock ("RIFF\xff\xff\xff\x7fWAVEfmt ", 16));

    KestravoAudioProcessor p;
    ASSERT_TRUE (p.loadSample (good));
    const auto current = p.getCurrentSample();
    EXPECT_FALSE (p.loadSample (bad));
    EXPECT_FALSE (p.loadSample (folder.file ("missing.wav")));
    // Neither failed load replaced the shared sample pointer.
    EXPECT_EQ (p.getCurrentSample(), current);
}

// Opening a FIFO for reading waits for a writer; a project naming one must still restore at once.
TEST (SampleState, ASamplePathNamingAFifoRestoresWithoutASample)
{
    const ScratchFolder folder;
    const auto fifo = folder.file ("pipe.wav");
    // Creates a named pipe, readable and writable only by the owner, under an audio extension.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    KestravoAudioProcessor p;
    auto state = p.getParameterTree().copyState();
    state.setProperty ("samplePath", fifo.getFullPathName(), nullptr);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), block);

    // Restore must return without blocking on the pipe, and with no sample loaded.
    EXPECT_TRUE (p.restoreState (block.getData(), (int) block.getSize()));
    EXPECT_EQ (p.getCurrentSample(), nullptr);
}

// A project saved by version 1.0.0 (parameters, two phrase locks, an embedded 0.1 s sample) must
// restore in every later version.
TEST (SampleState, AProjectSavedByVersion100StillRestores)
{
    juce::MemoryBlock block;
    // The saved state is read from the test data folder.
    ASSERT_TRUE (juce::File (KESTRAVO_TEST_DATA_DIR).getChildFile ("state-1.0.0.kstate").loadFileAsData (block));

    KestravoAudioProcessor p;
    prepareAsHost (p, 48000.0);
    ASSERT_TRUE (p.restoreState (block.getData(), (int) block.getSize()));

    const auto& raw = p.getRawParameters();
    EXPECT_FLOAT_EQ (raw[kv::tom1Tune], 87.5f);
    EXPECT_FLOAT_EQ (raw[kv::skinLevel], -12.25f);
    EXPECT_TRUE (raw.isOn (kv::timingMode));
    EXPECT_EQ (raw.asInt (kv::repeatMode), 2);
    EXPECT_FLOAT_EQ (raw[kv::wear], 40.0f);
    EXPECT_FLOAT_EQ (raw[kv::roomSize], 0.7f);
    EXPECT_TRUE (raw.isOn (kv::sampleReverse));
    EXPECT_FALSE (raw.isOn (kv::sampleAutotune));
    EXPECT_EQ (raw.asInt (kv::phraseSeed), 4321);
    // Phrase locks are restored for banks 2 and 9 only; bank 0 stays unlocked.
    EXPECT_EQ (p.getFillBanks().getPhraseLock (2), 77);
    EXPECT_EQ (p.getFillBanks().getPhraseLock (9), 1234);
    EXPECT_FALSE (p.getFillBanks().isPhraseLocked (0));

    const auto sample = p.getCurrentSample();
    ASSERT_NE (sample, nullptr);
    // 4800 frames at the 48 kHz host rate is the 0.1 s embedded sample, restored with no file
    // path.
    EXPECT_EQ (sample->audio.getNumSamples(), 4800);
    EXPECT_NEAR (sample->detectedPitch, 145.0f, 0.5f);
    EXPECT_TRUE (sample->sourcePath.isEmpty());
}
