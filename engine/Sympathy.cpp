/*
 * Adds sympathetic ringing between the toms. Each tom follows the level of what the other two
 * send, weighted by how close their tunings are. Once that level reaches the threshold, a gate
 * opens on seeded noise, and the noise drives a fundamental resonator and a detuned one; these are
 * mixed by tone, panned and added into that tom's scratch channels. prepare sets the rate and
 * clears the state. beginBlock then recomputes the tuning coefficients only when their inputs
 * change, and process runs each block either in SIMD lanes through a SympathyLanes copy of the
 * state or tom by tom through stepTom.
 */
#include "engine/Sympathy.h"

#include "common/BlockTiming.h"
#include "common/Decibels.h"
#include "common/Pitch.h"
#include "common/Toms.h"
#include "engine/VoiceLanes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv
{
namespace
{
constexpr float attackSeconds = 0.001f;
constexpr float minDecayMs = 40.0f;
constexpr float noiseCutoffHz = 320.0f;
constexpr double maxFrequencyRatio = OnePole::maxCutoffRatio; // resonators are held below Nyquist too
constexpr float minTuneHz = 1.0f;                             // keeps the tuning-distance logarithms finite
constexpr float gateFloor = 0.000001f;                        // 120 dB below full: the stage falls idle
constexpr float outputScale = 15.0f;
constexpr uint64_t noiseSeedStride = 40503;
constexpr uint64_t noiseSeedSalt = 0x53594D50;

constexpr float meterFloorPeak = 0.00001f;
constexpr float meterSilenceDb = -100.0f;
constexpr float meterRangeDb = 40.0f;
constexpr float meterFallShare = 0.2f; // of the way towards a lower reading, per block

// The noise restarts from this seed whenever a tom's gate opens anew.
constexpr uint64_t noiseSeedFor (int tom) noexcept
{
    // Each tom gets its own fixed seed, because the products (tom + 1) x stride differ and the XOR
    // with one salt keeps them different. The three noises therefore differ, yet each one repeats.
    return (((uint64_t) tom + 1) * noiseSeedStride) ^ noiseSeedSalt;
}
} // namespace

void Sympathy::prepare (double newSampleRate)
{
    // A rate that is not positive falls back to the default, which keeps the divisions by the rate
    // below finite.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    for (auto& state : toms)
        for (auto& filter : state.noiseFilters)
            filter.setup (noiseCutoffHz, sampleRate, false);
    // This is the per-sample share of the gap that the follower and the gate close when rising. At
    // 48 kHz it is 1 - exp(-1/48), about 0.0206, which is roughly 63% of the way in 1 ms.
    attack = (float) (1.0 - std::exp (-1.0 / (sampleRate * (double) attackSeconds)));
    coefficientInputs.forget(); // the resonators and the release depend on the rate
    // The cleared state means no filter carries a value computed at the old rate into the new one.
    reset();
}

void Sympathy::reset() noexcept
{
    for (auto& state : toms)
    {
        state.follower = 0.0f;
        state.gate = 0.0f;
        state.active = false;
        state.idle = true;
        // The seed here does not matter for sound, since stepTom reseeds a tom whenever its gate
        // opens.
        state.noise.seed (0);
        for (auto& filter : state.noiseFilters)
            filter.reset();
        state.fundamental.reset();
        state.detuned.reset();
    }
}

void Sympathy::updateCoefficients (const RawParameters& params) noexcept
{
    const double detuneRatio = semitonesToRatio ((double) params[bodyDetune]);
    const double maxFrequency = maxFrequencyRatio * sampleRate;

    std::array<float, numToms> tunings {};
    for (int t = 0; t < numToms; ++t)
    {
        // Tunings are floored at 1 Hz so that the log2 of their ratios below stays finite.
        tunings[(size_t) t] = std::max (params[tomTune (t)], minTuneHz);

        const double f = tunings[(size_t) t];
        // Resonator frequencies are held to 0.49 x rate, and the detuned one uses the tune times
        // the body-detune ratio.
        fundamentalCoefficients[(size_t) t] = SympathyResonator::coefficientsFor (std::min (f, maxFrequency), sampleRate);
        detunedCoefficients[(size_t) t] = SympathyResonator::coefficientsFor (std::min (f * detuneRatio, maxFrequency), sampleRate);

        // This is a constant-power pan. Pan -1 gives angle 0 (left 1, right 0), and pan 0 gives
        // pi/4 (both about 0.707), so left squared plus right squared is always 1.
        const float angle = (std::clamp (params[tomPan (t)], -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        panLeft[(size_t) t] = std::cos (angle);
        panRight[(size_t) t] = std::sin (angle);
    }

    // Close tunings ring along strongly: equal weighs 1, an octave apart 1/2, two octaves 1/3.
    for (int t = 0; t < numToms; ++t)
        for (int j = 0; j < numToms; ++j)
            weights[(size_t) t][(size_t) j] = t == j ? 0.0f
                                                     : 1.0f / (std::abs (std::log2 (tunings[(size_t) t] / tunings[(size_t) j])) + 1.0f);

    threshold = dbToGain (params[sympathyThresh]);
    const double decayMs = std::max (params[sympathyDecay], minDecayMs);
    // Decay is held at 40 ms or more. At 48 kHz, a 500 ms decay gives decayToFloorMultiplier a
    // length of 24000 samples.
    release = decayToFloorMultiplier (decayMs * 0.001 * sampleRate);

    // The lanes' copy, with what prepare set (a new rate always brings this call after it).
    for (int t = 0; t < numToms; ++t)
    {
        // The lanes keep only the two cross weights per tom, in the order otherToms returns them,
        // which must match the order the lane code uses for the sends.
        const auto others = otherToms (t);
        lanes.firstWeight[t] = weights[(size_t) t][(size_t) others[0]];
        lanes.secondWeight[t] = weights[(size_t) t][(size_t) others[1]];
        const auto& f = fundamentalCoefficients[(size_t) t];
        const auto& d = detunedCoefficients[(size_t) t];
        lanes.fundamentalCoefficients[0][t] = f.a1;
        lanes.fundamentalCoefficients[1][t] = f.a2;
        lanes.fundamentalCoefficients[2][t] = f.a3;
        lanes.detunedCoefficients[0][t] = d.a1;
        lanes.detunedCoefficients[1][t] = d.a2;
        lanes.detunedCoefficients[2][t] = d.a3;
        lanes.panLeft[t] = panLeft[(size_t) t];
        lanes.panRight[t] = panRight[(size_t) t];
        lanes.noiseSeed[t] = noiseSeedFor (t);
    }
    // A single coefficient serves every noise filter because prepare sets them all to the same 320
    // Hz lowpass.
    lanes.noiseCoefficient = toms[0].noiseFilters[0].getCoefficient();
    lanes.attack = attack;
    lanes.release = release;
    lanes.threshold = threshold;
    lanes.gateFloor = gateFloor;
    lanes.outputScale = outputScale;
}

void Sympathy::beginBlock (const RawParameters& params) noexcept
{
    // The tunings, pans, threshold and decay seldom move: what follows from them is worked out
    // again only when one has.
    if (coefficientInputs.changed ({ params[bodyDetune], params[tomTune (0)], params[tomTune (1)], params[tomTune (2)], params[tomPan (0)],
                                     params[tomPan (1)], params[tomPan (2)], params[sympathyThresh], params[sympathyDecay] }))
        updateCoefficients (params);

    amount = params[sympathyAmount] / 100.0f;
    tone = params[sympathyTone];

    // These shares mirror the output mix in stepTom: tone 0 is all fundamental, and tone 1 is all
    // detuned.
    lanes.fundamentalShare = (1.0f - tone) * SympathyResonator::damping;
    lanes.detunedShare = tone * SympathyResonator::damping;
    lanes.amount = amount;
}

bool Sympathy::isActive() const noexcept
{
    // This depends only on the amount knob, not on whether any tom's gate is still releasing.
    return amount > 0.0f;
}

float Sympathy::excitation (int tom, const float* const* send, int index) const noexcept
{
    const auto others = otherToms (tom);
    const auto& w = weights[(size_t) tom];
    // A tom is never excited by itself, since its own weight is zero. For example, if the other
    // toms are tuned equal and an octave away, the excitation is send_a x 1 + send_b x 0.5.
    return send[others[0]][index] * w[(size_t) others[0]] + send[others[1]][index] * w[(size_t) others[1]];
}

void Sympathy::process (const float* const* send, float* const* tomScratch, int numSamples) noexcept
{
    // The lane path can decline. In that case the scalar loop below runs from the same untouched
    // tom state, because storeLanes ran only on success.
    if (getVoiceRendering() == VoiceRendering::lanes && processInLanes (send, tomScratch, numSamples))
        return;

    // Sample by sample with the three toms side by side: their filter chains are independent, so
    // the processor works on all three at once.
    for (int i = 0; i < numSamples; ++i)
        for (int t = 0; t < numToms; ++t)
        {
            float out = 0.0f;
            // The follower takes the absolute excitation. A false return means the tom is idle, so
            // nothing is added.
            if (stepTom (t, std::abs (excitation (t, send, i)), out))
            {
                // Scratch channels come in left/right pairs per tom (2t and 2t + 1). The ringing
                // is added to what is already there.
                tomScratch[2 * t][i] += out * panLeft[(size_t) t];
                tomScratch[2 * t + 1][i] += out * panRight[(size_t) t];
            }
        }
}

bool Sympathy::processInLanes (const float* const* send, float* const* tomScratch, int numSamples) noexcept
{
    loadLanes();
    if (! processSympathyLanes (lanes, send, tomScratch, numSamples))
        return false;
    storeLanes();
    return true;
}

void Sympathy::loadLanes() noexcept
{
    for (int t = 0; t < SympathyLanes::width; ++t)
    {
        // The fourth lane has no tom: idle, and silent since it receives nothing.
        if (t >= numToms)
        {
            lanes.idle[t] = 1.0f;
            continue;
        }
        const auto& state = toms[(size_t) t];
        lanes.follower[t] = state.follower;
        lanes.gate[t] = state.gate;
        lanes.active[t] = state.active ? 1.0f : 0.0f;
        lanes.idle[t] = state.idle ? 1.0f : 0.0f;
        // The raw noise state is copied, so the lanes continue the exact same sequence the scalar
        // path would.
        lanes.noise[t] = state.noise.state;
        for (size_t k = 0; k < state.noiseFilters.size(); ++k)
            lanes.noiseFilter[k][t] = state.noiseFilters[k].state;
        for (int k = 0; k < SympathyLanes::resonatorStages; ++k)
        {
            lanes.fundamental[k][0][t] = state.fundamental.stages[(size_t) k].s1;
            lanes.fundamental[k][1][t] = state.fundamental.stages[(size_t) k].s2;
            lanes.detuned[k][0][t] = state.detuned.stages[(size_t) k].s1;
            lanes.detuned[k][1][t] = state.detuned.stages[(size_t) k].s2;
        }
    }
}

void Sympathy::storeLanes() noexcept
{
    // Only the real toms are copied back; the padding lane's state is dropped.
    for (int t = 0; t < numToms; ++t)
    {
        auto& state = toms[(size_t) t];
        state.follower = lanes.follower[t];
        state.gate = lanes.gate[t];
        state.active = lanes.active[t] != 0.0f;
        state.idle = lanes.idle[t] != 0.0f;
        state.noise.state = lanes.noise[t];
        for (size_t k = 0; k < state.noiseFilters.size(); ++k)
            state.noiseFilters[k].state = lanes.noiseFilter[k][t];
        for (int k = 0; k < SympathyLanes::resonatorStages; ++k)
        {
            state.fundamental.stages[(size_t) k].s1 = lanes.fundamental[k][0][t];
            state.fundamental.stages[(size_t) k].s2 = lanes.fundamental[k][1][t];
            state.detuned.stages[(size_t) k].s1 = lanes.detuned[k][0][t];
            state.detuned.stages[(size_t) k].s2 = lanes.detuned[k][1][t];
        }
    }
}

bool Sympathy::stepTom (int tom, float level, float& out) noexcept
{
    auto& state = toms[(size_t) tom];

    // The follower rises by the attack share towards a louder level and otherwise falls by the
    // release multiplier each sample.
    if (level > state.follower)
        state.follower += (level - state.follower) * attack;
    else
        state.follower *= release;

    // The follower > 0 check keeps a zero threshold from opening the gate on pure silence.
    if (state.follower >= threshold && state.follower > 0.0f)
    {
        state.gate += (1.0f - state.gate) * attack;
        // The tom is reseeded only on the step from closed to open, so a held gate keeps its noise
        // running.
        if (! state.active)
            state.noise.seed (noiseSeedFor (tom)); // every new opening plays the same noise from its start
        state.active = true;
        state.idle = false;
    }
    else
    {
        state.active = false;
        // An idle tom returns at once and runs no filters until its follower crosses the threshold
        // again.
        if (state.idle)
            return false;

        state.gate *= release;
        // Below the floor, the resonators and noise filters are cleared, so the next opening
        // starts from silence rather than an old tail.
        if (state.gate < gateFloor)
        {
            state.gate = 0.0f;
            state.fundamental.reset();
            state.detuned.reset();
            for (auto& filter : state.noiseFilters)
                filter.reset();
            state.idle = true;
            return false;
        }
    }

    // The drive scales with both the follower and the gate, then passes through the two 320 Hz
    // lowpasses before reaching the resonators.
    float drive = state.noise.next() * state.follower * state.gate;
    drive = state.noiseFilters[0].process (drive);
    drive = state.noiseFilters[1].process (drive);

    const float ringing = state.fundamental.process (drive, fundamentalCoefficients[(size_t) tom]);
    const float partial = state.detuned.process (drive, detunedCoefficients[(size_t) tom]);
    out = ((1.0f - tone) * SympathyResonator::damping * ringing + tone * SympathyResonator::damping * partial) * outputScale * amount;
    return true;
}

void Sympathy::updateMeters (const float* const* send, int numSamples, std::array<std::atomic<float>, numToms>& meters) noexcept
{
    float peaks[numToms] {};
    // Peaks come from the lanes when that path succeeds; otherwise the loop below takes them. With
    // a null send, every peak stays 0 and the meters fall towards silence.
    const bool peaksTaken = send != nullptr && getVoiceRendering() == VoiceRendering::lanes
                            && sympathyExcitationPeaks (lanes, send, numSamples, peaks);
    for (int t = 0; t < numToms; ++t)
    {
        float& peak = peaks[t];
        if (send != nullptr && ! peaksTaken)
            for (int i = 0; i < numSamples; ++i)
                peak = std::max (peak, std::abs (excitation (t, send, i)));

        const float level = peak > meterFloorPeak ? 20.0f * std::log10 (peak) : meterSilenceDb;
        // The meter maps -40..0 dB onto 0..1. For example, a peak of 0.1 is -20 dB, which reads
        // (−20 + 40) / 40 = 0.5.
        const float target = std::clamp ((level + meterRangeDb) / meterRangeDb, 0.0f, 1.0f);

        auto& meter = meters[(size_t) t];
        const float current = meter.load (std::memory_order_relaxed);
        // A higher reading is taken at once, while a lower one is approached by 20% of the gap per
        // block. For example, 0.5 towards 0 becomes 0.4.
        meter.store (target > current ? target : current + (target - current) * meterFallShare, std::memory_order_relaxed);
    }
}
} // namespace kv
