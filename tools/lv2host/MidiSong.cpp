/*
 * Parses a Standard MIDI File into a MidiSong. Each MTrk chunk is walked with ByteReader into
 * TimedMessages carrying absolute ticks: channel messages plus tempo and meter meta events only.
 * Each track is then sorted by tick, with note-offs before note-ons. The tempo and meter events of
 * all tracks are merged into one time-ordered list. That list builds the song's tempo and meter
 * sections, and ticksToSeconds turns each channel event's tick into seconds. positionAt later maps
 * seconds back to quarters, tempo and meter through those sections.
 */
#include "MidiSong.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace lv2host
{
namespace
{
// Applies until the first tempo event; it matches the 0.5 seconds per quarter that ticksToSeconds
// starts from.
constexpr double defaultBpm = 120.0;
constexpr int defaultBeatsPerBar = 4;
constexpr uint8_t metaStatus = 0xff, tempoType = 0x51, meterType = 0x58;

struct TimedMessage
{
    uint32_t tick;
    // Meta events are kept as FF, the type, then the data bytes, so the data starts at index 2.
    std::vector<uint8_t> bytes; // a channel message, or a meta event as FF type data...
};

// Reads within [begin, end) of a vector it only refers to, so that vector must outlive the reader.
class ByteReader
{
public:
    ByteReader (const std::vector<uint8_t>& bytesToRead, size_t begin, size_t end) : bytes (bytesToRead), at (begin), stop (end) {}

    bool done() const { return at >= stop; }
    bool has (size_t n) const { return stop - at >= n; }
    uint8_t peek() const { return bytes[at]; }
    uint8_t next() { return bytes[at++]; }

    // A MIDI variable-length number: 7 bits per byte, high bit set on every byte but the last. For
    // example, 81 00 gives (1 << 7) | 0 = 128. It fails if the data runs out, or if a fourth byte
    // still has its high bit set.
    bool variableLength (uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (done())
                return false;
            const uint8_t b = next();
            value = (value << 7) | (b & 0x7f);
            if ((b & 0x80) == 0)
                return true;
        }
        return false;
    }

    size_t position() const { return at; }
    void skip (size_t n) { at += n; }

private:
    const std::vector<uint8_t>& bytes;
    size_t at, stop;
};

// Reads n bytes most significant first; for example, 00 00 01 E0 gives 480. The caller keeps at +
// n within b.
uint32_t bigEndian (const std::vector<uint8_t>& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[at + (size_t) i];
    return v;
}

int channelMessageLength (uint8_t status)
{
    const int kind = status & 0xf0;
    // Program change (Cx) and channel pressure (Dx) carry one data byte; the other channel
    // messages carry two.
    return (kind == 0xc0 || kind == 0xd0) ? 2 : 3;
}

bool isNoteOff (const std::vector<uint8_t>& b)
{
    // A note-on with velocity 0 counts as a note-off, as MIDI files commonly use it.
    return (b[0] & 0xf0) == 0x80 || ((b[0] & 0xf0) == 0x90 && b[2] == 0);
}
bool isNoteOn (const std::vector<uint8_t>& b)
{
    return (b[0] & 0xf0) == 0x90 && b[2] != 0;
}

// Declared ahead because readTrack, defined first, calls it.
bool readTrackEvents (const std::vector<uint8_t>& file, size_t begin, size_t end, std::vector<TimedMessage>& out);

// One track's events, ordered as the framework's reader orders them: by time, and note-offs before
// note-ons at the same time.
bool readTrack (const std::vector<uint8_t>& file, size_t begin, size_t end, std::vector<TimedMessage>& out)
{
    std::vector<TimedMessage> track;
    if (! readTrackEvents (file, begin, end, track))
        return false;
    // The stable sort keeps file order among events at one tick, except that a note-off moves
    // ahead of a note-on. Meta events never move past anything at their tick.
    std::stable_sort (track.begin(), track.end(),
                      [] (const TimedMessage& a, const TimedMessage& b)
                      {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        return a.bytes[0] != metaStatus && b.bytes[0] != metaStatus && isNoteOff (a.bytes) && isNoteOn (b.bytes);
    });
    // Tracks are appended one after another, so messages are ordered only within each track; the
    // later sorts by time combine them.
    out.insert (out.end(), track.begin(), track.end());
    return true;
}

bool readTrackEvents (const std::vector<uint8_t>& file, size_t begin, size_t end, std::vector<TimedMessage>& out)
{
    ByteReader in (file, begin, end);
    uint32_t tick = 0;
    uint8_t runningStatus = 0;
    while (! in.done())
    {
        uint32_t delta = 0;
        // A delta time with nothing after it counts as a damaged track.
        if (! in.variableLength (delta) || in.done())
            return false;
        tick += delta;

        // A data byte where a status is expected means running status: the last channel status
        // repeats. That byte is only peeked, so the data loop below reads it as the first data
        // byte.
        uint8_t status = in.peek();
        if (status < 0x80)
        {
            if (runningStatus == 0)
                return false;
            status = runningStatus;
        }
        else
        {
            in.next();
        }

        // Meta and system exclusive events neither set nor clear the running status.
        if (status == metaStatus)
        {
            if (in.done())
                return false;
            const uint8_t type = in.next();
            uint32_t length = 0;
            if (! in.variableLength (length) || ! in.has (length))
                return false;
            std::vector<uint8_t> bytes { metaStatus, type };
            bytes.insert (bytes.end(), file.begin() + (std::ptrdiff_t) in.position(),
                          file.begin() + (std::ptrdiff_t) (in.position() + length));
            in.skip (length);
            // Only tempo and meter are kept; other meta events are skipped by their length.
            if (type == tempoType || type == meterType)
                out.push_back ({ tick, std::move (bytes) });
        }
        else if (status == 0xf0 || status == 0xf7)
        {
            uint32_t length = 0;
            if (! in.variableLength (length) || ! in.has (length))
                return false;
            in.skip (length); // system exclusive: nothing a drum instrument hears
        }
        else
        {
            // Only channel messages become the running status for later events.
            runningStatus = status;
            std::vector<uint8_t> bytes { status };
            for (int i = 1; i < channelMessageLength (status); ++i)
            {
                if (in.done())
                    return false;
                bytes.push_back (in.next());
            }
            out.push_back ({ tick, std::move (bytes) });
        }
    }
    return true;
}

bool isTempo (const TimedMessage& m)
{
    // Needs FF 51 plus three data bytes of microseconds per quarter note.
    return m.bytes[0] == metaStatus && m.bytes[1] == tempoType && m.bytes.size() >= 5;
}
bool isMeter (const TimedMessage& m)
{
    // Needs the numerator byte at index 2.
    return m.bytes[0] == metaStatus && m.bytes[1] == meterType && m.bytes.size() >= 3;
}
double secondsPerQuarter (const TimedMessage& m)
{
    // A 24-bit count of microseconds per quarter; for example, 07 A1 20 = 500000 gives 0.5 seconds
    // (120 bpm).
    return bigEndian (m.bytes, 2, 3) / 1000000.0;
}

// Ticks to seconds as the framework's MIDI file reader does it: the tempo and meter events
// together, in time order, walked from the start, the seconds summed piece by piece.
double ticksToSeconds (double tick, const std::vector<const TimedMessage*>& tempoAndMeter, int ticksPerQuarter)
{
    // Each span between tempo and meter events is added at the rate in force during it. For
    // example, at 480 ticks per quarter with a 0.25 s/quarter tempo at tick 960, tick 1440 gives
    // 960 × 0.5/480 + 480 × 0.25/480 = 1.25 seconds. Meter events only split a span without
    // changing the rate.
    double lastTick = 0, seconds = 0;
    const double tickLength = 1.0 / ticksPerQuarter;
    double secondsPerTick = 0.5 * tickLength;
    for (size_t i = 0; i < tempoAndMeter.size(); ++i)
    {
        const double eventTick = tempoAndMeter[i]->tick;
        // Events at the requested tick itself are not applied, since they only affect what
        // follows.
        if (eventTick >= tick)
            break;
        seconds += (eventTick - lastTick) * secondsPerTick;
        lastTick = eventTick;
        if (isTempo (*tempoAndMeter[i]))
            secondsPerTick = tickLength * secondsPerQuarter (*tempoAndMeter[i]);
        // All events sharing one tick are consumed together, and the last tempo among them wins.
        while (i + 1 < tempoAndMeter.size() && tempoAndMeter[i + 1]->tick == tempoAndMeter[i]->tick)
        {
            ++i;
            if (isTempo (*tempoAndMeter[i]))
                secondsPerTick = tickLength * secondsPerQuarter (*tempoAndMeter[i]);
        }
    }
    return seconds + (tick - lastTick) * secondsPerTick;
}
} // namespace

