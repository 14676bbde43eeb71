#include "engine/SampleLayer.h"

#include "engine/Decibels.h"

#include <algorithm>
#include <cmath>

namespace kv
{
namespace
{
// The tone knob's centre leaves the sound unfiltered; below it a lowpass falls from 18 kHz to
// 800 Hz, above it a highpass rises from 20 Hz to 2 kHz.
constexpr float toneCentre = 0.5f;
constexpr float toneBypassWidth = 0.0001f;
constexpr float lowpassTopHz = 18000.0f;
constexpr float lowpassBottomHz = 800.0f;
constexpr float highpassBottomHz = 20.0f;
constexpr float highpassTopHz = 2000.0f;

bool isOutside (double position, int numFrames) noexcept
{
    return ! (position >= 0.0 && position < (double) numFrames);
}
} // namespace

void SampleLayer::reset() noexcept
{
    *this = SampleLayer();
}

void SampleLayer::start (const VoiceSettings& settings, const HitParams& hit, const SampleView& sample,
                         double sampleRate) noexcept
{
    // Transpose with the tom: relative to the sample's own pitch, or to tom 2 when it has none.
    auto reference = sample.present && sample.detectedPitch > 0.0f ? sample.detectedPitch : settings.sampleReferenceTuneHz;
    if (! (reference > 0.0f))
        reference = 1.0f;
    const auto followRatio = settings.sampleFollowTune ? settings.tuneHz / reference : 1.0f;

    gain = dbToGain (settings.sampleLevelDb);
    reversed = settings.sampleReverse;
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

    envelope.start (hit.attackOffsetMs + settings.sampleAttackMs, hit.decayFactor * settings.sampleDecayMs, sampleRate);

    const auto semitones = settings.pitchSemitones + settings.samplePitchSemitones + hit.pitchOffsetCents / 100.0f;
    increment = std::pow (2.0, (double) semitones / 12.0) * (double) followRatio;
    if (reversed)
        increment = -increment;

    firstFrame = (double) settings.sampleStartMs * 0.001 * sampleRate;
    position = reversed ? (double) numFrames - 1.0 - firstFrame : firstFrame;

    // A step that is not a number would never carry the read position out of the sample.
    if (isOutside (position, numFrames) || ! std::isfinite (increment))
    {
        finished = true;
        return;
    }

    setupToneFilter (hit.toneOffset + settings.sampleTone, sampleRate);
}

void SampleLayer::setupToneFilter (float tone, double sampleRate) noexcept
{
    const auto g = std::clamp (tone, 0.0f, 1.0f);
    bypass = std::abs (g - toneCentre) < toneBypassWidth;

    const bool highpass = g > toneCentre;
    const auto cutoff = highpass
                          ? highpassBottomHz * std::pow (highpassTopHz / highpassBottomHz, (g - toneCentre) * 2.0f)
                          : lowpassTopHz * std::pow (lowpassBottomHz / lowpassTopHz, (toneCentre - g) * 2.0f);

    // Set up (and cleared) even when bypassed, so every start leaves the filters in one state.
    for (auto& filter : filters)
        filter.setup ((double) cutoff, sampleRate, highpass);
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
        // Near the ends the missing neighbours are silence.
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
        left = filters[1].process (filters[0].process (left));
        right = filters[3].process (filters[2].process (right));
    }

    const auto e = envelope.next() * gain;
    position += increment;

    // This frame still counts; the layer is silent from the next one on.
    if (isOutside (position, numFrames) || envelope.isDone())
        finished = true;

    return { left * e, right * e };
}

int SampleLayer::render (float* left, float* right, int n) noexcept
{
    if (finished)
    {
        std::fill (left, left + n, 0.0f);
        std::fill (right, right + n, 0.0f);
        return -1;
    }

    for (int i = 0; i < n; ++i)
    {
        const auto frame = step();
        left[i] = frame.left;
        right[i] = frame.right;

        if (finished)
        {
            std::fill (left + i + 1, left + n, 0.0f);
            std::fill (right + i + 1, right + n, 0.0f);
            return i;
        }
    }
    return n;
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
