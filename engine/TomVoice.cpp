#include "engine/TomVoice.h"

#include "common/Decibels.h"
#include "common/Pitch.h"
#include "engine/BodyWaveform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv
{
namespace
{
// Filter ranges: the skin band moves from 120..2500 Hz at tone 0 to 2500..18000 Hz at tone 1; the
// stick's lowpass from 800 to 14000 Hz with the snap.
constexpr double skinHighpassLow = 120.0;
constexpr double skinHighpassHigh = 2500.0;
constexpr double skinLowpassLow = 2500.0;
constexpr double skinLowpassHigh = 18000.0;
constexpr double stickLowpassLow = 800.0;
constexpr double stickLowpassHigh = 14000.0;

// Each layer's noise gets its own sequence from the hit's hash.
constexpr uint64_t skinNoiseSalt = 0x534B494Eull;
constexpr uint64_t stickNoiseSalt = 0x535449434Bull;

double sweep (double low, double high, float amount) noexcept
{
    const double p = (double) std::clamp (amount, 0.0f, 1.0f);
    return low * std::pow (high / low, p);
}

float wrapPhase (float phase) noexcept
{
    // The fractional part; phases are never negative, so truncation is the floor. Checking first
    // keeps the float-int round trip off the common path.
    return phase >= 1.0f ? phase - (float) (int) phase : phase;
}
} // namespace

double skinHighpassCutoff (float tone) noexcept
{
    return sweep (skinHighpassLow, skinHighpassHigh, tone);
}
double skinLowpassCutoff (float tone) noexcept
{
    return sweep (skinLowpassLow, skinLowpassHigh, tone);
}
double stickLowpassCutoff (float snap) noexcept
{
    return sweep (stickLowpassLow, stickLowpassHigh, snap);
}

PanGains panGains (float pan) noexcept
{
    // cos and sin of (p + 1) pi / 4, written as two sines so that the hard-panned side is exactly 0.
    const double p = (double) std::clamp (pan, -1.0f, 1.0f);
    const double quarterPi = std::numbers::pi / 4.0;
    return { (float) std::sin ((1.0 - p) * quarterPi), (float) std::sin ((1.0 + p) * quarterPi) };
}

void TomVoice::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    sampleRateF = (float) sampleRate;
    reset();
}

void TomVoice::reset() noexcept
{
    active = false;
    fading = false;
    age = 0;
    fadeGain = 1.0f;
    fadeStep = 0.0f;
}

void TomVoice::start (const VoiceSettings& s, const HitParams& hit, const SampleView& sampleView) noexcept
{
    active = true;
    fading = false;
    age = 0;
    fadeGain = 1.0f;
    fadeStep = 0.0f;

    body.baseFrequency = centsToRatio (s.pitchSemitones * centsPerSemitone + hit.pitchOffsetCents) * s.tuneHz;
    body.detuneRatio = semitonesToRatio (s.bodyDetuneSemitones);
    body.shape = s.bodyShape;
    body.gain = dbToGain (s.bodyLevelDb);
    body.envelope.start (hit.attackOffsetMs + s.bodyAttackMs, hit.decayFactor * s.decayMs, sampleRate);
    body.glide.start (s.bodyPitchEnvSemitones, s.bodyPitchTimeMs * 0.001f, sampleRate);
    body.phase1 = 0.0f;
    body.phase2 = 0.0f;

    const float tone = hit.toneOffset + s.skinTone;
    skin.gain = hit.skinFactor * dbToGain (s.skinLevelDb + hit.skinLevelAddDb);
    skin.envelope.start (hit.attackOffsetMs + s.skinAttackMs, hit.decayFactor * s.skinDecayMs, sampleRate);
    skin.noise.seed (hit.hash ^ skinNoiseSalt);
    const double highpass = skinHighpassCutoff (tone);
    const double lowpass = skinLowpassCutoff (tone);
    OnePole::setupEach (std::span (skin.filters).first (2), highpass, sampleRate, true);
    OnePole::setupEach (std::span (skin.filters).subspan (2), lowpass, sampleRate, false);

    // The stick hits at full level at once, and takes neither the attack offset nor the worn skin.
    const double stickCutoff = stickLowpassCutoff (hit.toneOffset + s.stickSnap);
    stick.gain = dbToGain (s.stickLevelDb);
    stick.envelope.start (0.0f, hit.decayFactor * s.stickDecayMs, sampleRate);
    stick.noise.seed (hit.hash ^ stickNoiseSalt);
    OnePole::setupEach (stick.filters, stickCutoff, sampleRate, false);

    sample.start (s, hit, sampleView, sampleRate);

    voiceGain = dbToGain (hit.levelDb + s.levelDb);
    pan = panGains (hit.pan);
}

void TomVoice::beginFade() noexcept
{
    fading = true;
    fadeStep = (float) (1.0 / (sampleRate * fadeSeconds));
}

float TomVoice::samplePlayhead() const noexcept
{
    return active ? sample.playheadFraction (age) : -1.0f;
}

