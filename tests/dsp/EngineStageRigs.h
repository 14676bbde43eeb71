#pragma once

#include "StageRig.h"
#include "common/EditorLink.h"
#include "common/Toms.h"
#include "engine/OnePole.h"
#include "engine/SampleLayer.h"
#include "engine/ScheduledHitBuilder.h"
#include "engine/Sympathy.h"
#include "engine/SympathyResonator.h"
#include "engine/TomVoice.h"
#include "engine/VoicePool.h"
#include "engine/VoiceSettings.h"

#include "support/AudioFixtures.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

// Rigs for the voice's stages and the engine's. The voices take no input: they are struck, and
// their output replaces the block.
namespace kv::test
{
// A second of loud stereo noise as the user's sample, prepared at the rate.
inline SamplePtr loudSample (double sampleRate)
{
    return makeLoadedSample (makeNoiseBuffer (2, (int) sampleRate, 17, loudLevel), sampleRate);
}

// The hit of a full-velocity strike of `tom`, with the per-hit variation the parameters ask for; the same
// every time, so that a voice struck again after a reset can be compared with one struck afresh.
inline ScheduledHit fullHit (const RawParameters& params, int tom, double sampleRate)
{
    BlockTiming timing;
    timing.sampleRate = sampleRate;
    int32_t hitCounter = 0;
    return makeScheduledHit (tomNotes[(size_t) tom], tom, 1.0f, 0, timing, params, 0, hitCounter);
}

// Left lowpass, right highpass; cutoffs from the lowest the voices use to far past the limit the
// filter holds them at.
struct OnePoleRig
{
    static constexpr const char* name = "OnePole";
    static constexpr float maxGain = 2.0f; // the lowpass never overshoots; the highpass is the input less it

    void configure (Extreme extreme)
    {
        lowpassHz = endOfRange (extreme, 0, 20.0, 30000.0);
        highpassHz = endOfRange (extreme, 1, 20.0, 30000.0);
    }

    void prepare (double sampleRate)
    {
        lowpass.setup (lowpassHz, sampleRate, false);
        highpass.setup (highpassHz, sampleRate, true);
    }

    void strike() {}

    void reset()
    {
        lowpass.reset();
        highpass.reset();
    }

    void process (float* left, float* right, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = lowpass.process (left[i]);
            right[i] = highpass.process (right[i]);
        }
    }

    OnePole lowpass, highpass;
    double lowpassHz = 0.0, highpassHz = 0.0;
};

// One resonator a side, from the lowest tune to the highest frequency the sympathy stage ever
// asks of it (49 % of the rate).
struct SympathyResonatorRig
{
    static constexpr const char* name = "SympathyResonator";
    static constexpr float maxGain = 144.0f; // at its centre: 12 per band-pass, the last one's input scaled down by 12

    void configure (Extreme extreme)
    {
        for (int side = 0; side < 2; ++side)
            highest[(size_t) side] = atMaximum (extreme, side);
    }

    void prepare (double sampleRate)
    {
        for (size_t side = 0; side < 2; ++side)
            coefficients[side] = SympathyResonator::coefficientsFor (highest[side] ? OnePole::maxCutoffRatio * sampleRate : 60.0,
                                                                     sampleRate);
        reset();
    }

    void strike() {}

    void reset()
    {
        for (auto& resonator : resonators)
            resonator.reset();
    }

    void process (float* left, float* right, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = resonators[0].process (left[i], coefficients[0]);
            right[i] = resonators[1].process (right[i], coefficients[1]);
        }
    }

    std::array<SympathyResonator, 2> resonators;
    std::array<SvfCoefficients, 2> coefficients {};
    std::array<bool, 2> highest {};
};

// The block's input is what the toms send (left to toms 1 and 3, right to tom 2); the output is
// the resonance the stage adds to the three toms, summed to a stereo pair.
struct SympathyRig : PreparedStageRig<Sympathy>
{
    static constexpr const char* name = "Sympathy";
    // Two toms' sends drive the noise, through a resonator (SympathyResonatorRig) scaled by 15 / 12.
    static constexpr float maxGain = 2.0f * SympathyResonatorRig::maxGain * 15.0f / 12.0f;

