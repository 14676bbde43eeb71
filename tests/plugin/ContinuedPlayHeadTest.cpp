#include "plugin/ContinuedPlayHead.h"

#include "support/ProcessorHarness.h"
#include "support/ScopedWrapperType.h"

#include <gtest/gtest.h>

#include <vector>

using kv::test::FakePlayHead;
using kv::test::ProcessorHarness;
using kv::test::ScopedWrapperType;
using PositionInfo = juce::AudioPlayHead::PositionInfo;

namespace
{
constexpr double rate = 48000.0;

// What happens to the host's transport at the start of a block.
enum class Change
{
    none,
    stop,
    start,
    locate, // to `value` quarter notes
    tempo,  // to `value` bpm, from where the song is
    meter,  // to `value` beats per bar
};

struct ScriptedBlock
{
    int length;
    Change change = Change::none;
    double value = 0.0;
};

// A run of blocks of uneven lengths through every kind of transport change, with quiet stretches
// between them in which a host that reports only changes says nothing.
const std::vector<ScriptedBlock> script {
    { 512 },
    { 512 },
    { 300 },
    { 512, Change::start },
    { 512 },
    { 64 },
    { 1024 },
    { 1 },
    { 511 },
    { 512 },
    { 512, Change::locate, 32.0 },
    { 512 },
    { 200 },
    { 512 },
    { 512, Change::tempo, 97.5 },
    { 512 },
    { 512 },
    { 333 },
    { 512, Change::meter, 3.0 },
    { 512 },
    { 512, Change::stop },
    { 512 },
    { 0 },
    { 512 },
    { 512, Change::locate, 7.25 },
    { 512 },
    { 512, Change::start },
    { 512 },
    { 450 },
    { 512, Change::locate, 0.5 },
    { 512 },
    { 512 },
    { 512 },
};

// A host's transport as it stands at each block: its song position is worked out from where it
// last started, located or changed tempo, as a host that reports every block would tell it.
class HostTransport
{
public:
    // Applies the block's change and returns whether the host reports anything in this block:
    // a host that reports only changes speaks in the first block and whenever something changes.
    bool enterBlock (const ScriptedBlock& block)
    {
        const bool first = ! started;
        started = true;
        switch (block.change)
        {
            case Change::none: break;
            case Change::stop: setAnchor (position(), false); break;
            case Change::start: setAnchor (position(), true); break;
            case Change::locate:
                // A locate moves the song's sample clock with it, as in a host's timeline.
                songSample = (juce::int64) std::llround (block.value * 60.0 / bpm * rate);
                setAnchor (block.value, playing);
                break;
            case Change::tempo:
                setAnchor (position(), playing);
                bpm = block.value;
                break;
            case Change::meter: beatsPerBar = (int) block.value; break;
        }
        return first || block.change != Change::none;
    }

    void leaveBlock (const ScriptedBlock& block)
    {
        if (playing)
            songSample += block.length;
    }

    PositionInfo report() const
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { beatsPerBar, 4 });
        info.setPpqPosition (position());
        info.setIsPlaying (playing);
        info.setTimeInSamples (songSample);
        info.setTimeInSeconds ((double) songSample / rate);
        return info;
    }

private:
    double position() const { return anchorPosition + (double) (songSample - anchorSample) / rate * bpm / 60.0; }

    void setAnchor (double quarters, bool nowPlaying)
    {
        anchorPosition = quarters;
        anchorSample = songSample;
        playing = nowPlaying;
    }

    double bpm = 120.0;
    int beatsPerBar = 4;
    bool playing = false;
    bool started = false;
    double anchorPosition = 0.0;
    juce::int64 anchorSample = 0;
    juce::int64 songSample = 0;
};

void expectSamePosition (const juce::Optional<PositionInfo>& seen, const PositionInfo& reported, size_t block)
{
    ASSERT_TRUE (seen.hasValue()) << "block " << block;
    EXPECT_EQ (seen->getPpqPosition(), reported.getPpqPosition()) << "block " << block;
    EXPECT_EQ (seen->getBpm(), reported.getBpm()) << "block " << block;
    EXPECT_EQ (seen->getIsPlaying(), reported.getIsPlaying()) << "block " << block;
    EXPECT_EQ (seen->getTimeSignature(), reported.getTimeSignature()) << "block " << block;
    EXPECT_EQ (seen->getTimeInSamples(), reported.getTimeInSamples()) << "block " << block;
    EXPECT_DOUBLE_EQ (*seen->getTimeInSeconds(), *reported.getTimeInSeconds()) << "block " << block;
}
} // namespace

TEST (ContinuedPlayHead, ChangesOnlyReadLikeAReportInEveryBlock)
{
    HostTransport transport;
    FakePlayHead changesOnly;
    kv::ContinuedPlayHead continued;

    for (size_t b = 0; b < script.size(); ++b)
    {
        changesOnly.reports = transport.enterBlock (script[b]);
        changesOnly.info = transport.report();
        continued.beginBlock (&changesOnly, script[b].length, rate);
        expectSamePosition (continued.getPosition(), transport.report(), b);
        transport.leaveBlock (script[b]);
    }
}

