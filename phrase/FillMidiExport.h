#pragma once

#include "common/RawParameters.h"
#include "phrase/FillBanks.h"
#include "phrase/FillPattern.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace kv
{
// A fill written as a Standard MIDI File: format 1, 48 ticks per quarter note (the fill tick),
// a tempo track and a note track on channel 10. Message thread; the pattern is generated afresh,
// so the banks the audio thread reads are never touched.

struct FillExportSettings
{
    double tempo = 120.0;          // beats per minute written into the tempo track
    float swingPercent = 0.0f;     // `phrase_swing`
    float dynamicsPercent = 70.0f; // `phrase_dynamics`
};

// The host tempo when it reports one above 1 bpm, else 120.
double fillExportTempo (std::optional<double> hostTempo) noexcept;

// Settings from the current parameter values and the host tempo at the moment of the export.
FillExportSettings makeFillExportSettings (const RawParameters& params, std::optional<double> hostTempo) noexcept;

// Microseconds per quarter note for `tempo`, kept to what the three tempo bytes hold.
int fillExportMicrosecondsPerQuarter (double tempo) noexcept;

// The file of `pattern`, played as fill `archetype`: swing moves the note-ons as in playback,
// dynamics shape the velocities (the key velocity plays no part here).
juce::MidiFile makeFillMidiFile (const FillPattern& pattern, int archetype, const FillExportSettings& settings);

// "KESTRAVO_" + the archetype name with "_" for spaces + "_" + seed + ".mid".
juce::String fillMidiFileName (int archetype, int seed);

// Generates fill `archetype` from `seed` and writes it to `target`. The data goes to a temporary
// sibling that then replaces `target`, so a failed write leaves no partial file and an older
// file of that name intact. False when `archetype` is not a fill, the pattern is empty or the
// file cannot be written.
bool saveFillMidiFile (int archetype, int seed, const FillExportSettings& settings, const juce::File& target);

// Where dragged fills are written: the user's temporary folder.
juce::File fillExportFolder();

// The editor's fill drag: fill `index` (negative: `lastPlayedFill`) with its current seed (its
// lock, else `phrase_seed`), written into `folder` under its export name, replacing an older
// export of the same name. Returns the file, or an empty File when there is no such fill or the
// write failed.
juce::File writeFillMidiFile (int index, int lastPlayedFill, const FillBanks& banks, const FillExportSettings& settings,
                              const juce::File& folder = fillExportFolder());
} // namespace kv