    void process (float* left, float* right, int numSamples)
    {
        for (auto& channel : toms)
            channel.assign ((size_t) numSamples, 0.0f);
        const std::array<const float*, numToms> send { left, right, left };
        std::array<float*, 2 * numToms> tomPointers {};
        for (size_t c = 0; c < toms.size(); ++c)
            tomPointers[c] = toms[c].data();

        stage.beginBlock (store.raw());
        if (stage.isActive())
            stage.process (send.data(), tomPointers.data(), numSamples);
        stage.updateMeters (send.data(), numSamples, meters);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto k = (size_t) i;
            left[i] = toms[0][k] + toms[2][k] + toms[4][k];
            right[i] = toms[1][k] + toms[3][k] + toms[5][k];
        }
    }

    std::array<std::vector<float>, 2 * numToms> toms;
    std::array<std::atomic<float>, numToms> meters {};
};

struct SampleLayerRig : ParameterRig
{
    static constexpr const char* name = "SampleLayer";
    static constexpr float maxGain = 12.0f; // +6 dB of level, two one-pole highpasses (at most 2 each), interpolation's overshoot

    void prepare (double sampleRate)
    {
        rate = sampleRate;
        sample = loudSample (sampleRate);
    }

    void strike()
    {
        const auto hit = fullHit (store.raw(), 0, rate);
        stage.start (readVoiceSettings (store.raw(), 0, 0), hit.params, SampleView::of (sample.get()), rate);
    }

    void reset() { stage.reset(); }

    void process (float* left, float* right, int numSamples) { stage.render (left, right, numSamples); }

    SampleLayer stage;
    SamplePtr sample;
    double rate = 0.0;
};

struct TomVoiceRig : ParameterRig
{
    static constexpr const char* name = "TomVoice";
    // The sample layer and the three synthesised layers at their loudest, raised by up to 10 dB of voice level.
    static constexpr float maxGain = 64.0f;

    void prepare (double sampleRate)
    {
        rate = sampleRate;
        sample = loudSample (sampleRate);
        stage.prepare (sampleRate);
    }

    void strike()
    {
        const auto hit = fullHit (store.raw(), 0, rate);
        stage.start (readVoiceSettings (store.raw(), 0, 0), hit.params, SampleView::of (sample.get()));
    }

    void reset() { stage.reset(); }

    void process (float* left, float* right, int numSamples)
    {
        std::fill (left, left + numSamples, 0.0f);
        std::fill (right, right + numSamples, 0.0f);
        send.assign ((size_t) numSamples, 0.0f);
        renderVoice (stage, left, right, send.data(), 0, numSamples);
    }

    TomVoice stage;
    SamplePtr sample;
    std::vector<float> send;
    double rate = 0.0;
};

// Every tom struck at once; the output is the three toms' channels summed to a stereo pair.
struct VoicePoolRig : ParameterRig
{
    static constexpr const char* name = "VoicePool";
    static constexpr float maxGain = numToms * TomVoiceRig::maxGain;

    void prepare (double sampleRate)
    {
        rate = sampleRate;
        sample = loudSample (sampleRate);
        stage.prepare (sampleRate);
    }

    void strike()
    {
        for (int tom = 0; tom < numToms; ++tom)
            stage.startVoice (fullHit (store.raw(), tom, rate), store.raw(), 0, sample, SampleView::of (sample.get()), link);
    }

    // The pool has no reset of its own: preparing it again is what clears every voice.
    void reset() { stage.prepare (rate); }

    void process (float* left, float* right, int numSamples)
    {
        std::array<float*, 2 * numToms> tomPointers {};
        std::array<float*, numToms> sendPointers {};
        for (size_t c = 0; c < toms.size(); ++c)
        {
            toms[c].assign ((size_t) numSamples, 0.0f);
            tomPointers[c] = toms[c].data();
        }
        for (size_t c = 0; c < send.size(); ++c)
        {
            send[c].assign ((size_t) numSamples, 0.0f);
            sendPointers[c] = send[c].data();
        }

        stage.render (0, numSamples, tomPointers.data(), sendPointers.data());

        for (int i = 0; i < numSamples; ++i)
        {
            const auto k = (size_t) i;
            left[i] = toms[0][k] + toms[2][k] + toms[4][k];
            right[i] = toms[1][k] + toms[3][k] + toms[5][k];
        }
    }

    VoicePool stage;
    EditorLink link;
    SamplePtr sample;
    std::array<std::vector<float>, 2 * numToms> toms;
    std::array<std::vector<float>, numToms> send;
    double rate = 0.0;
};
} // namespace kv::test
