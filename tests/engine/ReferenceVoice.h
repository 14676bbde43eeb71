/*
 * Gives a tom voice computed one sample at a time, used to check the engine's voice. The
 * constructor turns the voice settings and the hit's values into frequencies, gains, envelopes and
 * filters for three layers: a pair of body oscillators, filtered skin noise and filtered stick
 * noise. `renderToEnd` sums the layers sample by sample until all three envelopes finish. The skin
 * layer goes only to the dry sides, while the send carries the body and stick layers. `plainNoise`
 * feeds both noise layers from seeds taken from the hit's hash.
 */
#pragma once

#include "engine/Hit.h"
#include "engine/VoiceSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace kv::test
{
// The noise layers' source written out: the next SplitMix64 output's top 24 bits as 2u - 1.
inline float plainNoise (uint64_t& state)
{
    // A Weyl step followed by two xor-shift-multiply rounds. The top 24 bits are then scaled by
    // 2^−24, so u lies in [0, 1) and the result in [−1, 1).
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    const float u = (float) (z >> 40) * (1.0f / 16777216.0f);
    return 2.0f * u - 1.0f;
}

// A tom voice written as plainly as possible, one sample at a time, with the library's sine,
// exponential and power of two wherever the formulas have them. The engine's voice is measured
// against it: whatever the engine does to run faster must not change what it plays.
class ReferenceVoice
{
public:
    struct Output
    {
        std::vector<float> left, right, send;
    };

    ReferenceVoice (const VoiceSettings& s, const HitParams& hit, double rate) : sampleRate (rate)
    {
        // Semitones and the hit's cents are summed in cents. For example, 12 semitones and 0 cents
        // give 2 × tuneHz.
        baseFrequency = std::exp2 ((s.pitchSemitones * 100.0f + hit.pitchOffsetCents) / 1200.0f) * s.tuneHz;
        detuneRatio = std::exp2 (s.bodyDetuneSemitones / 12.0f);
        shape = s.bodyShape;
        depth = s.bodyPitchEnvSemitones;
        pitchTime = s.bodyPitchTimeMs * 0.001f;
        bodyGain = dbToGainPlain (s.bodyLevelDb);
        bodyEnv.start (hit.attackOffsetMs + s.bodyAttackMs, hit.decayFactor * s.decayMs, rate);

        const float tone = hit.toneOffset + s.skinTone;
        // The clamped tone sweeps the cutoffs exponentially: the highpass from 120 Hz to 2500 Hz
        // and the lowpass from 2500 Hz to 18 kHz. At p = 0.5 that gives about 548 Hz and 6708 Hz.
        const double p = std::clamp (tone, 0.0f, 1.0f);
        skinGain = hit.skinFactor * dbToGainPlain (s.skinLevelDb + hit.skinLevelAddDb);
        skinEnv.start (hit.attackOffsetMs + s.skinAttackMs, hit.decayFactor * s.skinDecayMs, rate);
        // Each noise layer seeds from the hit hash, xored with a different constant per layer. The
        // skin and stick layers therefore differ, yet each repeats exactly for the same strike.
        skinNoise = hit.hash ^ 0x534B494Eull;
        // Filters 0 and 1 are a cascaded highpass and filters 2 and 3 a cascaded lowpass, so the
        // skin noise passes through four one-poles.
        for (int i = 0; i < 2; ++i)
        {
            skinFilters[i].setup (120.0 * std::pow (2500.0 / 120.0, p), rate, true);
            skinFilters[i + 2].setup (2500.0 * std::pow (18000.0 / 2500.0, p), rate, false);
        }

        const double q = std::clamp (hit.toneOffset + s.stickSnap, 0.0f, 1.0f);
        stickGain = dbToGainPlain (s.stickLevelDb);
        // The stick layer has no attack, so it starts at full level.
        stickEnv.start (0.0f, hit.decayFactor * s.stickDecayMs, rate);
        stickNoise = hit.hash ^ 0x535449434Bull;
        for (auto& f : stickFilters)
            f.setup (800.0 * std::pow (14000.0 / 800.0, q), rate, false);

        voiceGain = dbToGainPlain (hit.levelDb + s.levelDb);
        // Constant-power pan: −1 gives angle 0 (left only), 0 gives π/4 (0.7071 each side), and +1
        // gives π/2 (right only).
        const double angle = ((double) std::clamp (hit.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
        leftGain = (float) std::cos (angle);
        rightGain = (float) std::sin (angle);
    }

    // Renders until every layer has finished (the voice is not fading).
    Output renderToEnd (int maxSamples)
    {
        Output out;
        const auto srF = (float) sampleRate;

        for (int n = 0; n < maxSamples; ++n)
        {
            float body = 0.0f;
            if (! bodyEnv.done)
            {
                const float e = bodyEnv.step();
                // The pitch starts `depth` semitones above the base and falls back exponentially;
                // after `pitchTime` seconds only depth / e remains.
                const float f = baseFrequency * std::exp2 (depth * std::exp (-(elapsed / srF) / pitchTime) / 12.0f);
                // Both waves are read before the phases advance, so the first sample uses phase 0.
                const float a = wave (phase1);
                const float b = wave (phase2);
                phase1 = fraction (phase1 + f / srF);
                phase2 = fraction (phase2 + f * detuneRatio / srF);
                elapsed += 1.0f;
                body = (a + b) * 0.5f * e * bodyGain;
            }

            float skin = 0.0f;
            if (! skinEnv.done)
            {
                float x = plainNoise (skinNoise);
                for (auto& f : skinFilters)
                    x = f.step (x);
                skin = skinEnv.step() * x * skinGain;
            }

            float stick = 0.0f;
            if (! stickEnv.done)
            {
                float x = plainNoise (stickNoise);
                for (auto& f : stickFilters)
                    x = f.step (x);
                stick = stickEnv.step() * x * stickGain;
            }

            const float mono = (skin + body + stick) * voiceGain;
            out.send.push_back ((body + stick) * voiceGain);
            out.left.push_back (mono * leftGain);
            out.right.push_back (mono * rightGain);

            // The loop breaks only after writing the sample on which the last envelope finished,
            // so that sample is part of the output.
            if (bodyEnv.done && skinEnv.done && stickEnv.done)
                break;
        }
        return out;
    }

private:
    // Linear attack, then an exponential decay that falls 60 dB over the decay time. The envelope
    // counts as done once it drops below 1e−6, that is, −120 dB.
    struct Envelope
    {
        bool attack = false, done = false;
        float level = 0.0f, increment = 0.0f, multiplier = 0.0f;

        void start (float attackMs, float decayMs, double rate)
        {
            if (attackMs <= 0.0f)
            {
                level = 1.0f;
                attack = false;
                increment = 0.0f;
            }
            else
            {
                level = 0.0f;
                attack = true;
                // For example, a 10 ms attack at 48 kHz takes 480 steps of 1/480 each.
                increment = 1.0f / (float) ((double) attackMs * 0.001 * rate);
            }
            // The multiplier raised to the number of decay samples equals 1/1000. For example, 100
            // ms at 48 kHz spreads that over 4800 samples.
            multiplier = (float) std::exp (-std::log (1000.0) / ((double) decayMs * 0.001 * rate));
            done = false;
        }

        float step()
        {
            if (done)
                return 0.0f;
            if (attack)
            {
                level += increment;
                if (level >= 1.0f)
                {
                    level = 1.0f;
                    attack = false;
                    // The step that reaches the top returns exactly 1, and the decay begins on the
                    // next step.
                    return 1.0f;
                }
                return level;
            }
            const float out = level;
            level *= multiplier;
            if (level < 0.000001f)
            {
                level = 0.0f;
                done = true;
            }
            return out;
        }
    };

    // A one-pole filter with a trapezoidal integrator and a tan-prewarped cutoff. The highpass
    // output is the input minus the lowpass output.
    struct Filter
    {
        float g = 0.0f, s = 0.0f;
        bool hp = false;

        void setup (double fc, double rate, bool highpass)
        {
            // The cutoff is held below 0.49 of the rate, so the tan stays finite.
            const double t = std::tan (std::numbers::pi * std::min (fc, 0.49 * rate) / rate);
            g = (float) (t / (t + 1.0));
            hp = highpass;
        }

        float step (float x)
        {
            const float v = (x - s) * g;
            const float y = v + s;
            s = y + v;
            return hp ? x - y : y;
        }
    };

    // −60 dB and below count as silence (gain 0), not as 0.001.
    static float dbToGainPlain (float db) { return db <= -60.0f ? 0.0f : std::pow (10.0f, db * 0.05f); }

    float wave (float x) const
    {
        // The triangle is 0 at x = 0, 0.5 and 1, peaks at +1 at x = 0.25 and −1 at x = 0.75.
        // `shape` blends it in from a pure sine (0) to a pure triangle (1).
        const float tri = x < 0.25f ? 4.0f * x : (x < 0.75f ? 2.0f - 4.0f * x : 4.0f * x - 4.0f);
        return (1.0f - shape) * std::sin (2.0f * std::numbers::pi_v<float> * x) + shape * tri;
    }

    // Wraps a phase back into [0, 1).
    static float fraction (float x) { return x - std::floor (x); }

    double sampleRate;
    float baseFrequency = 0, detuneRatio = 1, shape = 0, depth = 0, pitchTime = 0, bodyGain = 0;
    float phase1 = 0, phase2 = 0, elapsed = 0;
    Envelope bodyEnv, skinEnv, stickEnv;
    float skinGain = 0, stickGain = 0;
    uint64_t skinNoise = 0, stickNoise = 0;
    Filter skinFilters[4], stickFilters[2];
    float voiceGain = 0, leftGain = 0, rightGain = 0;
};
} // namespace kv::test
