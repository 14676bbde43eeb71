/*
 * Tests the phrase player by driving it through a rig that copies the block frame and records
 * every tom strike it emits, with the strike's absolute engine sample and its position in quarter
 * notes. Each block calls beginBlock first. Then, for each queued key event, it advances to the
 * event's offset and hands over the event, advances to the block end, and publishes to the editor
 * link. Expected timings come from 48 kHz and 120 BPM: 24000 samples per quarter and 500 per tick,
 * so 48 ticks per quarter. The tests cover quantised starts, swing, velocity scaling, looping and
 * release, bank retention, host jumps, transport switches, the per-call hit bound and the zone
 * mapping.
 */
#include "phrase/FillGenerator.h"
#include "phrase/PhrasePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double tempo = 120.0;
constexpr double samplesPerQuarter = sampleRate * 60.0 / tempo; // 24000
// At 500 samples a tick there are 48 ticks to a quarter, so a 96-tick fill lasts two quarters
// (48000 samples) and a tick's position in quarters is tick / 48.
constexpr int64_t samplesPerTick = 500;
constexpr int zoneBase = 60; // the default zone, "C3"

// One strike as the player emitted it, placed both in engine samples and on the block's position
// source, so tests can check either grid.
struct Strike
{
    int64_t sample;  // absolute engine sample
    double position; // quarter notes on the block's position source
    int note;
    int tom;
    float velocity;

    // Brings the float velocity back to MIDI scale by rounding; e.g. 124 / 127 gives 124.
    int midiVelocity() const { return (int) std::lround (velocity * 127.0f); }
};

// Strike sink that records every strike. runBlock must set blockStart, blockLength and timing
// before the player runs, because offsets are turned into absolute samples and positions from
// them.
struct RecordingTarget : kv::StrikeTarget
{
    void strikeTom (int note, int tom, float velocity, int offset) noexcept override
    {
        // Every strike must fall inside the current block, in [0, blockLength), so a due hit is
        // neither moved before the block nor past its end.
        EXPECT_GE (offset, 0);
        EXPECT_LT (offset, blockLength);
        // E.g. a block whose position is 2.0 and a strike at offset 12000 give position 2.0 +
        // 12000 / 24000 = 2.5.
        strikes.push_back ({ blockStart + offset, timing.position + offset / samplesPerQuarter, note, tom, velocity });
    }

    std::vector<Strike> strikes;
    int64_t blockStart = 0;
    int blockLength = 0;
    kv::BlockTiming timing;
};

// Drives the player the way the block frame does: per block, advance to each event, hand it the
// event, advance to the block end and publish. The position comes from the host while it plays
// and from the engine clock otherwise.
struct PlayerRig
{
    struct KeyEvent
    {
        int64_t sample;
        int note;
        bool on;
        float velocity;
    };

    // Fills are generated up front, so pattern() and the first press find a written bank.
    PlayerRig() { banks.regenerateFills(); }

    // Reads the bank written last, which a new press takes. It returns a reference into the banks,
    // so a later regeneration can change what it shows.
    const kv::FillPattern& pattern (int fill) const { return banks.pattern (banks.lastWrittenBank(), fill); }

    // Queues a key-on for the zone key of `fill` (zoneBase + fill); the default velocity is MIDI
    // 100.
    void press (int64_t sample, int fill, float velocity = 100.0f / 127.0f)
    {
        pending.push_back ({ sample, zoneBase + fill, true, velocity });
    }
    void release (int64_t sample, int fill) { pending.push_back ({ sample, zoneBase + fill, false, 0.0f }); }

    // Runs blocks of `blockSize` (the last one shorter) until the engine clock reaches `end`.
    void runUntil (int64_t end)
    {
        // E.g. from clock 0 with end 1000 and blockSize 512, this runs blocks of 512 and then 488.
        while (clock < end)
            runBlock ((int) std::min<int64_t> (blockSize, end - clock));
    }

