/*
 * Turns a generated fill into a standard MIDI file and writes it. The tempo comes from the host
 * when it is finite and above 1 BPM, else the fallback, and becomes microseconds per quarter for a
 * tempo track. Each hit is placed at its tick plus swing, mapped to a tom note, shaped by dynamics
 * and written as a short note on channel 10. The file is named from the archetype and seed, and
 * its pattern is regenerated from that seed.
 */
#include "phrase/FillMidiExport.h"

#include "common/BlockTiming.h"
#include "common/SafeFileWrite.h"
#include "phrase/FillGenerator.h"
#include "phrase/FillShaping.h"

#include <cmath>

namespace kv
{
namespace
{
constexpr int drumChannel = 10;
constexpr double noteLengthTicks = 6.0;
constexpr double minHostTempo = 1.0;
constexpr double microsecondsPerMinute = 60000000.0;
constexpr int maxTempoMicroseconds = 0xffffff; // three bytes
constexpr int midiFileFormat = 1;
} // namespace

double fillExportTempo (std::optional<double> hostTempo) noexcept
{
    if (hostTempo.has_value() && std::isfinite (*hostTempo) && *hostTempo > minHostTempo)
        return *hostTempo;
    return fallbackTempo;
}

FillExportSettings makeFillExportSettings (const RawParameters& params, std::optional<double> hostTempo) noexcept
{
    return { fillExportTempo (hostTempo), params[phraseSwing], params[phraseDynamics] };
}

int fillExportMicrosecondsPerQuarter (double tempo) noexcept
{
    // At 120 BPM this gives 500000 microseconds per quarter.
    const double microseconds = microsecondsPerMinute / tempo;
    // Also catches NaN and an infinite tempo, which yields 0.
    if (! (microseconds >= 1.0))
        return 1;
    // The three-byte tempo event cannot hold more, so tempos below about 3.6 BPM are clamped.
    if (microseconds >= (double) maxTempoMicroseconds)
        return maxTempoMicroseconds;
    return (int) std::lround (microseconds);
}

juce::MidiFile makeFillMidiFile (const FillPattern& pattern, int archetype, const FillExportSettings& settings)
{
    // An out-of-range archetype falls back to the first or last one instead of reading past the
    // table.
    const auto& a = fillArchetypes[(size_t) juce::jlimit (0, numFills - 1, archetype)];
    const float swingTicks = swingTicksFor (settings.swingPercent);

    juce::MidiMessageSequence notes;
    for (int i = 0; i < pattern.count; ++i)
    {
        const auto& hit = pattern.hits[(size_t) i];
        // Swing offsets are fractional ticks, hence the double timestamp.
        const double tick = hit.tick + (double) swingOffsetFor (a, hit.tick, swingTicks);
        const int note = fillTomNote (hit.tom);
        const auto velocity = (juce::uint8) toMidiVelocity (applyDynamics (hit.velocity, settings.dynamicsPercent));

        notes.addEvent (juce::MidiMessage::noteOn (drumChannel, note, velocity).withTimeStamp (tick));
        notes.addEvent (juce::MidiMessage::noteOff (drumChannel, note, (juce::uint8) 0).withTimeStamp (tick + noteLengthTicks));
    }

    // A grace note still sounding when its main hit starts gets a note-off there.
    notes.updateMatchedPairs();

    juce::MidiMessageSequence tempoTrack;
    tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent (fillExportMicrosecondsPerQuarter (settings.tempo)));
    tempoTrack.addEvent (juce::MidiMessage::endOfTrack());

    juce::MidiFile file;
    // Timestamps are in fill ticks, so this resolution lets the file play them at the written
    // tempo without rescaling.
    file.setTicksPerQuarterNote (ticksPerQuarter);
    file.addTrack (tempoTrack);
    file.addTrack (notes);
    return file;
}

juce::String fillMidiFileName (int archetype, int seed)
{
    const auto& a = fillArchetypes[(size_t) juce::jlimit (0, numFills - 1, archetype)];
    // Spaces become underscores, so "BAR 16" with seed 7 ends in "BAR_16_7.mid".
    return "KESTRAVO_" + juce::String (a.name).replaceCharacter (' ', '_') + "_" + juce::String (seed) + ".mid";
}

bool saveFillMidiFile (int archetype, int seed, const FillExportSettings& settings, const juce::File& target)
{
    // Rejects an empty path or an existing directory before any generation.
    if (! isFillIndex (archetype) || target == juce::File() || target.isDirectory())
        return false;

    FillPattern pattern;
    // Rebuilt from the seed, since the same seed and archetype give the same pattern the player
    // reads.
    generateFill ((uint32_t) seed, archetype, pattern);
    if (pattern.count == 0)
        return false;

    const auto midi = makeFillMidiFile (pattern, archetype, settings);

    return writeFileSafely (target, [&midi] (juce::OutputStream& out) { return midi.writeTo (out, midiFileFormat); });
}

juce::File writeFillMidiFile (int index, int lastPlayedFill, const FillBanks& banks, const FillExportSettings& settings,
                              const juce::File& folder)
{
    // A negative index means the last played fill.
    if (index < 0)
        index = lastPlayedFill;
    if (! isFillIndex (index))
        return {};

    // The fill's lock seed, else the current phrase seed, so the file matches what that fill
    // plays.
    const int seed = banks.getPhraseSeed (index);
    const auto target = folder.getChildFile (fillMidiFileName (index, seed));
    // An empty File signals failure to the caller.
    return saveFillMidiFile (index, seed, settings, target) ? target : juce::File();
}

juce::File fillExportFolder()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}
} // namespace kv
