#include "engine/SampleLayer.h"

#include <algorithm>
#include <cmath>

namespace kv
{
namespace
{
constexpr float silenceFloorDb = -60.0f;

// The tone knob's centre leaves the sound unfiltered; below it a lowpass falls from 18 kHz to
// 800 Hz, above it a highpass rises from 20 Hz to 2 kHz.
constexpr float toneCentre = 0.5f;
constexpr float toneBypassWidth = 0.0001f;
constexpr float lowpassTopHz = 18000.0f;
constexpr float lowpassBottomHz = 800.0f;
constexpr float highpassBottomHz = 20.0f;
constexpr float highpassTopHz = 2000.0f;

constexpr double maxCutoffPerRate = 0.49;
constexpr float envelopeFloor = 0.000001f;     // -120 dB: the decay has ended
constexpr double decayFallRatio = 1000.0;      // the decay time is the time to fall by 60 dB

float dbToGain (float decibels) noexcept
{
    return decibels <= silenceFloorDb ? 0.0f : std::pow (10.0f, decibels * 0.05f);
}

bool isOutside (double position, int numFrames) noexcept
{
    return ! (position >= 0.0 && position < (double) numFrames);
}
} // namespace

SampleLayerSettings SampleLayerSettings::read (const RawParameters& params, const HitParams& hit, int tom,
                                               float levelCutDb) noexcept
{
    SampleLayerSettings s;
    s.startMs = params[sampleStart];
    s.pitchSemitones = params[pitch] + params[samplePitch] + hit.pitchOffsetCents / 100.0f;
    s.tone = hit.toneOffset + params[sampleTone];
    s.attackMs = hit.attackOffsetMs + params[sampleAttack];
    s.decayMs = hit.decayFactor * params[sampleDecay];
    s.levelDb = params[sampleLevel] - levelCutDb;
    s.reverse = params.isOn (sampleReverse);
    s.followTune = params.isOn (sampleFollowTune);
    s.tomTuneHz = params[tomTune (std::clamp (tom, 0, numToms - 1))];
    s.referenceTuneHz = params[tom2Tune];
    return s;
}

//==============================================================================
void SampleLayer::Envelope::start (float attackMs, float decayMs, double sampleRate) noexcept
{
    if (attackMs <= 0.0f)
    {
        level = 1.0f;
        attacking = false;
        attackIncrement = 0.0f;
    }
    else
    {
        level = 0.0f;
        attacking = true;
        attackIncrement = 1.0f / (float) ((double) attackMs * 0.001 * sampleRate);
    }

    // A decay that is not positive (a negative decay would make the level grow without bound)
    // ends the envelope after its first sample.
    const auto decaySamples = (double) decayMs * 0.001 * sampleRate;
    decayMultiplier = decaySamples > 0.0
                        ? (float) std::exp (-std::log (decayFallRatio) / decaySamples)
                        : 0.0f;
    done = false;
}

float SampleLayer::Envelope::step() noexcept
{
    if (done)
        return 0.0f;

    if (attacking)
    {
        level += attackIncrement;
        if (level >= 1.0f)
        {
            level = 1.0f;
            attacking = false;
            return 1.0f;
        }
        return level;
    }

    const auto output = level;
    level *= decayMultiplier;
    if (level < envelopeFloor)
    {
        level = 0.0f;
        done = true;
    }
    return output;
}

void SampleLayer::OnePole::setup (float cutoffHz, double sampleRate, bool isHighpass) noexcept
{
    const auto limited = std::min ((double) cutoffHz, maxCutoffPerRate * sampleRate);
    const auto g = std::tan (juce::MathConstants<double>::pi * limited / sampleRate);
    coefficient = (float) (g / (g + 1.0));
    state = 0.0f;
    highpass = isHighpass;
}

float SampleLayer::OnePole::process (float x) noexcept
{
    const auto v = (x - state) * coefficient;
    const auto y = v + state;
    state = y + v;
    return highpass ? x - y : y;
}

//==============================================================================
void SampleLayer::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    reset();
}

void SampleLayer::reset() noexcept
{
    leftData = nullptr;
    rightData = nullptr;
    numFrames = 0;
    gain = 0.0f;
    position = 0.0;
    increment = 0.0;
    firstFrame = 0.0;
    reversed = false;
    bypass = true;
    finished = true;
}

