#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace kv::cli
{
// A Standard MIDI File flattened into what an offline host needs: every channel event of every
// track in time order (seconds, tempo map applied), and the musical position at any time.
class MidiTimeline
{
public:
    struct Event
    {
        double seconds;
        juce::MidiMessage message;
    };

    struct Position
    {
        double quarterNotes;
        double bpm;
        int beatsPerBar;
    };

    // Reads a format 0 or 1 file; empty with `error` set when it cannot.
    static std::optional<MidiTimeline> load (const juce::File& file, juce::String& error);
    static std::optional<MidiTimeline> read (juce::InputStream& stream, juce::String& error);

    const std::vector<Event>& events() const noexcept { return timedEvents; }
    double lengthSeconds() const noexcept { return length; }
    Position positionAt (double seconds) const noexcept;

private:
    struct TempoSegment
    {
        double startSeconds;
        double startQuarters;
        double bpm;
    };

    struct MeterChange
    {
        double startQuarters;
        int beatsPerBar;
    };

    std::vector<Event> timedEvents;
    std::vector<TempoSegment> tempo;
    std::vector<MeterChange> meter;
    double length = 0.0;
};
} // namespace kv::cli
