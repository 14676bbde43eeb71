#pragma once

#include "common/BlockTiming.h"
#include "engine/Hit.h"
#include "engine/NoiseSource.h"
#include "engine/OnePole.h"
#include "engine/PitchGlide.h"
#include "engine/SampleLayer.h"
#include "engine/SampleView.h"
#include "engine/VoiceEnvelope.h"
#include "engine/VoiceSettings.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kv
{
struct VoiceLaneBank;

// Where the skin and stick filters sit for a tone or snap setting (clamped to 0..1 first).
double skinHighpassCutoff (float tone) noexcept;
double skinLowpassCutoff (float tone) noexcept;
double stickLowpassCutoff (float snap) noexcept;

// Equal-power pan law: the left and right gains for a pan of -1 (left) to 1 (right).
struct PanGains
{
    float left;
    float right;
};

PanGains panGains (float pan) noexcept;

// One strike of one tom: a pitched body, a skin noise, a stick click and the sample layer, each
// with its own envelope. Started once, then rendered block after block until every layer has died
// away, or faded out over 3 ms after it was stolen. Plain copyable state: a stolen voice is handed
// to a fade voice by copying it.
class TomVoice
{
public:
    // The lane renderer copies the running state in and out.
    friend struct VoiceLaneBank;

    // Stolen voices fade out linearly over this time.
    static constexpr double fadeSeconds = 0.003;

    void prepare (double newSampleRate) noexcept;

    // Inactive and not fading.
    void reset() noexcept;

    void start (const VoiceSettings& settings, const HitParams& hit, const SampleView& sampleView) noexcept;

    // Turns this copy of a stolen voice into its fade-out: every layer keeps running, scaled by a
    // gain falling linearly from 1 to silence.
    void beginFade() noexcept;

    bool isActive() const noexcept { return active; }
    bool isFading() const noexcept { return fading; }
    int32_t getAge() const noexcept { return age; }
    float getFadeGain() const noexcept { return fadeGain; }

    // Read position of the sample layer as a fraction 0..1 of the sample, or -1 when the voice plays
    // no sample or has read past its ends.
    float samplePlayhead() const noexcept;

    // Adds the voice into left/right over [start, start + length). Without a right channel both
    // sides go to the left one; without a send channel nothing goes to the sympathy stage.
    friend void renderVoice (TomVoice& voice, float* left, float* right, float* send, int start, int length) noexcept;

private:
    // Longest run a layer renders at once (runs live on the stack).
    static constexpr int maxRun = 64;

    // Each layer renders a run of samples on its own (layers never interact before the mix) and
    // reports the index of the sample in which it finished: -1 when it had finished before the
    // run, n when it is still sounding. After finishing a layer writes zeros.
    struct Body
    {
        VoiceEnvelope envelope;
        PitchGlide glide;
        float gain = 0.0f;
        float shape = 0.0f;
        float baseFrequency = 0.0f;
        float detuneRatio = 1.0f;
        float phase1 = 0.0f;
        float phase2 = 0.0f;

        int render (float* out, int n, float sampleRateF) noexcept;
    };

    struct Skin
    {
        VoiceEnvelope envelope;
        float gain = 0.0f;
        NoiseSource noise;
        std::array<OnePole, 4> filters; // two highpass, then two lowpass

        int render (float* out, int n) noexcept;
    };

    struct Stick
    {
        VoiceEnvelope envelope;
        float gain = 0.0f;
        NoiseSource noise;
        std::array<OnePole, 2> filters; // lowpass

        int render (float* out, int n) noexcept;
    };

    // ---- Sample layer seam -----------------------------------------------------------------
    // -----------------------------------------------------------------------------------------

    double sampleRate = fallbackSampleRate;
    float sampleRateF = (float) fallbackSampleRate;

    bool active = false;
    bool fading = false;
    int32_t age = 0;
    float fadeGain = 1.0f;
    float fadeStep = 0.0f;

    Body body;
    Skin skin;
    Stick stick;
    SampleLayer sample; // starts with the voice, mixes its own stereo pair, keeps the voice alive while it plays

    float voiceGain = 0.0f;
    PanGains pan { 0.0f, 0.0f };
};

void renderVoice (TomVoice& voice, float* left, float* right, float* send, int start, int length) noexcept;
} // namespace kv
