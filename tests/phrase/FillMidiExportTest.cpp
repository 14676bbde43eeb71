/*
 * Tests the MIDI export of fills. makeFillMidiFile turns a pattern into a MidiFile,
 * saveFillMidiFile and writeFillMidiFile write it to disk, and fillMidiFileName names it.
 * makeFillExportSettings takes tempo, swing and dynamics from the parameters and host tempo. One
 * byte table pins the whole format. Other tests read files back to check the tempo bytes, the flam
 * grace-note cut, agreement with what PhrasePlayer plays, and file names. The drag tests use
 * writeFillMidiFile with a FillBanks, so lock seeds and the last played fill choose what is
 * written. Failed writes must leave nothing behind.
 */
#include "phrase/FillGenerator.h"
#include "phrase/FillMidiExport.h"
#include "phrase/PhrasePlayer.h"

#include "support/FillPatterns.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes bytesOf (const juce::MidiFile& midi)
{
    juce::MemoryOutputStream out;
    // Writes as MIDI file type 1, the same type the saved files are compared against.
    EXPECT_TRUE (midi.writeTo (out, 1));
    const auto* data = static_cast<const uint8_t*> (out.getData());
    return Bytes (data, data + out.getDataSize());
}

Bytes bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (file.loadFileAsData (block));
    const auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

using kv::test::generated;
using kv::test::ScratchFolder;

// The note track read back from a written file.
juce::MidiMessageSequence noteTrackOf (const juce::MidiFile& midi)
{
    // The file is written and parsed again so events are checked as a reader sees them; the notes
    // are expected on the second of two tracks.
    juce::MemoryOutputStream out;
    midi.writeTo (out, 1);
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    juce::MidiFile read;
    EXPECT_TRUE (read.readFrom (in));
    EXPECT_EQ (read.getNumTracks(), 2);
    return *read.getTrack (1);
}

// clang-format off
const Bytes shortEightSeedZero {
    0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0x30,
    0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x0B,
    0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00,
    0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x1C,
    0x00, 0x99, 0x24, 0x67, 0x06, 0x89, 0x24, 0x00, 0x12, 0x99, 0x26, 0x59, 0x06, 0x89, 0x26, 0x00,
    0x2A, 0x99, 0x24, 0x7C, 0x06, 0x89, 0x24, 0x00, 0x00, 0xFF, 0x2F, 0x00,
};
// clang-format on

TEST (FillMidiExport, WritesTheShortEightFileByteForByte)
{
    // The same 69 bytes must come from building in memory and from saving to disk.
    ASSERT_EQ (shortEightSeedZero.size(), 69u);
    // Settings are tempo, swing and dynamics in order: the default tempo, no swing and dynamics
    // 70.
    const kv::FillExportSettings settings { kv::fillExportTempo (std::nullopt), 0.0f, 70.0f };
    EXPECT_EQ (bytesOf (kv::makeFillMidiFile (generated (0, 0), 0, settings)), shortEightSeedZero);

    ScratchFolder scratch;
    const auto target = scratch.folder().getChildFile ("fill.mid");
    ASSERT_TRUE (kv::saveFillMidiFile (0, 0, settings, target));
    EXPECT_EQ (bytesOf (target), shortEightSeedZero);
}

