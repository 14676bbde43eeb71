#pragma once

#include "engine/Hit.h"
#include "engine/TomVoice.h"
#include "engine/VoiceSettings.h"
#include "common/RawParameters.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace kv::test
{
struct RenderedVoice
{
    std::vector<float> left, right, send;
};

// Renders a voice until it ends (or maxSamples), in runs whose lengths cycle through `runs`, the
// way the block frame cuts blocks at strikes.
inline RenderedVoice renderUntilSilent (TomVoice& voice, int maxSamples, std::initializer_list<int> runs = { 512 })
{
    RenderedVoice out;
    out.left.assign ((size_t) maxSamples, 0.0f);
    out.right.assign ((size_t) maxSamples, 0.0f);
    out.send.assign ((size_t) maxSamples, 0.0f);

    int position = 0;
    auto run = runs.begin();
    int rendered = 0;
    while (voice.isActive() && position < maxSamples)
    {
        const int length = std::min (*run, maxSamples - position);
        const int ageBefore = voice.getAge();
        renderVoice (voice, out.left.data(), out.right.data(), out.send.data(), position, length);
        rendered += voice.getAge() - ageBefore;
        position += length;
        if (++run == runs.end())
            run = runs.begin();
    }

    out.left.resize ((size_t) rendered);
    out.right.resize ((size_t) rendered);
    out.send.resize ((size_t) rendered);
    return out;
}

// Per-hit values that change nothing: what a strike at full velocity with no flux and no wear
// would carry, apart from the velocity terms.
inline HitParams neutralHit (float pan = 0.0f)
{
    HitParams hit;
    hit.pan = pan;
    hit.hash = 0x1234567887654321ull;
    return hit;
}

// Settings read from a parameter store (defaults unless changed) for a tom, without solo.
inline VoiceSettings settingsFrom (const ParameterStore& store, int tom = 1)
{
    return readVoiceSettings (store.raw(), tom, 0);
}

// Power of one frequency over [begin, end) of a signal (Goertzel).
inline double tonePower (const std::vector<float>& x, size_t begin, size_t end, double frequency, double sampleRate)
{
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double c = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = begin; i < end; ++i)
    {
        const double s0 = (double) x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The strongest frequency in [lowHz, highHz], scanned in steps of stepHz.
inline double peakFrequency (const std::vector<float>& x, size_t begin, size_t end, double sampleRate,
                             double lowHz, double highHz, double stepHz)
{
    double best = lowHz, bestPower = -1.0;
    for (double f = lowHz; f <= highHz; f += stepHz)
        if (const double p = tonePower (x, begin, end, f, sampleRate); p > bestPower)
        {
            bestPower = p;
            best = f;
        }
    return best;
}

inline double rmsOf (const std::vector<float>& x, size_t begin, size_t end)
{
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += (double) x[i] * (double) x[i];
    return std::sqrt (sum / (double) std::max<size_t> (1, end - begin));
}

inline double toDb (double gain) { return 20.0 * std::log10 (gain); }
} // namespace kv::test