    void runBlock (int n)
    {
        kv::BlockTiming timing;
        timing.sampleRate = sampleRate;
        timing.tempo = tempo;
        timing.beatsPerBar = beatsPerBar;
        timing.playing = playing;
        timing.positionValid = playing;
        timing.zoneBase = zoneBase;
        // When stopped, the position is the engine clock in quarters: clock / sampleRate seconds
        // times tempo / 60 beats a second, so clock 48000 gives 2.0.
        timing.position = playing ? hostPosition() : (double) clock / sampleRate * tempo / 60.0;

        target.blockStart = clock;
        target.blockLength = n;
        target.timing = timing;
        // beginBlock comes before any advance or note call of the block.
        player.beginBlock (timing, n);

        // Events are handed over in the order they were queued. An event whose sample lies beyond
        // this block stays queued for a later one.
        for (auto it = pending.begin(); it != pending.end();)
        {
            if (it->sample >= clock + n)
            {
                ++it;
                continue;
            }

            const int offset = (int) (it->sample - clock);
            // Advancing to the event's offset first emits the hits due before it, so the key takes
            // effect at its exact sample.
            player.advance (offset, timing, target);
            if (it->on)
                player.noteOn (it->note, it->velocity, offset, timing);
            else
                player.noteOff (it->note, offset, timing);
            it = pending.erase (it);
        }

        // The last advance emits what remains due in the block. publish then shares the player's
        // state through the link, which tests read as playingFill and lastPlayedFill.
        player.advance (n, timing, target);
        player.publish (link);

        clock += n;
        // E.g. with the host held at 100.0, a 512-sample block lowers the origin by 512 / 24000,
        // which the clock's rise cancels.
        if (! playing)
            hostOrigin -= n / samplesPerQuarter; // a stopped host stays where it is
    }

    // The host's position at the current engine sample; computed, not accumulated, so that
    // whole positions stay exact.
    double hostPosition() const { return hostOrigin + (double) clock / samplesPerQuarter; }
    // Moves the origin so that hostPosition() at the current clock returns `position`; tests use
    // this to make the host jump.
    void setHostPosition (double position) { hostOrigin = position - (double) clock / samplesPerQuarter; }

    const std::vector<Strike>& strikes() const { return target.strikes; }

    // The order matters: members are built in declaration order, banks from store.raw(), and the
    // player from banks and the store.
    kv::ParameterStore store;
    kv::FillBanks banks { store.raw() };
    kv::PhrasePlayer player { banks, store.raw() };
    RecordingTarget target;
    kv::EditorLink link;

    // Key events not yet handed over; runBlock erases each one once it has passed it to the
    // player.
    std::vector<KeyEvent> pending;
    int64_t clock = 0;
    int blockSize = 512;
    // Chooses the position source for each block. While false, runBlock also shifts hostOrigin so
    // the host stands still.
    bool playing = false;
    double hostOrigin = 0.0;
    int beatsPerBar = 4;
};

std::vector<int64_t> samplesOf (const std::vector<Strike>& strikes)
{
    std::vector<int64_t> samples;
    for (const auto& s : strikes)
        samples.push_back (s.sample);
    return samples;
}

// Where each hit of `pattern` falls when the fill starts at `start`, repeated `repetitions` times.
std::vector<int64_t> expectedSamples (const kv::FillPattern& pattern, int64_t start, int lengthTicks, int repetitions = 1)
{
    std::vector<int64_t> samples;
    for (int r = 0; r < repetitions; ++r)
        for (int i = 0; i < pattern.count; ++i)
            samples.push_back (start + (r * lengthTicks + pattern.hits[(size_t) i].tick) * samplesPerTick);
    return samples;
}

// Without loop, a held key plays the fill once from the press sample, which is not quantised while
// stopped. After the fill's 96 ticks the player clears the active fill, while the link keeps fill
// 1 as the last one played.
TEST (PhrasePlayer, StoppedTransportPlaysAtOnceThenStopsAfterItsLength)
{
    PlayerRig rig;
    const auto& pattern = rig.pattern (1);
    rig.press (1000, 1);
    rig.runUntil (200000); // the key stays held

    EXPECT_EQ (samplesOf (rig.strikes()), expectedSamples (pattern, 1000, 96));
    for (size_t i = 0; i < rig.strikes().size(); ++i)
    {
        const auto& strike = rig.strikes()[i];
        const auto& hit = pattern.hits[i];
        EXPECT_EQ (strike.tom, hit.tom);
        EXPECT_EQ (strike.note, kv::tomNotes[hit.tom]);
        // With the default store and key velocity 100, each strike carries the generated velocity
        // divided by 127.
        EXPECT_EQ (strike.velocity, (float) hit.velocity * (1.0f / 127.0f));
    }

    EXPECT_EQ (rig.player.activeFill(), -1);
    EXPECT_EQ (rig.link.playingFill.load(), -1);
    EXPECT_EQ (rig.link.lastPlayedFill.load(), 1);
}

