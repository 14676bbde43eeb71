/*
 * Loads a Standard MIDI File into a MidiTimeline. load checks that the file exists, is small
 * enough and opens, then hands it to read. read parses the file, builds a tempo map and a meter
 * list in quarter notes, and collects every event that is neither meta nor SysEx with its time in
 * seconds, sorted. positionAt maps any time in seconds back to quarter notes, tempo and beats per
 * bar using those lists. Until the file sets them, tempo is 120 bpm and the meter is four beats
 * per bar.
 */
#include "tools/cli/MidiTimeline.h"

#include <algorithm>

namespace kv::cli
{
namespace
{
constexpr double defaultBpm = 120.0;
constexpr int defaultBeatsPerBar = 4;
// Files above 64 MiB are refused before any reading.
constexpr juce::int64 maxMidiFileBytes = 64 * 1024 * 1024;
} // namespace

std::optional<MidiTimeline> MidiTimeline::load (const juce::File& file, juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no such MIDI file: " + file.getFullPathName();
        return std::nullopt;
    }
    if (file.getSize() > maxMidiFileBytes)
    {
        error = "MIDI file too large: " + file.getFullPathName();
        return std::nullopt;
    }

    juce::FileInputStream stream (file);
    if (! stream.openedOk())
    {
        error = "cannot open MIDI file: " + file.getFullPathName();
        return std::nullopt;
    }
    return read (stream, error);
}

std::optional<MidiTimeline> MidiTimeline::read (juce::InputStream& stream, juce::String& error)
{
    juce::MidiFile file;
    int format = -1;
    // format receives the header's format number; a parse failure of any kind ends here.
    if (! file.readFrom (stream, true, &format))
    {
        error = "not a readable Standard MIDI File";
        return std::nullopt;
    }
    // A positive time format is ticks per quarter note. Zero or negative means SMPTE timing, which
    // the quarter-note arithmetic below cannot use.
    if (file.getTimeFormat() <= 0)
    {
        error = "SMPTE-timed MIDI files are not supported";
        return std::nullopt;
    }
    if (format != 0 && format != 1)
    {
        error = "MIDI file format " + juce::String (format) + " is not supported (only 0 and 1)";
        return std::nullopt;
    }

    const double ticksPerQuarter = file.getTimeFormat();

    // Tempo and meter changes, from any track, in tick order.
    juce::MidiMessageSequence tempoEvents, meterEvents;
    file.findAllTempoEvents (tempoEvents);
    file.findAllTimeSigEvents (meterEvents);

    MidiTimeline timeline;
    timeline.tempo.push_back ({ 0.0, 0.0, defaultBpm });
    // Each tempo change's start in seconds extends the previous segment. For example, at 120 bpm a
    // change at quarter 8 starts at 0 + 8 * 60 / 120 = 4 s. A change at or before the last
    // segment's start, such as one at tick 0, replaces that segment's bpm instead of adding an
    // empty segment.
    for (const auto* holder : tempoEvents)
    {
        const auto& m = holder->message;
        const double quarters = m.getTimeStamp() / ticksPerQuarter;
        const double secondsPerQuarter = m.getTempoSecondsPerQuarterNote();
        // A zero tempo would divide by zero in 60 / secondsPerQuarter, so such events are skipped.
        if (secondsPerQuarter <= 0.0)
            continue;

        const auto& last = timeline.tempo.back();
        const double seconds = last.startSeconds + (quarters - last.startQuarters) * 60.0 / last.bpm;
        if (quarters <= last.startQuarters)
            timeline.tempo.back().bpm = 60.0 / secondsPerQuarter;
        else
            timeline.tempo.push_back ({ seconds, quarters, 60.0 / secondsPerQuarter });
    }

    timeline.meter.push_back ({ 0.0, defaultBeatsPerBar });
    for (const auto* holder : meterEvents)
    {
        int numerator = 0, denominator = 0;
        holder->message.getTimeSignatureInfo (numerator, denominator);
        // Meter changes likewise overwrite an entry at the same quarter. Only the numerator is
        // kept, so 6/8 counts as six beats per bar.
        if (numerator <= 0)
            continue;
        const double quarters = holder->message.getTimeStamp() / ticksPerQuarter;
        if (quarters <= timeline.meter.back().startQuarters)
            timeline.meter.back().beatsPerBar = numerator;
        else
            timeline.meter.push_back ({ quarters, numerator });
    }

    // Ticks become seconds only after both maps are built, because the loops above read tick
    // timestamps.
    file.convertTimestampTicksToSeconds();
    for (int track = 0; track < file.getNumTracks(); ++track)
        for (const auto* holder : *file.getTrack (track))
            if (! holder->message.isMetaEvent() && ! holder->message.isSysEx())
                timeline.timedEvents.push_back ({ holder->message.getTimeStamp(), holder->message });

    // Simultaneous events keep their file order: track by track, then within a track.
    std::stable_sort (timeline.timedEvents.begin(), timeline.timedEvents.end(),
                      [] (const Event& a, const Event& b) { return a.seconds < b.seconds; });

    // The length is the last event's time, or 0 for a file with no channel events. Any tail is
    // added by the renderer.
    timeline.length = timeline.timedEvents.empty() ? 0.0 : timeline.timedEvents.back().seconds;
    return timeline;
}

// Takes the last tempo segment starting at or before the time and extends it linearly. For
// example, with segments {0 s, 0 q, 120} and {4 s, 8 q, 60}, 6 s gives 8 + 2 * 60 / 60 = 10
// quarters. The meter is then looked up by that quarter count. read always adds a first entry to
// both lists, and a negative time extrapolates back from the first segment.
MidiTimeline::Position MidiTimeline::positionAt (double seconds) const noexcept
{
    auto segment = tempo.front();
    for (const auto& candidate : tempo)
        if (candidate.startSeconds <= seconds)
            segment = candidate;

    const double quarters = segment.startQuarters + (seconds - segment.startSeconds) * segment.bpm / 60.0;

    int beatsPerBar = meter.front().beatsPerBar;
    for (const auto& change : meter)
        if (change.startQuarters <= quarters)
            beatsPerBar = change.beatsPerBar;

    return { quarters, segment.bpm, beatsPerBar };
}
} // namespace kv::cli