int TomVoice::Body::render (float* out, int n, float sampleRateF) noexcept
{
    if (envelope.isDone())
    {
        std::fill (out, out + n, 0.0f);
        return -1;
    }

    // Three passes over the run: the envelope, then the oscillator phases (both strictly
    // sample after sample), then the waveforms, which have no memory and vectorise.
    std::array<float, maxRun> gains, phases1, phases2;

    int finishedAt = n;
    int count = n;
    auto env = envelope;
    for (int i = 0; i < n; ++i)
    {
        gains[(size_t) i] = env.next();
        if (env.isDone())
        {
            finishedAt = i;
            count = i + 1;
            break;
        }
    }
    envelope = env;

    // Phase increments: fixed once the glide is over, else from each sample's glide ratio.
    // A float divided by the rate through a double-precision reciprocal rounds to the same float as
    // the division itself (short of a one-in-billions tie), at a fraction of its cost; the settled
    // increments are formed the same way, so that where a run starts never changes a sample.
    const double reciprocalRate = 1.0 / (double) sampleRateF;
    std::array<float, maxRun> steps1, steps2;
    if (glide.isSettled())
    {
        std::fill (steps1.begin(), steps1.begin() + count, (float) ((double) baseFrequency * reciprocalRate));
        std::fill (steps2.begin(), steps2.begin() + count, (float) ((double) (baseFrequency * detuneRatio) * reciprocalRate));
    }
    else
    {
        std::array<float, maxRun> ratios;
        glide.render (ratios.data(), count);

        for (int i = 0; i < count; ++i)
        {
            const auto k = (size_t) i;
            const float frequency = baseFrequency * ratios[k];
            steps1[k] = (float) ((double) frequency * reciprocalRate);
            steps2[k] = (float) ((double) (frequency * detuneRatio) * reciprocalRate);
        }
    }

    float p1 = phase1;
    float p2 = phase2;
    for (int i = 0; i < count; ++i)
    {
        const auto k = (size_t) i;
        phases1[k] = p1;
        phases2[k] = p2;
        p1 = wrapPhase (p1 + steps1[k]);
        p2 = wrapPhase (p2 + steps2[k]);
    }
    phase1 = p1;
    phase2 = p2;

    const float shapeAmount = shape;
    const float level = gain;
    for (int i = 0; i < count; ++i)
    {
        const auto k = (size_t) i;
        out[i] = (bodyWave (phases1[k], shapeAmount) + bodyWave (phases2[k], shapeAmount)) * 0.5f * gains[k] * level;
    }

    std::fill (out + count, out + n, 0.0f);
    return finishedAt;
}

namespace
{
// A noise layer: white noise through a chain of one-pole filters, shaped by its envelope.
template <size_t numFilters>
int renderFilteredNoise (VoiceEnvelope& envelope, NoiseSource& noise, std::array<OnePole, numFilters>& filters, float gain, float* out,
                         int n) noexcept
{
    if (envelope.isDone())
    {
        std::fill (out, out + n, 0.0f);
        return -1;
    }

    auto env = envelope;
    auto source = noise;
    auto chain = filters;
    int finishedAt = n;

    for (int i = 0; i < n; ++i)
    {
        float x = source.next();
        for (auto& filter : chain)
            x = filter.process (x);
        out[i] = env.next() * x * gain;

        if (env.isDone())
        {
            std::fill (out + i + 1, out + n, 0.0f);
            finishedAt = i;
            break;
        }
    }

    envelope = env;
    noise = source;
    filters = chain;
    return finishedAt;
}
} // namespace

int TomVoice::Skin::render (float* out, int n) noexcept
{
    return renderFilteredNoise (envelope, noise, filters, gain, out, n);
}

int TomVoice::Stick::render (float* out, int n) noexcept
{
    return renderFilteredNoise (envelope, noise, filters, gain, out, n);
}

void renderVoice (TomVoice& v, float* left, float* right, float* send, int start, int length) noexcept
{
    // Layers run in chunks on the stack, then meet in the mix.
    constexpr int chunk = TomVoice::maxRun;
    std::array<float, chunk> body, skin, stick, sampleLeft, sampleRight, fade;

    while (length > 0 && v.active)
    {
        int n = std::min (chunk, length);
        bool ends = false;

        // A fade ends before the sample whose gain would reach 0.
        if (v.fading)
        {
            for (int i = 0; i < n; ++i)
            {
                v.fadeGain -= v.fadeStep;
                if (v.fadeGain <= 0.0f)
                {
                    n = i;
                    ends = true;
                    break;
                }
                fade[(size_t) i] = v.fadeGain;
            }
        }

        const int bodyEnd = v.body.render (body.data(), n, v.sampleRateF);
        const int skinEnd = v.skin.render (skin.data(), n);
        const int stickEnd = v.stick.render (stick.data(), n);
        const int sampleEnd = v.sample.render (sampleLeft.data(), sampleRight.data(), n);

        // A voice that is not fading ends with the sample in which its last layer finished.
        if (! v.fading)
        {
            const int lastEnd = std::max ({ bodyEnd, skinEnd, stickEnd, sampleEnd });
            if (lastEnd < n)
            {
                n = lastEnd + 1;
                ends = true;
            }
        }

        const float g = v.voiceGain;
        for (int i = 0; i < n; ++i)
        {
            const auto k = (size_t) i;
            float mono = (skin[k] + body[k] + stick[k]) * g;
            float sl = sampleLeft[k] * g;
            float sr = sampleRight[k] * g;
            // The skin's noise does not make the other drums ring.
            float excitation = (body[k] + stick[k]) * g + (sl + sr) * 0.5f;

            if (v.fading)
            {
                mono *= fade[k];
                sl *= fade[k];
                sr *= fade[k];
                excitation *= fade[k];
            }

            if (send != nullptr)
                send[start + i] += excitation;

            const float l = (sl + mono) * v.pan.left;
            const float r = (sr + mono) * v.pan.right;
            if (right != nullptr)
            {
                left[start + i] += l;
                right[start + i] += r;
            }
            else
            {
                left[start + i] += l + r;
            }
        }

        v.age += n;
        start += n;
        length -= n;

        if (ends)
            v.active = false;
    }
}
} // namespace kv