TEST (PhrasePlayer, QuantisesTheStartUpwardWhileTheTransportRuns)
{
    struct Case
    {
        bool playing;
        int quantize; // 0 OFF, 1 "1/16", 2 "1/8", 3 "BAR"
        int beatsPerBar;
        double pressed;
        double expectedStart;
    };

    // With the 1/16 grid of 0.25 quarters, 3.30 moves up to 3.50, while 3.25 is on the grid and
    // stays. With the 1/8 grid of 0.5, 3.60 moves to 4.00. With BAR at 3 beats a bar, bars start
    // at 0, 3 and 6, so 4.20 moves to 6.00.
    const Case cases[] = {
        { true, 1, 4, 3.30, 3.50 },  { true, 1, 4, 3.25, 3.25 },  { true, 2, 4, 3.30, 3.50 },
        { true, 2, 4, 3.60, 4.00 },  { true, 3, 3, 4.20, 6.00 },  { true, 3, 4, 8.00, 8.00 },
        { true, 0, 4, 3.30, 3.30 },  { false, 3, 4, 3.30, 3.30 }, // stopped: the engine clock is never quantised
        { false, 1, 4, 0.30, 0.30 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "quantize " << c.quantize << ", pressed at " << c.pressed << (c.playing ? "" : ", stopped"));
        PlayerRig rig;
        rig.store.set (kv::phraseQuantize, (float) c.quantize);
        rig.playing = c.playing;
        rig.beatsPerBar = c.beatsPerBar;

        // The position at sample 0 is 3.0 on the host, 0 on the engine clock.
        const double origin = c.playing ? 3.0 : 0.0;
        rig.setHostPosition (origin);
        // The press sample comes from the position offset: 3.30 with origin 3.0 is 0.30 * 24000 =
        // 7200.
        rig.press (std::llround ((c.pressed - origin) * samplesPerQuarter), 0);
        // Runs one quarter past the expected start, so the first hit has surely come.
        rig.runUntil (std::llround ((c.expectedStart - origin + 1.0) * samplesPerQuarter));

        ASSERT_FALSE (rig.strikes().empty());
        // The tolerance is one sample, expressed in quarters.
        EXPECT_NEAR (rig.strikes().front().position, c.expectedStart, 1.0 / samplesPerQuarter);
        EXPECT_EQ (rig.strikes().front().sample, std::llround ((c.expectedStart - origin) * samplesPerQuarter));
    }
}

TEST (PhrasePlayer, SwingDelaysEverySecondSixteenthOfSixteenthFillsOnly)
{
    for (int fill : { 4, 1, 3, 6, 7 }) // BAR 16, SHORT 16, BAR 8, BAR TRIP, BAR FAST
    {
        const auto& archetype = kv::fillArchetypes[(size_t) fill];
        SCOPED_TRACE (archetype.name);

        PlayerRig straight, swung;
        // Only swing differs between the two rigs; straight is the reference.
        swung.store.set (kv::phraseSwing, 50.0f);
        for (auto* rig : { &straight, &swung })
        {
            rig->press (0, fill);
            rig->runUntil (4 * (int64_t) samplesPerQuarter);
        }

        const auto& pattern = straight.pattern (fill);
        // Strikes are paired with hits by index, so both rigs must emit exactly pattern.count.
        ASSERT_EQ (swung.strikes().size(), (size_t) pattern.count);
        int swungHits = 0;
        for (int i = 0; i < pattern.count; ++i)
        {
            const int tick = pattern.hits[(size_t) i].tick;
            // Sixteenth-step fills use 12-tick steps. Their hits on the second sixteenth of each
            // eighth (tick % 24 == 12) move 2 ticks (1000 samples) at swing 50, and every other
            // hit stays put.
            const bool delayed = archetype.stepTicks == 12 && tick % 24 == 12;
            swungHits += delayed ? 1 : 0;
            EXPECT_EQ (swung.strikes()[(size_t) i].sample - straight.strikes()[(size_t) i].sample, delayed ? 2 * samplesPerTick : 0)
                << "tick " << tick;
        }

        // Keeps a sixteenth fill from passing without any swung hit.
        if (archetype.stepTicks == 12)
        {
            EXPECT_GT (swungHits, 0);
        }
    }
}

