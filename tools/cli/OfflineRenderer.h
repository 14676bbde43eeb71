#pragma once

#include "tools/cli/MidiTimeline.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace kv::cli
{
// Which song position the simulated host reports for a block. A host that compensates latency
// plays a latent instrument's input early; some hosts report the position of that input, others
// the position of the output it becomes, which lags the input by the latency.
enum class HostPosition
{
    input,  // the position of the block's MIDI input
    lagged, // the input's position less the reported latency (as Ardour reports it)
};

struct RenderOptions
{
    juce::File output;
    juce::File stemsDirectory; // no stems when it has no path
    double sampleRate = 48000.0;
    int blockSize = 512;
    double tailSeconds = 3.0;
    int bitsPerSample = 24;       // 16 or 24 (integer PCM) or 32 (float)
    bool transportRunning = true; // false renders as a host with a stopped transport
    HostPosition hostPosition = HostPosition::input;
};

struct RenderResult
{
    bool ok = false;
    juce::String error;
    double seconds = 0.0;
    float peak = 0.0f; // main mix, linear
    juce::StringArray filesWritten;
};

// Plays a MIDI timeline through a processor exactly as a host would (prepare, then blocks with
// MIDI, transport and latency compensation) and writes the main mix (and optionally the three tom
// outputs) to WAV files. Files appear only complete: a failed render leaves nothing behind.
// `messageThreadWork` stands in for the host's message thread: it runs once the processor is
// prepared and again after every block, so deferred work the processor posts lands between blocks.
RenderResult renderTimeline (juce::AudioProcessor& processor, const MidiTimeline& timeline, const RenderOptions& options,
                             const std::function<void (double fraction)>& progress = {},
                             const std::function<void()>& messageThreadWork = {});

// Plays the timeline up to `seconds` (its output heard, as the host hears it, at that time) and
// leaves the processor prepared, in the state the last block left it: what the editor shows then.
bool playTimelineUntil (juce::AudioProcessor& processor, const MidiTimeline& timeline, const RenderOptions& options, double seconds,
                        const std::function<void()>& messageThreadWork = {});
} // namespace kv::cli