TEST (ContinuedPlayHead, AReportPassesThroughUntouched)
{
    // Whatever a host says in a block is what is seen in that block, fields it cannot move on too.
    PositionInfo full;
    full.setBpm (133.0);
    full.setPpqPosition (12.5);
    full.setPpqPositionOfLastBarStart (12.0);
    full.setBarCount (3);
    full.setHostTimeNs (123456789u);
    full.setTimeInSamples (270677);
    full.setTimeInSeconds (5.639);
    full.setIsPlaying (true);
    full.setIsLooping (true);
    full.setLoopPoints (juce::AudioPlayHead::LoopPoints { 8.0, 16.0 });

    FakePlayHead host;
    host.reports = true;
    host.info = full;
    kv::ContinuedPlayHead continued;
    for (int block = 0; block < 3; ++block)
    {
        continued.beginBlock (&host, 512, rate);
        ASSERT_TRUE (continued.getPosition().hasValue());
        EXPECT_EQ (*continued.getPosition(), full);
    }

    // Carried on, what would be stale is dropped rather than told wrongly.
    host.reports = false;
    continued.beginBlock (&host, 512, rate);
    const auto carried = continued.getPosition();
    ASSERT_TRUE (carried.hasValue());
    EXPECT_EQ (carried->getPpqPosition(), 12.5 + 512.0 / rate * 133.0 / 60.0);
    EXPECT_FALSE (carried->getBarCount().hasValue());
    EXPECT_FALSE (carried->getPpqPositionOfLastBarStart().hasValue());
    EXPECT_FALSE (carried->getHostTimeNs().hasValue());
    EXPECT_EQ (carried->getLoopPoints(), full.getLoopPoints());
}

TEST (ContinuedPlayHead, NothingIsInventedWithoutAReport)
{
    kv::ContinuedPlayHead continued;
    FakePlayHead silent;

    continued.beginBlock (&silent, 512, rate);
    EXPECT_FALSE (continued.getPosition().hasValue());

    // A report, then the play head taken away: nothing is carried without a host transport.
    silent.set (120.0, 4.0, true);
    continued.beginBlock (&silent, 512, rate);
    continued.beginBlock (nullptr, 512, rate);
    EXPECT_FALSE (continued.getPosition().hasValue());
    silent.reports = false;
    continued.beginBlock (&silent, 512, rate);
    EXPECT_FALSE (continued.getPosition().hasValue());

    // A position without a tempo cannot be moved on: the rest of the report is still carried.
    PositionInfo noTempo;
    noTempo.setPpqPosition (4.0);
    noTempo.setIsPlaying (true);
    silent.reports = true;
    silent.info = noTempo;
    continued.beginBlock (&silent, 512, rate);
    silent.reports = false;
    continued.beginBlock (&silent, 512, rate);
    ASSERT_TRUE (continued.getPosition().hasValue());
    EXPECT_TRUE (continued.getPosition()->getIsPlaying());
    EXPECT_FALSE (continued.getPosition()->getPpqPosition().hasValue());
}

// Through the whole processor: an instance made by the LV2 wrapper, told only of changes, places
// its strikes and fills exactly as an instance told the position in every block, sample for sample
// (the default repeat mode, EVOLVE, varies strikes with the bar they fall in).
TEST (ContinuedPlayHead, AnLv2InstanceToldOnlyChangesPlaysAsOneToldEveryBlock)
{
    ProcessorHarness everyBlock (rate, 1024);
    std::unique_ptr<ProcessorHarness> lv2;
    {
        const ScopedWrapperType wrapper (juce::AudioProcessor::wrapperType_LV2);
        lv2 = std::make_unique<ProcessorHarness> (rate, 1024);
    }
    ProcessorHarness otherWrapper (rate, 1024); // reads the host directly, as VST3 does

    HostTransport transport;
    int quietBlocksSeenWithoutPosition = 0;
    for (size_t b = 0; b < script.size(); ++b)
    {
        const bool speaks = transport.enterBlock (script[b]);
        everyBlock.playHead.reports = true;
        everyBlock.playHead.info = transport.report();
        for (auto* told : { lv2.get(), &otherWrapper })
        {
            told->playHead.reports = speaks;
            told->playHead.info = transport.report();
        }

        // A strike in most blocks, and the phrase key held from the first start to the stop.
        juce::MidiBuffer midi;
        if (script[b].length > 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * (int) (b % 3), (juce::uint8) (40 + b)),
                           (int) (b * 37) % script[b].length);
        if (script[b].change == Change::start && b < 10)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        if (script[b].change == Change::stop)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);

        for (auto* h : { &everyBlock, lv2.get(), &otherWrapper })
        {
            auto copy = midi;
            h->process (script[b].length, copy);
        }

        const auto& expected = everyBlock.processor.getBlockFrame().lastTiming();
        const auto& seen = lv2->processor.getBlockFrame().lastTiming();
        EXPECT_EQ (seen.position, expected.position) << "block " << b;
        EXPECT_EQ (seen.tempo, expected.tempo) << "block " << b;
        EXPECT_EQ (seen.beatsPerBar, expected.beatsPerBar) << "block " << b;
        EXPECT_EQ (seen.playing, expected.playing) << "block " << b;
        EXPECT_EQ (seen.positionValid, expected.positionValid) << "block " << b;
        for (int c = 0; c < everyBlock.processor.getTotalNumOutputChannels(); ++c)
            for (int i = 0; i < script[b].length; ++i)
                ASSERT_EQ (lv2->outputSample (c, i), everyBlock.outputSample (c, i))
                    << "block " << b << " channel " << c << " sample " << i;

        if (! speaks && ! otherWrapper.processor.getBlockFrame().lastTiming().positionValid)
            ++quietBlocksSeenWithoutPosition;
        transport.leaveBlock (script[b]);
    }

    // The carrying is the LV2 instance's alone: other wrappers see exactly what the host says.
    EXPECT_GT (quietBlocksSeenWithoutPosition, 10);
}