TEST (PhrasePlayer, KeyVelocityAndDynamicsScaleTheGeneratedVelocities)
{
    struct Case
    {
        int keyVelocity;
        float dynamics;
        int expectedLastHit; // every fill ends on a generated 124
    };

    // Key 100 at dynamics 70 leaves the final 124 as it is, key 64 lowers it to 79, and key 127 or
    // dynamics 100 raise it to 127, the top of the MIDI range. Dynamics 0 makes it 64.
    const Case cases[] = { { 100, 70.0f, 124 }, { 64, 70.0f, 79 }, { 127, 70.0f, 127 }, { 100, 0.0f, 64 }, { 100, 100.0f, 127 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "key " << c.keyVelocity << ", dynamics " << c.dynamics);
        PlayerRig rig;
        rig.store.set (kv::phraseDynamics, c.dynamics);
        rig.press (0, 8, (float) c.keyVelocity / 127.0f);
        // Five quarters are enough for fill 8 to finish, so every hit is checked.
        rig.runUntil (5 * (int64_t) samplesPerQuarter);

        const auto& pattern = rig.pattern (8);
        ASSERT_EQ (rig.strikes().size(), (size_t) pattern.count);
        EXPECT_EQ (rig.strikes().back().midiVelocity(), c.expectedLastHit);
        // The float velocity is an exact whole MIDI step divided by 127.
        EXPECT_EQ (rig.strikes().back().velocity, (float) c.expectedLastHit * (1.0f / 127.0f));

        for (int i = 0; i < pattern.count; ++i)
        {
            const int generatedVelocity = pattern.hits[(size_t) i].velocity;
            const int played = rig.strikes()[(size_t) i].midiVelocity();
            // Key 100 with dynamics 70 is the neutral setting: the generated velocities come out
            // unchanged.
            if (c.keyVelocity == 100 && c.dynamics == 70.0f)
            {
                EXPECT_EQ (played, generatedVelocity);
            }
            // Dynamics 0 flattens every hit to 64, whatever was generated.
            if (c.dynamics == 0.0f)
            {
                EXPECT_EQ (played, 64);
            }
        }
    }
}

TEST (PhrasePlayer, LoopRepeatsBackToBackWhileHeldAndReleaseStopsAtOnce)
{
    PlayerRig rig;
    rig.store.set (kv::phraseLoop, 1.0f);
    const auto& pattern = rig.pattern (0); // SHORT 8: two quarter notes long
    rig.press (1000, 0);
    // Three 48000-sample repetitions from 1000 end at 145000; the extra 100 samples let the fourth
    // one begin.
    rig.runUntil (1000 + 3 * 48000 + 100);
    EXPECT_EQ (rig.player.activeFill(), 0);

    const auto expected = expectedSamples (pattern, 1000, 96, 3);
    auto played = samplesOf (rig.strikes());
    // Trimmed to the first three repetitions, so the start of the fourth does not matter.
    played.resize (expected.size());
    EXPECT_EQ (played, expected);
    // The period is exactly 96 ticks, with no gap between repetitions.
    EXPECT_EQ (rig.strikes()[(size_t) pattern.count].sample - rig.strikes()[0].sample, 96 * samplesPerTick);

    // Released just after the fourth repetition's first hit: nothing more sounds.
    rig.release (1000 + 3 * 48000 + 200, 0);
    const auto before = rig.strikes().size();
    rig.runUntil (1000 + 6 * 48000);
    EXPECT_EQ (rig.strikes().size(), before);
    EXPECT_EQ (rig.player.activeFill(), -1);
    EXPECT_EQ (rig.link.lastPlayedFill.load(), 0);
}

