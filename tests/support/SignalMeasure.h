#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <vector>

// Measuring helpers for the DSP tests: tones and noise in, levels and spectral amplitudes out.
namespace kv::test
{
using Signal = std::span<const float>;

// The stretch [begin, end) of a signal, cut short where the signal ends.
inline Signal slice (Signal x, size_t begin, size_t end = std::dynamic_extent)
{
    end = std::min (end, x.size());
    begin = std::min (begin, end);
    return x.subspan (begin, end - begin);
}

inline std::vector<float> makeSine (double frequency, double sampleRate, int numSamples, float amplitude = 0.5f)
{
    std::vector<float> out ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        out[(size_t) i] = amplitude * (float) std::sin (2.0 * std::numbers::pi * frequency * i / sampleRate);
    return out;
}

// Uniform white noise in [-amplitude, amplitude]; the same seed gives the same noise.
inline std::vector<float> makeNoise (int numSamples, float amplitude, unsigned seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<float> out ((size_t) numSamples);
    for (auto& v : out)
        v = dist (rng);
    return out;
}

inline double rms (Signal x)
{
    double sum = 0.0;
    for (float v : x)
        sum += (double) v * (double) v;
    return std::sqrt (sum / (double) std::max<size_t> (1, x.size()));
}

// The largest magnitude in the signal.
inline float peakLevel (Signal x)
{
    float peak = 0.0f;
    for (float v : x)
        peak = std::max (peak, std::abs (v));
    return peak;
}

inline double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

// Power of one frequency in the signal (single-bin DFT, Goertzel).
inline double tonePower (Signal x, double frequency, double sampleRate)
{
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double coefficient = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x)
    {
        const double s0 = (double) v + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// Amplitude of one frequency in the signal: a sine of amplitude a over whole periods measures a.
inline double toneAmplitude (Signal x, double frequency, double sampleRate)
{
    return 2.0 * std::sqrt (std::max (tonePower (x, frequency, sampleRate), 0.0)) / (double) x.size();
}

// The frequency with the most energy among lowHz, lowHz + stepHz, ... highHz. With neighbours > 0
// each candidate's power is summed over that many steps either side, which steadies the estimate
// on noise-driven signals.
inline double peakFrequency (Signal x, double sampleRate, double lowHz, double highHz, double stepHz, int neighbours = 0)
{
    double best = lowHz, bestPower = -1.0;
    for (double f = lowHz; f <= highHz; f += stepHz)
    {
        double power = 0.0;
        for (int k = -neighbours; k <= neighbours; ++k)
            power += tonePower (x, f + k * stepHz, sampleRate);
        if (power > bestPower)
        {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

inline bool allFinite (Signal x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}
} // namespace kv::test
