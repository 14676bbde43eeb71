#include "engine/SampleLayer.h"

#include "common/Decibels.h"
#include "common/Pitch.h"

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

void SampleLayer::start (const VoiceSettings& settings, const HitParams& hit, const SampleView& sample, double sampleRate) noexcept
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
    stereoData = sample.stereo;
    numFrames = sample.present && sample.left != nullptr ? sample.length : 0;
    increment = 0.0;
    firstFrame = 0.0;

    if (numFrames <= 0)
    {
        finished = true;
        return;
    }

    envelope.start (hit.attackOffsetMs + settings.sampleAttackMs, hit.decayFactor * settings.sampleDecayMs, sampleRate);

    const auto semitones = settings.pitchSemitones + settings.samplePitchSemitones + hit.pitchOffsetCents / centsPerSemitone;
    increment = semitonesToRatio ((double) semitones) * (double) followRatio;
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
    const auto cutoff = highpass ? highpassBottomHz * std::pow (highpassTopHz / highpassBottomHz, (g - toneCentre) * 2.0f)
                                 : lowpassTopHz * std::pow (lowpassBottomHz / lowpassTopHz, (toneCentre - g) * 2.0f);

    // Set up (and cleared) even when bypassed, so every start leaves the filters in one state.
    OnePole::setupEach (filters, (double) cutoff, sampleRate, highpass);
}

float SampleLayer::readInterpolated (const float* data, int index, const Weights& w) const noexcept
{
    if (index >= 1 && index + 2 < numFrames)
        return data[index - 1] * w[0] + data[index] * w[1] + data[index + 1] * w[2] + data[index + 2] * w[3];

    // Near the ends the missing neighbours are silence.
    const auto frame = [data, this] (int i) noexcept { return i >= 0 && i < numFrames ? data[i] : 0.0f; };
    return frame (index - 1) * w[0] + frame (index) * w[1] + frame (index + 1) * w[2] + frame (index + 2) * w[3];
}

SampleLayer::Output SampleLayer::step() noexcept
{
    if (finished)
        return {};

    const auto index = (int) position;                                          // never negative while playing: truncation is the floor
    const auto weights = lagrangeWeights ((float) (position - (double) index)); // one set for both channels

    auto left = readInterpolated (leftData, index, weights);
    auto right = rightData != nullptr ? readInterpolated (rightData, index, weights) : left;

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

    for (int done = 0; done < n; done += maxRun)
    {
        const int length = std::min (maxRun, n - done);
        const int end = renderRun (left + done, right + done, length);
        if (end < length)
        {
            std::fill (left + done + end + 1, left + n, 0.0f);
            std::fill (right + done + end + 1, right + n, 0.0f);
            return done + end;
        }
    }
    return n;
}

// The same arithmetic as step(), one stage at a time over a short run so each stage's state stays
// in registers: read and interpolate, then the tone filters, then the envelope.
int SampleLayer::renderRun (float* left, float* right, int length) noexcept
{
    // Read positions first: the run ends after the frame whose step leaves the sample.
    int count = length;
    bool leftTheSample = false;
    std::array<double, maxRun> at;
    double next = position;
    for (int i = 0; i < length; ++i)
    {
        at[(size_t) i] = next;
        next += increment;
        if (isOutside (next, numFrames))
        {
            count = i + 1;
            leftTheSample = true;
            break;
        }
    }
    position = next;

    // Frame indices and interpolation weights for the whole run (the positions never leave
    // [0, numFrames) here, so truncation is their floor).
    std::array<int, maxRun> index;
    std::array<float, maxRun> w0, w1, w2, w3;
    int lowest = numFrames, highest = -1;
    for (int i = 0; i < count; ++i)
    {
        const auto k = (size_t) i;
        index[k] = (int) at[k];
        const auto w = lagrangeWeights ((float) (at[k] - (double) index[k]));
        w0[k] = w[0];
        w1[k] = w[1];
        w2[k] = w[2];
        w3[k] = w[3];
        lowest = std::min (lowest, index[k]);
        highest = std::max (highest, index[k]);
    }

    const auto interpolateRun = [&] (const float* frames, float* out) noexcept
    {
        if (lowest >= 1 && highest + 2 < numFrames)
        {
            for (int i = 0; i < count; ++i)
            {
                const auto k = (size_t) i;
                const auto* f = frames + index[k] - 1;
                out[i] = f[0] * w0[k] + f[1] * w1[k] + f[2] * w2[k] + f[3] * w3[k];
            }
        }
        else
        {
            // Near the ends the missing neighbours are silence.
            for (int i = 0; i < count; ++i)
            {
                const auto k = (size_t) i;
                out[i] = readInterpolated (frames, index[k], { w0[k], w1[k], w2[k], w3[k] });
            }
        }
    };

    interpolateRun (leftData, left);
    if (rightData != nullptr)
        interpolateRun (rightData, right);
    else
        std::copy (left, left + count, right);

    if (! bypass)
    {
        // Both channels in one pass: their filter chains are independent, so they overlap.
        auto l1 = filters[0], l2 = filters[1], r1 = filters[2], r2 = filters[3];
        for (int i = 0; i < count; ++i)
        {
            left[i] = l2.process (l1.process (left[i]));
            right[i] = r2.process (r1.process (right[i]));
        }
        filters = { l1, l2, r1, r2 };
    }

    auto shape = envelope;
    int end = count;
    for (int i = 0; i < count; ++i)
    {
        const auto e = shape.next() * gain;
        left[i] *= e;
        right[i] *= e;
        if (shape.isDone())
        {
            end = i + 1;
            break;
        }
    }
    envelope = shape;

    if (end == length && ! leftTheSample)
        return length;

    // The frame in which the layer finished still counts; it is silent from the next one on.
    finished = true;
    std::fill (left + end, left + length, 0.0f);
    std::fill (right + end, right + length, 0.0f);
    return end - 1;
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
