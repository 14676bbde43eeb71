#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lv2host
{
// A Standard MIDI File (format 0 or 1) as a DAW plays it: every channel event in time order, in
// seconds, and the song's tempo and meter changes. Times are worked out with exactly the arithmetic
// of `kestravo render`, so that both place every event on the same sample.
struct MidiSong
{
    struct Event
    {
        double seconds;
        std::vector<uint8_t> bytes;
    };

    struct TempoSection
    {
        double startSeconds;
        double startQuarters;
        double bpm;
    };

    struct MeterSection
    {
        double startQuarters;
        int beatsPerBar;
    };

    struct Position
    {
        double quarters;
        double bpm;
        int beatsPerBar;
    };

    std::vector<Event> events;
    std::vector<TempoSection> tempo; // never empty; the first starts at 0
    std::vector<MeterSection> meter; // never empty; the first starts at 0

    double lengthSeconds() const { return events.empty() ? 0.0 : events.back().seconds; }

    // Where the song is at `seconds`.
    Position positionAt (double seconds) const;
};

std::optional<MidiSong> readMidiSong (const std::string& path, std::string& error);
} // namespace lv2host
