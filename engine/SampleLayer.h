#pragma once

#include "engine/EngineTypes.h"
#include "engine/SampleView.h"
#include "plugin/RawParameters.h"

#include <cstdint>

namespace kv
{
// What the sample layer takes from the parameters and the hit when its voice starts.
struct SampleLayerSettings
{
    float startMs = 0.0f;
    float pitchSemitones = 0.0f;    // pitch + sample_pitch + the hit's pitch offset
    float tone = 0.5f;              // the hit's tone offset + sample_tone
    float attackMs = 0.0f;
    float decayMs = 3000.0f;
    float levelDb = 0.0f;           // sample_level, after any solo cut
    bool reverse = false;
    bool followTune = true;
    float tomTuneHz = 145.0f;       // the struck tom's tune, Hz
    float referenceTuneHz = 145.0f; // tom 2's tune: the reference when the sample has no pitch

    // The settings of a strike of `tom`; `levelCutDb` is taken off sample_level (the solo cut).
    static SampleLayerSettings read (const RawParameters& params, const HitParams& hit, int tom,
                                     float levelCutDb = 0.0f) noexcept;
};

// The voice's fourth layer: plays the user's sample on every strike, transposed with the tom,
// through a one-knob tone filter and its own envelope, forwards or reversed. Reads frames through
// the `SampleView` it was started with; whoever starts it keeps that sample alive (the voice's
// sample reference) until the layer has finished.
class SampleLayer
{
public:
    struct Output
    {
        float left = 0.0f;
        float right = 0.0f;

        // The layer's part of the voice's sympathy excitation.
        float send() const noexcept { return (left + right) * 0.5f; }
    };

    void prepare (double newSampleRate) noexcept;

    // Silent and finished, holding no sample data.
    void reset() noexcept;

    void start (const SampleLayerSettings& settings, const SampleView& sample) noexcept;

    // The next stereo frame, already shaped by the envelope and gain; zeros once finished.
    Output step() noexcept;

    // Adds `numSamples` frames: left and right to their channels (both to `left` without a right
    // channel), the send to `send` when given.
    void render (float* left, float* right, float* send, int numSamples) noexcept;

    bool isFinished() const noexcept { return finished; }

    // What the waveform's playhead needs, fixed at start.
    int length() const noexcept { return numFrames; }
    double startFrame() const noexcept { return firstFrame; }
    double speed() const noexcept { return increment < 0.0 ? -increment : increment; }
    bool isReversed() const noexcept { return reversed; }

    // Where the read position stands `age` samples after the start, as 0..1 of the sample, or -1
    // when that lies outside it (or there is no sample).
    float playheadFraction (int64_t age) const noexcept;

private:
    class Envelope
    {
    public:
        void start (float attackMs, float decayMs, double sampleRate) noexcept;
        float step() noexcept;
        bool isDone() const noexcept { return done; }

    private:
        float level = 0.0f;
        float attackIncrement = 0.0f;
        float decayMultiplier = 0.0f;
        bool attacking = false;
        bool done = true;
    };

    class OnePole
    {
    public:
        void setup (float cutoffHz, double sampleRate, bool isHighpass) noexcept;
        float process (float x) noexcept;

    private:
        float coefficient = 0.0f;
        float state = 0.0f;
        bool highpass = false;
    };

    float readInterpolated (const float* data, int index, float t) const noexcept;
    void setupToneFilter (float tone) noexcept;

    double sampleRate = fallbackSampleRate;

    const float* leftData = nullptr;
    const float* rightData = nullptr;
    int numFrames = 0;

    Envelope envelope;
    OnePole left1, left2, right1, right2;
    float gain = 0.0f;
    double position = 0.0;
    double increment = 0.0;
    double firstFrame = 0.0;
    bool reversed = false;
    bool bypass = true;
    bool finished = true;
};
} // namespace kv