MidiSong::Position MidiSong::positionAt (double seconds) const
{
    // Takes the last section starting at or before `seconds`, which relies on the sections being
    // in ascending order. For example, a section starting at 2 s and 4 quarters at 90 bpm gives,
    // at 3 s, 4 + 1 × 1.5 = 5.5 quarters.
    auto section = tempo.front();
    for (const auto& candidate : tempo)
        if (candidate.startSeconds <= seconds)
            section = candidate;
    const double quarters = section.startQuarters + (seconds - section.startSeconds) * section.bpm / 60.0;

    // The meter is chosen by quarters, not seconds, because meter sections are stored in quarters.
    int beatsPerBar = meter.front().beatsPerBar;
    for (const auto& change : meter)
        if (change.startQuarters <= quarters)
            beatsPerBar = change.beatsPerBar;
    return { quarters, section.bpm, beatsPerBar };
}

std::optional<MidiSong> readMidiSong (const std::string& path, std::string& error)
{
    std::ifstream stream (path, std::ios::binary);
    if (! stream)
    {
        error = "cannot open " + path;
        return std::nullopt;
    }
    const std::vector<uint8_t> file ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());

    if (file.size() < 14 || std::string (file.begin(), file.begin() + 4) != "MThd")
    {
        error = "not a Standard MIDI File: " + path;
        return std::nullopt;
    }
    const auto headerLength = bigEndian (file, 4, 4);
    const auto format = bigEndian (file, 8, 2);
    const auto numTracks = bigEndian (file, 10, 2);
    const auto division = bigEndian (file, 12, 2);
    // A set top bit in the division means SMPTE timing, which is rejected. A zero division is
    // rejected so tick-to-quarter conversion never divides by zero.
    if (format > 1 || (division & 0x8000) != 0 || division == 0)
    {
        error = "only format 0 and 1 files timed in ticks per quarter note are played";
        return std::nullopt;
    }

    std::vector<TimedMessage> messages;
    size_t at = 8 + headerLength;
    // Stops when fewer than 8 bytes remain for a chunk header.
    for (uint32_t t = 0; t < numTracks && at + 8 <= file.size(); ++t)
    {
        const auto length = bigEndian (file, at + 4, 4);
        // A final chunk longer than the file is read only up to its end.
        const size_t begin = at + 8, end = std::min (file.size(), begin + length);
        // Chunks that are not MTrk are skipped by their declared length.
        if (std::string (file.begin() + (std::ptrdiff_t) at, file.begin() + (std::ptrdiff_t) at + 4) == "MTrk"
            && ! readTrack (file, begin, end, messages))
        {
            error = "a damaged track in " + path;
            return std::nullopt;
        }
        at = begin + length;
    }

    // Tempo events first, then meter events, each in time and file order (as the framework collects them).
    std::vector<const TimedMessage*> tempoAndMeter;
    // These pointers point into `messages`, which must not change while they are used.
    for (const auto& m : messages)
        if (isTempo (m))
            tempoAndMeter.push_back (&m);
    const auto numTempo = (std::ptrdiff_t) tempoAndMeter.size();
    for (const auto& m : messages)
        if (isMeter (m))
            tempoAndMeter.push_back (&m);
    const auto byTick = [] (const TimedMessage* a, const TimedMessage* b) { return a->tick < b->tick; };
    std::stable_sort (tempoAndMeter.begin(), tempoAndMeter.begin() + numTempo, byTick);
    std::stable_sort (tempoAndMeter.begin() + numTempo, tempoAndMeter.end(), byTick);
    // The merge is stable and takes the tempo range first, so at equal ticks tempo events come
    // before meter events.
    std::inplace_merge (tempoAndMeter.begin(), tempoAndMeter.begin() + numTempo, tempoAndMeter.end(), byTick);

    MidiSong song;
    song.tempo.push_back ({ 0.0, 0.0, defaultBpm });
    song.meter.push_back ({ 0.0, defaultBeatsPerBar });
    for (const auto* m : tempoAndMeter)
    {
        const double quarters = m->tick / (double) division;
        if (isTempo (*m))
        {
            if (secondsPerQuarter (*m) <= 0.0)
                continue;
            const auto last = song.tempo.back();
            // Measured from the previous section. For example, at 480 ticks per quarter with the
            // default section {0 s, 0 q, 120 bpm}, a tempo at tick 960 gives 2 quarters at 1.0 s.
            const double seconds = last.startSeconds + (quarters - last.startQuarters) * 60.0 / last.bpm;
            // A tempo at the same point as the last section (such as one at tick 0) replaces its
            // bpm rather than adding an empty section.
            if (quarters <= last.startQuarters)
                song.tempo.back().bpm = 60.0 / secondsPerQuarter (*m);
            else
                song.tempo.push_back ({ seconds, quarters, 60.0 / secondsPerQuarter (*m) });
        }
        else if (const int numerator = m->bytes[2]; numerator > 0)
        {
            // Like tempo, a meter at the last section's start overwrites it; a zero numerator is
            // ignored.
            if (quarters <= song.meter.back().startQuarters)
                song.meter.back().beatsPerBar = numerator;
            else
                song.meter.push_back ({ quarters, numerator });
        }
    }

    // Event times come from ticksToSeconds, not from the tempo sections built above.
    for (const auto& m : messages)
        if (m.bytes[0] != metaStatus)
            song.events.push_back ({ ticksToSeconds (m.tick, tempoAndMeter, (int) division), m.bytes });
    // The stable sort merges the tracks by time while keeping each track's own order. At equal
    // times, events of earlier tracks come first.
    std::stable_sort (song.events.begin(), song.events.end(), [] (const auto& a, const auto& b) { return a.seconds < b.seconds; });
    return song;
}
} // namespace lv2host
