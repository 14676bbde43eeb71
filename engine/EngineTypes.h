#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kv
{
constexpr int numMainVoices = 24;
constexpr int numFadeVoices = 8;
constexpr int hitQueueCapacity = 256;
constexpr int numDeviations = 8;
constexpr int ticksPerQuarter = 48;
constexpr double fallbackSampleRate = 44100.0;
constexpr double fallbackTempo = 120.0;
constexpr int fallbackBeatsPerBar = 4;

// MIDI notes of the three toms (tom index 0, 1, 2).
constexpr std::array<int, 3> tomNotes { 36, 38, 40 };

// Tom index of a MIDI note, or -1 when the note strikes nothing.
constexpr int tomForNote (int note) noexcept
{
    for (int t = 0; t < 3; ++t)
        if (tomNotes[(size_t) t] == note)
            return t;
    return -1;
}

// The block's musical timing, built once at the start of every block.
struct BlockTiming
{
    double position = 0.0;          // quarter notes at the block's first sample
    double sampleRate = fallbackSampleRate;
    double tempo = fallbackTempo;
    int beatsPerBar = fallbackBeatsPerBar;
    bool playing = false;
    bool positionValid = false;
    bool live = false;
    int zoneBase = 60;

    bool transportRunning() const noexcept { return playing && positionValid; }
};

// The musical identity of one strike; bar, tick, note, tom and hit count seed its variation.
struct HitRequest
{
    uint32_t bar = 0;
    int32_t tick = 0;
    int32_t note = 0;
    int32_t tom = 0;
    int32_t hitCount = 0;
    float velocity = 0.0f;
    float barPosition = 0.0f;
};

// Deviation slots, in the order they are drawn and published.
enum Deviation : int
{
    devPitch, devDecay, devTone, devLevel, devAttack, devPan, devTiming, devSkin
};

// The per-hit values a strike carries to its voice.
struct HitParams
{
    float pitchOffsetCents = 0.0f;
    float decayFactor = 1.0f;
    float toneOffset = 0.0f;
    float levelDb = 0.0f;
    float attackOffsetMs = 0.0f;
    float pan = 0.0f;
    float skinFactor = 1.0f;
    int32_t timingOffsetSamples = 0;
    float skinLevelAddDb = 0.0f;
    uint64_t hash = 0;
    std::array<float, numDeviations> deviations {};
};

struct ScheduledHit
{
    static constexpr int64_t consumed = -1;

    int64_t time = consumed;    // absolute sample-counter time; -1 once started
    HitRequest request;
    HitParams params;
};
} // namespace kv
