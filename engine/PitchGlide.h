#pragma once

namespace kv
{
struct VoiceLaneBank;

// The body's falling pitch: a frequency ratio of 2^(depth x exp(-t / time) / 12) that starts
// `depth` semitones up and sinks back to 1 with time constant `time`.
//
// Runs as a recurrence in double precision instead of two library calls per sample: with
// u = depth / 12 x exp(-t / time) falling by r = exp(-1 / (time x rate)) per sample, the ratio
// 2^u changes per sample by the factor e^a, a = -ln 2 x (1 - r) x u, which is close enough to 1
// for a short Taylor series. The result stays within a rounding step of the closed form.
class PitchGlide
{
public:
    // The lane renderer copies the running state in and out.
    friend struct VoiceLaneBank;

    void start (float depthSemitones, float timeSeconds, double sampleRate) noexcept;

    // Writes the ratios of the next n samples. Once a ratio has rounded to exactly 1 the glide is
    // over and every later ratio is 1.
    void render (float* ratios, int n) noexcept;

    bool isSettled() const noexcept { return settled; }

private:
    // Not side by side: the optimiser would otherwise pack the two running products into one
    // vector register and chain each sample's product behind the other's polynomial.
    double ratio = 1.0;          // 2^u, the ratio of the next sample
    double decayPerSample = 0.0; // r
    double a = 0.0;              // -ln 2 x (1 - r) x u: the log of the next change of the ratio
    bool settled = true;
};
} // namespace kv
