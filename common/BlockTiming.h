#pragma once

namespace kv
{
// What the engine assumes when a host tells it nothing (or nonsense).
constexpr double fallbackSampleRate = 44100.0;
constexpr double fallbackTempo = 120.0;
constexpr int fallbackBeatsPerBar = 4;

// Musical positions are in quarter notes; strikes and fill patterns count in ticks of 1/48.
constexpr int ticksPerQuarter = 48;

// The block's musical timing, built once at the start of every block.
struct BlockTiming
{
    double position = 0.0; // quarter notes at the block's first sample
    double sampleRate = fallbackSampleRate;
    double tempo = fallbackTempo;
    int beatsPerBar = fallbackBeatsPerBar;
    bool playing = false;
    bool positionValid = false;
    bool live = false;
    int zoneBase = 60;

    bool transportRunning() const noexcept { return playing && positionValid; }
};
} // namespace kv