TEST (FillMidiExport, TempoBytesFollowTheHostTempo)
{
    struct Case
    {
        std::optional<double> hostTempo;
        Bytes tempoBytes;
    };

    const Case cases[] = {
        { 90.0, { 0x0A, 0x2C, 0x2B } },         // 666667 microseconds
        { std::nullopt, { 0x07, 0xA1, 0x20 } }, // 120 bpm
        { 1.0, { 0x07, 0xA1, 0x20 } },          // not above 1 bpm: 120
        { std::numeric_limits<double>::quiet_NaN(), { 0x07, 0xA1, 0x20 } },
        { 3.0, { 0xFF, 0xFF, 0xFF } }, // 20 s per quarter does not fit: clamped
        { 240.0, { 0x03, 0xD0, 0x90 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "host tempo " << c.hostTempo.value_or (-1.0));
        // A fresh store per case keeps every other parameter at its default, so only the host
        // tempo varies.
        kv::ParameterStore store;
        const auto settings = kv::makeFillExportSettings (store.raw(), c.hostTempo);
        const auto bytes = bytesOf (kv::makeFillMidiFile (generated (0, 0), 0, settings));
        // Bytes 26 to 28 are compared with each case's tempo bytes; the size check keeps that
        // slice inside the file.
        ASSERT_GT (bytes.size(), 29u);
        EXPECT_EQ (Bytes (bytes.begin() + 26, bytes.begin() + 29), c.tempoBytes);
    }
}

TEST (FillMidiExport, FlamGraceNoteIsCutWhereItsMainHitStarts)
{
    const auto pattern = generated (0, 8); // opens (0, HIGH, 56), then (21, MID, 54), (24, MID, 83)
    // Empty braces give default settings; only note timing and numbers are checked here.
    const auto track = noteTrackOf (kv::makeFillMidiFile (pattern, 8, {}));

    std::vector<std::tuple<int, bool, int>> mid; // (tick, on, velocity) of note 38 up to tick 30
    for (const auto* event : track)
    {
        const auto& m = event->message;
        if (m.isNoteOnOrOff() && m.getNoteNumber() == 38 && m.getTimeStamp() <= 30.0)
            mid.emplace_back ((int) m.getTimeStamp(), m.isNoteOn(), m.getVelocity());
    }

    // The grace note at 21 gets its note-off at 24, where the main hit starts on the same note;
    // the later offs at 27 and 30 stay in the track.
    const std::vector<std::tuple<int, bool, int>> expected {
        { 21, true, 54 }, { 24, false, 0 }, { 24, true, 83 }, { 27, false, 0 }, { 30, false, 0 },
    };
    EXPECT_EQ (mid, expected);

    // The opening grace note comes first, on channel 10. HIGH is note 40 here, and MID is note 38,
    // which the filter above selects.
    const auto& first = track.getEventPointer (0)->message;
    EXPECT_TRUE (first.isNoteOn());
    EXPECT_EQ (first.getChannel(), 10);
    EXPECT_EQ (first.getNoteNumber(), 40);
    EXPECT_EQ (first.getVelocity(), 56);
}

TEST (FillMidiExport, NotesMatchThePlayedFillWithoutTheKeyVelocity)
{
    // Played from key velocity 100 the key scale is 1, so played and exported velocities agree.
    struct Recorder : kv::StrikeTarget
    {
        void strikeTom (int note, int, float velocity, int offset) noexcept override
        {
            // With 500 samples per tick, offset / 500 turns a sample offset into a fill tick. The
            // velocity is scaled back to 0 to 127 to compare with the file.
            played.emplace_back (offset / 500, note, (int) std::lround (velocity * 127.0f));
        }
        std::vector<std::tuple<int, int, int>> played;
    };

    // Fills 1, 4, 8 and 11 are each checked from a fresh store with seed 321, swing 50 and
    // dynamics 100.
    for (int fill : { 1, 4, 8, 11 })
    {
        SCOPED_TRACE (kv::fillArchetypes[(size_t) fill].name);
        kv::ParameterStore store;
        store.set (kv::phraseSeed, 321.0f);
        store.set (kv::phraseSwing, 50.0f);
        store.set (kv::phraseDynamics, 100.0f);
        kv::FillBanks banks (store.raw());
        banks.regenerateFills();

        kv::PhrasePlayer player (banks, store.raw());
        Recorder recorder;
        kv::BlockTiming timing;
        timing.sampleRate = 48000.0; // 500 samples per fill tick at 120 bpm
        // 240000 samples is five seconds at 48 kHz. The 384-tick fill 11 needs 384 * 500 = 192000
        // samples, so every fill plays out within one block.
        const int blockLength = 10 * 24000;
        player.beginBlock (timing, blockLength);
        // The key for fill n is zoneBase + n. A key velocity of 100/127 gives the key scale 1 that
        // the comment above relies on.
        player.noteOn (timing.zoneBase + fill, 100.0f / 127.0f, 0, timing);
        player.advance (blockLength, timing, recorder);

        const auto settings = kv::makeFillExportSettings (store.raw(), std::nullopt);
        // The export is built from the seed the bank actually plays for that fill.
        const auto track = noteTrackOf (kv::makeFillMidiFile (generated (banks.getPhraseSeed (fill), fill), fill, settings));
        std::vector<std::tuple<int, int, int>> exported;
        for (const auto* event : track)
            if (event->message.isNoteOn())
                exported.emplace_back ((int) event->message.getTimeStamp(), event->message.getNoteNumber(), event->message.getVelocity());

        EXPECT_EQ (exported, recorder.played);
        ASSERT_FALSE (exported.empty());
        EXPECT_EQ (std::get<2> (exported.back()), 127); // the closing 124, spread by dynamics 100
    }
}

TEST (FillMidiExport, NamesFilesAfterArchetypeAndSeed)
{
    // Each name joins KESTRAVO, the archetype name with spaces turned into underscores, and the
    // seed.
    EXPECT_EQ (kv::fillMidiFileName (7, 1234), "KESTRAVO_BAR_FAST_1234.mid");
    EXPECT_EQ (kv::fillMidiFileName (11, 0), "KESTRAVO_TWO_BAR_0.mid");
    EXPECT_EQ (kv::fillMidiFileName (2, 56), "KESTRAVO_SHORT_TRIP_56.mid");
}

struct FillDragTest : ::testing::Test
{
    FillDragTest()
    {
        // Each drag test starts with seed 77 already generated, so new locks and unlocked fills
        // use 77.
        store.set (kv::phraseSeed, 77.0f);
        banks.regenerateFills();
    }

    juce::File drag (int index, int lastPlayed, float dynamics = 70.0f)
    {
        // Tempo 120 and swing 0 are fixed, so only dynamics varies between drags.
        return kv::writeFillMidiFile (index, lastPlayed, banks, { 120.0, 0.0f, dynamics }, scratch.folder());
    }

    kv::ParameterStore store;
    kv::FillBanks banks { store.raw() };
    ScratchFolder scratch;
};

TEST_F (FillDragTest, LockedFillCarriesItsLockSeed)
{
    banks.setPhraseLock (7, true); // locked to 77
    store.set (kv::phraseSeed, 1234.0f);
    banks.regenerateFills();

    // The locked fill carries seed 77 in its name and notes, although the phrase seed is now 1234.
    const auto locked = drag (7, -1);
    EXPECT_EQ (locked.getFileName(), "KESTRAVO_BAR_FAST_77.mid");
    EXPECT_EQ (bytesOf (locked), bytesOf (kv::makeFillMidiFile (generated (77, 7), 7, { 120.0, 0.0f, 70.0f })));

    EXPECT_EQ (drag (6, -1).getFileName(), "KESTRAVO_BAR_TRIP_1234.mid");
    EXPECT_EQ (drag (-1, 11).getFileName(), "KESTRAVO_TWO_BAR_1234.mid"); // the last played fill
}

TEST_F (FillDragTest, NoFileWithoutAFill)
{
    // Index 12 gives no file even with lastPlayed 3, so an index out of range is not replaced by
    // the last played fill.
    for (const auto& [index, lastPlayed] : { std::pair (-1, -1), std::pair (12, 3), std::pair (-5, 12) })
        EXPECT_EQ (drag (index, lastPlayed), juce::File()) << index << ", " << lastPlayed;

    // Failed drags must leave no file, not even a temporary one.
    EXPECT_EQ (scratch.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (FillDragTest, DraggingAgainOverwritesTheSameFile)
{
    // The same fill and seed give the same name, so the second drag replaces the first file;
    // dynamics 0 makes its bytes differ.
    const auto first = drag (0, -1, 70.0f);
    const auto firstBytes = bytesOf (first);
    const auto second = drag (0, -1, 0.0f);

    EXPECT_EQ (first, second);
    EXPECT_NE (bytesOf (second), firstBytes);
    EXPECT_EQ (bytesOf (second), bytesOf (kv::makeFillMidiFile (generated (77, 0), 0, { 120.0, 0.0f, 0.0f })));
    EXPECT_EQ (scratch.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1); // no temporary left behind
}

TEST_F (FillDragTest, UnwritableTargetsFailWithoutDamage)
{
    // A folder that does not exist.
    EXPECT_EQ (kv::writeFillMidiFile (0, -1, banks, {}, scratch.folder().getChildFile ("missing")), juce::File());
    // The missing folder is not created by the failed write.
    EXPECT_FALSE (scratch.folder().getChildFile ("missing").exists());

    // A folder standing where the file would go is left as it is.
    const auto blocker = scratch.folder().getChildFile (kv::fillMidiFileName (0, 77));
    ASSERT_TRUE (blocker.createDirectory());
    ASSERT_TRUE (blocker.getChildFile ("keep.txt").replaceWithText ("keep"));
    // The write fails rather than replacing the blocking folder, and the folder's content stays as
    // it was.
    EXPECT_EQ (drag (0, -1), juce::File());
    EXPECT_TRUE (blocker.isDirectory());
    EXPECT_EQ (blocker.getChildFile ("keep.txt").loadFileAsString(), "keep");
    // The blocking folder remains the only entry, so no temporary file was left.
    EXPECT_EQ (scratch.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // An empty File target and the out-of-range index 12 both make saveFillMidiFile return false.
    EXPECT_FALSE (kv::saveFillMidiFile (0, 0, {}, juce::File()));
    EXPECT_FALSE (kv::saveFillMidiFile (12, 0, {}, scratch.folder().getChildFile ("x.mid")));
}
} // namespace