void SampleLayer::start (const SampleLayerSettings& settings, const SampleView& sample) noexcept
{
    // Transpose with the tom: relative to the sample's own pitch, or to tom 2 when it has none.
    auto reference = sample.present && sample.detectedPitch > 0.0f ? sample.detectedPitch : settings.referenceTuneHz;
    if (! (reference > 0.0f))
        reference = 1.0f;
    const auto followRatio = settings.followTune ? settings.tomTuneHz / reference : 1.0f;

    gain = dbToGain (settings.levelDb);
    reversed = settings.reverse;
    finished = false;

    leftData = sample.left;
    rightData = sample.right;
    numFrames = sample.present && sample.left != nullptr ? sample.length : 0;
    increment = 0.0;
    firstFrame = 0.0;

    if (numFrames <= 0)
    {
        finished = true;
        return;
    }

    envelope.start (settings.attackMs, settings.decayMs, sampleRate);

    increment = std::pow (2.0, (double) settings.pitchSemitones / 12.0) * (double) followRatio;
    if (reversed)
        increment = -increment;

    firstFrame = (double) settings.startMs * 0.001 * sampleRate;
    position = reversed ? (double) numFrames - 1.0 - firstFrame : firstFrame;

    if (isOutside (position, numFrames) || ! std::isfinite (increment))
    {
        finished = true;
        return;
    }

    setupToneFilter (settings.tone);
}

void SampleLayer::setupToneFilter (float tone) noexcept
{
    const auto g = std::clamp (tone, 0.0f, 1.0f);
    bypass = std::abs (g - toneCentre) < toneBypassWidth;

    if (bypass)
    {
        for (auto* filter : { &left1, &left2, &right1, &right2 })
            filter->setup (lowpassTopHz, sampleRate, false);
        return;
    }

    const bool highpass = g > toneCentre;
    const auto cutoff = highpass
                          ? highpassBottomHz * std::pow (highpassTopHz / highpassBottomHz, (g - toneCentre) * 2.0f)
                          : lowpassTopHz * std::pow (lowpassBottomHz / lowpassTopHz, (toneCentre - g) * 2.0f);

    for (auto* filter : { &left1, &left2, &right1, &right2 })
        filter->setup (cutoff, sampleRate, highpass);
}

float SampleLayer::readInterpolated (const float* data, int index, float t) const noexcept
{
    float ym1, y0, y1, y2;
    if (index >= 1 && index + 2 < numFrames)
    {
        ym1 = data[index - 1];
        y0 = data[index];
        y1 = data[index + 1];
        y2 = data[index + 2];
    }
    else
    {
        const auto frame = [data, this] (int i) noexcept { return i >= 0 && i < numFrames ? data[i] : 0.0f; };
        ym1 = frame (index - 1);
        y0 = frame (index);
        y1 = frame (index + 1);
        y2 = frame (index + 2);
    }

    return ym1 * (-t * (t - 1.0f) * (t - 2.0f) / 6.0f)
         + y0 * ((t + 1.0f) * (t - 1.0f) * (t - 2.0f) / 2.0f)
         + y1 * (-(t + 1.0f) * t * (t - 2.0f) / 2.0f)
         + y2 * ((t + 1.0f) * t * (t - 1.0f) / 6.0f);
}

SampleLayer::Output SampleLayer::step() noexcept
{
    if (finished)
        return {};

    const auto whole = std::floor (position);
    const auto index = (int) whole;
    const auto t = (float) (position - whole);

    auto left = readInterpolated (leftData, index, t);
    auto right = rightData != nullptr ? readInterpolated (rightData, index, t) : left;

    if (! bypass)
    {
        left = left2.process (left1.process (left));
        right = right2.process (right1.process (right));
    }

    const auto e = envelope.step() * gain;
    position += increment;

    if (isOutside (position, numFrames) || envelope.isDone())
        finished = true;

    return { left * e, right * e };
}

void SampleLayer::render (float* left, float* right, float* send, int numSamples) noexcept
{
    for (int i = 0; i < numSamples && ! finished; ++i)
    {
        const auto out = step();
        if (right != nullptr)
        {
            left[i] += out.left;
            right[i] += out.right;
        }
        else
        {
            left[i] += out.left + out.right;
        }

        if (send != nullptr)
            send[i] += out.send();
    }
}

float SampleLayer::playheadFraction (int64_t age) const noexcept
{
    if (numFrames <= 0)
        return -1.0f;

    const auto travelled = (double) age * speed();
    const auto at = reversed ? (double) numFrames - 1.0 - firstFrame - travelled : firstFrame + travelled;
    return isOutside (at, numFrames) ? -1.0f : (float) (at / (double) numFrames);
}
} // namespace kv
