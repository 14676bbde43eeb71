#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

// Measuring helpers for the DSP tests: tones in, levels and spectral amplitudes out.
namespace kv::test
{
inline std::vector<float> makeSine (double frequency, double sampleRate, int numSamples, float amplitude = 0.5f)
{
    std::vector<float> out ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        out[(size_t) i] = amplitude * (float) std::sin (2.0 * std::numbers::pi * frequency * i / sampleRate);
    return out;
}

inline double rms (const std::vector<float>& x, size_t from = 0)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * (double) x[i];
    return x.size() > from ? std::sqrt (sum / (double) (x.size() - from)) : 0.0;
}

inline double gainDb (double outputLevel, double inputLevel)
{
    return 20.0 * std::log10 (outputLevel / inputLevel);
}

// Amplitude of one frequency in the signal (single-bin DFT, Goertzel), over [from, end).
inline double toneAmplitude (const std::vector<float>& x, double frequency, double sampleRate, size_t from = 0)
{
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < x.size(); ++i)
    {
        const double s0 = (double) x[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    const auto n = (double) (x.size() - from);
    return 2.0 * std::sqrt (std::max (power, 0.0)) / n;
}

// The frequency with the most energy among lo, lo + step, ... hi. Each candidate's power is
// summed over +-5 steps, which steadies the estimate on noise-driven signals.
inline double peakFrequency (const std::vector<float>& x, double sampleRate, double lo, double hi, double step, size_t from = 0)
{
    double best = lo, bestPower = -1.0;
    for (double f = lo; f <= hi; f += step)
    {
        double power = 0.0;
        for (int k = -5; k <= 5; ++k)
        {
            const double a = toneAmplitude (x, f + k * step, sampleRate, from);
            power += a * a;
        }
        if (power > bestPower)
        {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

inline bool allFinite (const std::vector<float>& x)
{
    for (float v : x)
        if (! std::isfinite (v))
            return false;
    return true;
}
} // namespace kv::test
