#pragma once

#include "engine/Hit.h"
#include "engine/OnePole.h"
#include "engine/SampleView.h"
#include "engine/VoiceEnvelope.h"
#include "engine/VoiceSettings.h"

#include <array>
#include <cstdint>

namespace kv
{
struct VoiceLaneBank;

// The voice's fourth layer: plays the user's sample on every strike, transposed with the tom,
// through a one-knob tone filter and its own envelope, forwards or reversed. It reads frames
// through the `SampleView` it was started with; whoever starts it keeps that sample alive (the
// voice's sample reference) until the layer has finished. Plain copyable state, so a fade copy of
// a stolen voice carries on exactly where the voice was.
class SampleLayer
{
public:
    // The lane renderer copies the running state in and out.
    friend struct VoiceLaneBank;

    struct Output
    {
        float left = 0.0f;
        float right = 0.0f;
    };

    // Silent and finished, holding no sample data.
    void reset() noexcept;

    // Starts the layer for a strike. Without a sample, with an empty one or with a start beyond
    // its end the layer is finished at once.
    void start (const VoiceSettings& settings, const HitParams& hit, const SampleView& sample, double sampleRate) noexcept;

    // The next stereo frame, already shaped by the envelope and gain; zeros once finished.
    Output step() noexcept;

    // Writes the next n frames into left and right (zeros once finished), exactly as n calls of
    // step() would. Returns -1 when the layer had finished before the run, n while it is still
    // sounding, else the index of the frame in which it finished.
    int render (float* left, float* right, int n) noexcept;

    bool isFinished() const noexcept { return finished; }

    // What the waveform's playhead needs, fixed at start: frames in the sample (0 without one),
    // start frame, frames read per output sample and direction.
    int length() const noexcept { return numFrames; }
    double startFrame() const noexcept { return firstFrame; }
    double speed() const noexcept { return increment < 0.0 ? -increment : increment; }
    bool isReversed() const noexcept { return reversed; }

    // Where the read position stands `age` samples after the start, as 0..1 of the sample, or -1
    // when that lies outside it (or there is no sample).
    float playheadFraction (int64_t age) const noexcept;

private:
    // The four-point Lagrange weights for a fractional position t, shared by both channels.
    using Weights = std::array<float, 4>;
    static Weights lagrangeWeights (float t) noexcept
    {
        // Multiplying by a rounded sixth is within one rounding of dividing by six, and much cheaper
        // side by side in lanes.
        constexpr float sixth = 1.0f / 6.0f;
        return { -t * (t - 1.0f) * (t - 2.0f) * sixth, (t + 1.0f) * (t - 1.0f) * (t - 2.0f) / 2.0f, -(t + 1.0f) * t * (t - 2.0f) / 2.0f,
                 (t + 1.0f) * t * (t - 1.0f) * sixth };
    }
    float readInterpolated (const float* data, int index, const Weights& weights) const noexcept;
    void setupToneFilter (float tone, double sampleRate) noexcept;
    int renderRun (float* left, float* right, int length) noexcept;

    static constexpr int maxRun = 64;

    const float* leftData = nullptr;
    const float* rightData = nullptr;
    const float* stereoData = nullptr; // both channels side by side, for the lanes; may be null
    int numFrames = 0;

    VoiceEnvelope envelope;
    std::array<OnePole, 4> filters; // left 1, left 2, right 1, right 2
    float gain = 0.0f;
    double position = 0.0;
    double increment = 0.0;
    double firstFrame = 0.0;
    bool reversed = false;
    bool bypass = true;
    bool finished = true;
};
} // namespace kv