TEST (PhrasePlayer, OnlyThePlayingKeyStopsItAndAnotherPressRestarts)
{
    PlayerRig rig;
    rig.store.set (kv::phraseLoop, 1.0f);
    // 384 ticks, 192000 samples, so no repetition ends within this test.
    const auto& pattern = rig.pattern (11); // TWO BAR: eight quarter notes
    rig.press (0, 11);
    // The key of fill 3 was never pressed, and its release must leave fill 11 playing.
    rig.release (5000, 3);                             // another key of the zone
    // Note 40 lies below the zone 60 to 71.
    rig.pending.push_back ({ 6000, 40, false, 0.0f }); // a tom note, not a zone key
    rig.runUntil (24000);
    EXPECT_EQ (rig.player.activeFill(), 11);

    rig.press (30000, 11); // the same key again: from the top
    rig.runUntil (40000);
    // The first strike at or after the second press.
    const auto& restart = *std::find_if (rig.strikes().begin(), rig.strikes().end(), [] (const Strike& s) { return s.sample >= 30000; });
    // Pressing the playing key again starts over at the press sample, with the pattern's first
    // hit.
    EXPECT_EQ (restart.sample, 30000);
    EXPECT_EQ (restart.tom, pattern.hits[0].tom);

    rig.pending.push_back ({ 41000, zoneBase + 11, true, 0.0f }); // velocity 0 is a release
    rig.runUntil (100000);
    EXPECT_EQ (rig.player.activeFill(), -1);
    // No strike comes at or after the release sample.
    EXPECT_LT (rig.strikes().back().sample, 41000);
}

TEST (PhrasePlayer, ReleaseOfAnotherFillsKeyAfterASwitchChangesNothing)
{
    PlayerRig rig;
    rig.press (0, 2);
    rig.press (10000, 5); // replaces fill 2
    // This release is for the replaced fill's key, which no longer plays.
    rig.release (12000, 2);
    rig.runUntil (20000);
    EXPECT_EQ (rig.player.activeFill(), 5);
    EXPECT_EQ (rig.link.playingFill.load(), 5);
}

TEST (PhrasePlayer, HostLoopBackLeavesTheFillWhereItWas)
{
    PlayerRig rig;
    // Playing from origin 0, the host position is clock / 24000.
    rig.playing = true;
    const auto& pattern = rig.pattern (11);
    rig.press (0, 11);
    rig.runUntil (48000); // host at 2.0

    const auto beforeJump = rig.strikes().size();
    rig.setHostPosition (0.0);    // the host loops back two quarter notes
    // The host reaches 47000 / 24000 ≈ 1.96, still short of 2.0, where the fill stood when the
    // host jumped back.
    rig.runUntil (48000 + 47000); // not yet back at 2.0
    EXPECT_EQ (rig.strikes().size(), beforeJump);

    rig.runUntil (48000 + 8 * 24000);
    ASSERT_EQ (rig.strikes().size(), (size_t) pattern.count);
    // Every hit lands at its pattern position tick / 48 on the host timeline, so across the jump
    // no hit is repeated or skipped.
    for (int i = 0; i < pattern.count; ++i)
        EXPECT_NEAR (rig.strikes()[(size_t) i].position, pattern.hits[(size_t) i].tick / 48.0, 1.0 / samplesPerQuarter);
}

TEST (PhrasePlayer, PlayingFillKeepsItsBankThroughRegenerations)
{
    PlayerRig rig;
    rig.store.set (kv::phraseLoop, 1.0f);
    // A copy, since the reference pattern() returns can be rewritten by regeneration.
    const auto original = rig.pattern (11);
    rig.press (0, 11);
    rig.runUntil (50000);

    for (float seed : { 1.0f, 2.0f, 3.0f })
    {
        rig.store.set (kv::phraseSeed, seed);
        // Regenerates mid-play three times with new seeds while fill 11 loops.
        rig.banks.regenerateFills();
        rig.runUntil (rig.clock + 40000);
    }
    // Two full repetitions of the 384-tick fill: 2 * 192000 samples.
    rig.runUntil (2 * 192000);

    ASSERT_EQ (rig.strikes().size(), 2u * original.count);
    for (size_t i = 0; i < rig.strikes().size(); ++i)
    {
        const auto& hit = original.hits[i % original.count];
        // E.g. a hit at tick 48 of the second repetition is due at (384 + 48) * 500 = 216000.
        EXPECT_EQ (rig.strikes()[i].sample, (int64_t) ((i / original.count) * 384 + hit.tick) * samplesPerTick);
        EXPECT_EQ (rig.strikes()[i].tom, hit.tom);
    }

    // The next press takes the newest fills.
    rig.target.strikes.clear();
    const auto& newest = rig.pattern (11);
    // Pressing again at the current clock restarts fill 11 from the newest bank.
    rig.press (rig.clock, 11);
    rig.runUntil (rig.clock + 192000);
    ASSERT_EQ (rig.strikes().size(), (size_t) newest.count);
    EXPECT_EQ (rig.strikes().back().tom, newest.hits[newest.count - 1u].tom);
}

