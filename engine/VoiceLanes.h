#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv
{
class TomVoice;

// How the voice pool renders its voices: one voice after the other (plain C++, every platform), or
// side by side, one voice per SIMD lane, with the widest instruction set the processor offers
// (chosen at run time). Both play the same samples.
enum class VoiceRendering
{
    scalar,
    lanes
};

// Process-wide choice, read by every voice pool once per rendered range; lanes unless changed.
void setVoiceRendering (VoiceRendering rendering) noexcept;
VoiceRendering getVoiceRendering() noexcept;

// The instruction sets the lane renderer was compiled for that this processor runs, best first.
// `restrictLaneTarget` makes the renderer use only the given one (0: the best again); for tests
// and benchmarks, on the message thread, never while audio renders.
struct LaneTarget
{
    int64_t id = 0;
    const char* name = "";
};

std::vector<LaneTarget> supportedLaneTargets();
void restrictLaneTarget (int64_t id);

// The instruction set the lane renderer uses now, and how many voices it renders side by side (1:
// the processor offers no vectors the renderer was compiled for, and the pool renders scalar).
const char* activeLaneTargetName() noexcept;
int activeLaneWidth() noexcept;

// How many of `voices` sounding voices render in lanes; the rest (the last in rendering order)
// render one by one. A group of lanes costs about as much as a quarter of its width in voices
// rendered alone, and the last lanes may render in a group of half the width (see
// renderVoiceLanes): a voice or two past a group are cheaper alone.
int voicesForLanes (int voices) noexcept;

// Every voice's running state as one array per field, lane i holding voice i: a recurrence of
// every voice then advances with one instruction per step. Flags are 0 or 1 so they load as
// vectors like the rest.
struct VoiceLaneBank
{
    static constexpr int capacity = 32; // a multiple of every lane width
    static constexpr int maxChunk = 64; // samples rendered between two stores of the state
    static constexpr int maxWidth = 16; // lanes rendered side by side at most

    template <typename T>
    using Lanes = T[capacity];

    // The voice and where it writes (null: that output is not wanted).
    float* left[capacity] {};
    float* right[capacity] {};
    float* send[capacity] {};
    int32_t age[capacity] {};

    alignas (64) Lanes<float> active {}, fading {}, fadeGain {}, fadeStep {}, voiceGain {}, panLeft {}, panRight {};
    alignas (64) Lanes<double> reciprocalRate {};

    // Envelopes of the body, skin, stick and sample layers, in that order.
    struct Envelope
    {
        alignas (64) Lanes<float> level {}, increment {}, multiplier {}, attacking {}, done {};
    };
    Envelope envelope[4];

    struct Filter
    {
        alignas (64) Lanes<float> coefficient {}, state {};
    };

    // Body.
    alignas (64) Lanes<float> bodyGain {}, bodyShape {}, baseFrequency {}, detuneRatio {}, phase1 {}, phase2 {}, glideSettled {};
    alignas (64) Lanes<double> glideRatio {}, glideDecay {}, glideExponent {};

    // Skin (two highpass, then two lowpass) and stick (two lowpass).
    alignas (64) Lanes<float> skinGain {}, stickGain {};
    alignas (64) Lanes<uint64_t> skinNoise {}, stickNoise {};
    Filter skinFilter[4], stickFilter[2];

    // Sample layer.
    const float* sampleLeft[capacity] {};
    const float* sampleRight[capacity] {};
    const float* sampleStereo[capacity] {}; // both channels frame by frame, or null
    int32_t sampleFrames[capacity] {};
    alignas (64) Lanes<float> sampleFinished {}, sampleGain {}, sampleBypass {}, sampleHighpass {};
    alignas (64) Lanes<double> samplePosition {}, sampleIncrement {}, sampleLength {};
    Filter sampleFilter[4]; // left 1, left 2, right 1, right 2

    // Per chunk, sample-major (the lanes of one sample side by side): each layer's output, what each
    // lane wrote, and how many samples it rendered before it ended.
    struct Chunk
    {
        static constexpr int size = maxChunk * maxWidth;
        alignas (64) float left[size] {}, right[size] {}, send[size] {};
        alignas (64) float body[size] {}, skin[size] {}, stick[size] {}, sampleLeft[size] {}, sampleRight[size] {};
        alignas (64) Lanes<float> rendered {};
    };
    Chunk chunk;

    int numLanes = 0;

    // Copies a voice into lane `lane` (and back): the pool keeps its voices as objects and lends
    // them to the bank for a range.
    void load (int lane, const TomVoice& voice, float* leftOut, float* rightOut, float* sendOut) noexcept;
    void store (int lane, TomVoice& voice) const noexcept;
    // Only what the pool reads between ranges: age, whether it sounds, fade gain.
    void storeSummary (int lane, TomVoice& voice) const noexcept;

    // Where a lane already holding its voice writes this time.
    void route (int lane, float* leftOut, float* rightOut, float* sendOut) noexcept
    {
        left[lane] = leftOut;
        right[lane] = rightOut;
        send[lane] = sendOut;
    }
};

// Renders lanes [0, bank.numLanes) over [start, start + length) of their channels as renderVoice
// would render each of them in lane order (to the rounding of fused multiply-adds, where the
// instruction set has them). Groups of the full width render first; lanes that fit in half of it
// render last in vectors of half the width, where those still hold four floats.
void renderVoiceLanes (VoiceLaneBank& bank, int start, int length) noexcept;
} // namespace kv