TEST (PhrasePlayer, TransportSwitchKeepsTheRemainingHitsInStep)
{
    for (bool startsPlaying : { false, true })
    {
        SCOPED_TRACE (startsPlaying ? "host stops" : "host starts");
        PlayerRig rig;
        // With quantise off, the start is the press sample even while playing.
        rig.store.set (kv::phraseQuantize, 0.0f);
        rig.playing = startsPlaying;
        // The host is at 100 while the engine clock is near 0, so the position source jumps by
        // about 100 quarters at the switch.
        rig.setHostPosition (100.0); // far from the engine clock
        const auto& pattern = rig.pattern (11);
        rig.press (1000, 11);
        // 48128 is exactly 94 blocks of 512.
        rig.runUntil (48128); // a few hits in

        const auto beforeSwitch = rig.strikes().size();
        ASSERT_GT (beforeSwitch, 0u);
        // The switch falls in the middle of the fill.
        ASSERT_LT (beforeSwitch, (size_t) pattern.count);

        rig.playing = ! startsPlaying;
        rig.runUntil (250000);
        // Every hit still lands at 1000 + tick * 500: the fill keeps its place in engine samples
        // when the position source changes.
        EXPECT_EQ (samplesOf (rig.strikes()), expectedSamples (pattern, 1000, 384));
    }
}

TEST (PhrasePlayer, HitsBeyondTheCallBoundArriveLateButAreNotLost)
{
    PlayerRig rig;
    rig.store.set (kv::phraseLoop, 1.0f);
    const auto& pattern = rig.pattern (1); // SHORT 16, two quarter notes long
    rig.press (0, 1);
    // A one-sample block takes only the hit at offset 0.
    rig.runBlock (1);
    ASSERT_EQ (rig.strikes().size(), 1u);

    // One huge block holds twenty repetitions: the player hands out 64 hits per call.
    const int repetitions = 20;
    rig.runBlock (repetitions * 48000);
    EXPECT_EQ (rig.strikes().size(), 1u + kv::PhrasePlayer::maxHitsPerCall);

    for (int i = 0; i < 4; ++i)
        rig.runBlock (16);

    // Every hit comes, in order; those past the bound are late (at the start of a later block),
    // never early.
    ASSERT_GE (rig.strikes().size(), (size_t) repetitions * pattern.count);
    for (size_t i = 0; i < (size_t) repetitions * pattern.count; ++i)
    {
        const auto& hit = pattern.hits[i % pattern.count];
        // Due position in quarters: repetition r starts at 2.0 * r, and a hit adds tick / 48.
        // Positions come from the engine clock while stopped.
        const double due = (double) (i / pattern.count) * 2.0 + hit.tick / 48.0;
        EXPECT_EQ (rig.strikes()[i].tom, hit.tom) << i;
        // The first maxHitsPerCall strikes, including the one from the one-sample block, come
        // exactly on time.
        if (i < (size_t) kv::PhrasePlayer::maxHitsPerCall)
        {
            EXPECT_NEAR (rig.strikes()[i].position, due, 1e-9) << i;
        }
        else
        {
            EXPECT_GE (rig.strikes()[i].position, due) << i;
        }
    }
}

TEST (PhrasePlayer, ZoneFollowsThePhraseZoneChoice)
{
    kv::ParameterStore store;
    // Choices 0 to 4 map to 24, 48, 60, 72 and 84; out-of-range choices clamp, so 9 gives 84 and
    // -2 gives 24.
    const std::pair<float, int> cases[] = { { 0.0f, 24 }, { 1.0f, 48 }, { 2.0f, 60 }, { 3.0f, 72 },
                                            { 4.0f, 84 }, { 9.0f, 84 }, { -2.0f, 24 } };
    for (const auto& [choice, base] : cases)
    {
        store.set (kv::phraseZone, choice);
        EXPECT_EQ (kv::PhrasePlayer::zoneBaseNote (store.raw()), base) << choice;
    }

    // A zone is twelve keys, base to base + 11: 60 and 71 are in, while 59 and 72 are out.
    EXPECT_TRUE (kv::PhrasePlayer::isZoneNote (60, 60));
    EXPECT_TRUE (kv::PhrasePlayer::isZoneNote (71, 60));
    EXPECT_FALSE (kv::PhrasePlayer::isZoneNote (72, 60));
    EXPECT_FALSE (kv::PhrasePlayer::isZoneNote (59, 60));
}
} // namespace
