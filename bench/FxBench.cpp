/*
 * Measures the master effect chain and the sympathy stage on their own, each on synthetic input
 * and each reporting seconds of audio per second of CPU. The chain runs on a decaying tone that is
 * copied in fresh every iteration, with every stage set away from neutral. Sympathy is registered
 * as lane and scalar twins through the scene macro and is fed three steady sine sends. A run in
 * which any tom's gate is still shut at the end is reported as an error.
 */
#include "SceneRendering.h"
#include "common/Toms.h"
#include "engine/Sympathy.h"
#include "fx/MasterChain.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr double benchRate = 48000.0;

// Seconds of audio rendered per second of CPU.
void reportRealTime (benchmark::State& state, int samplesPerIteration)
{
    // Iterations times samples over the rate gives seconds of audio, and kIsRate divides that by
    // the run's time: for example, 1000 iterations of 512 samples is about 10.67 s of audio, which
    // over 0.1 s reports about 107.
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * samplesPerIteration / benchRate,
                                                       benchmark::Counter::kIsRate);
}

std::vector<float> decayingTone (double frequency, int numSamples)
{
    // A sine of amplitude 0.6 whose envelope falls by a factor of e every 0.3 s, which is 14400
    // samples at 48 kHz.
    std::vector<float> out ((size_t) numSamples);
    for (int i = 0; i < numSamples; ++i)
        out[(size_t) i] = 0.6f
                          * (float) (std::exp (-i / (0.3 * benchRate)) * std::sin (2.0 * std::numbers::pi * frequency * i / benchRate));
    return out;
}

void masterChainAllStages (benchmark::State& state)
{
    // The block frame flushes denormals; so does this.
    juce::ScopedNoDenormals noDenormals;
    const int blockSize = (int) state.range (0);

    kv::ParameterStore store;
    store.set (kv::drive, 60.0f);
    store.set (kv::transAttack, 40.0f);
    store.set (kv::transSustain, -20.0f);
    store.set (kv::eqTilt, 3.0f);
    store.set (kv::eqPresenceGain, 4.0f);
    store.set (kv::roomMix, 25.0f);
    store.set (kv::outLevel, -2.0f);

    kv::MasterChain chain;
    chain.prepare (benchRate);

    const auto source = decayingTone (145.0, blockSize);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);

    for (auto _ : state)
    {
        // The chain writes back into left and right, so both are refilled here; each iteration
        // then starts from the same input and never from the previous output.
        left = source;
        right = source;
        // Recomputed inside the loop so that the cost of the coefficients counts in every block.
        chain.updateCoefficients (store.raw());
        chain.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    reportRealTime (state, blockSize);
}

void runSympathy (benchmark::State& state, kv::VoiceRendering rendering)
{
    // The three toms side by side take four lanes whatever the instruction set.
    const SceneRendering lanes (state, rendering);
    // Replaces the label that SceneRendering has just set, whose width is the full lane width,
    // with x4.
    if (rendering == kv::VoiceRendering::lanes && kv::activeLaneWidth() > 1)
        state.SetLabel (std::string (kv::activeLaneTargetName()) + " x4");
    juce::ScopedNoDenormals noDenormals;
    const int blockSize = (int) state.range (0);

    kv::ParameterStore store;
    store.set (kv::sympathyAmount, 100.0f);
    store.set (kv::sympathyThresh, -40.0f);

    kv::Sympathy sympathy;
    sympathy.prepare (benchRate);

    // A steady excitation on every send keeps all three gates open.
    const std::array<double, kv::numToms> tunings { 98.0, 145.0, 210.0 };
    std::array<std::vector<float>, kv::numToms> send;
    for (size_t t = 0; t < send.size(); ++t)
    {
        send[t].resize ((size_t) blockSize);
        for (int i = 0; i < blockSize; ++i)
            send[t][(size_t) i] = 0.5f * (float) std::sin (2.0 * std::numbers::pi * tunings[t] * i / benchRate);
    }
    // Two channels per tom, six in all, which process writes into through tomPointers.
    std::array<std::vector<float>, 2 * kv::numToms> toms;
    for (auto& channel : toms)
        channel.assign ((size_t) blockSize, 0.0f);

    std::array<const float*, kv::numToms> sendPointers { send[0].data(), send[1].data(), send[2].data() };
    std::array<float*, 2 * kv::numToms> tomPointers {};
    for (size_t c = 0; c < toms.size(); ++c)
        tomPointers[c] = toms[c].data();
    std::array<std::atomic<float>, kv::numToms> meters {};

    for (auto _ : state)
    {
        sympathy.beginBlock (store.raw());
        sympathy.process (sendPointers.data(), tomPointers.data(), blockSize);
        sympathy.updateMeters (sendPointers.data(), blockSize, meters);
        benchmark::DoNotOptimize (toms[0].data());
    }

    // Checked after the loop because a shut gate would mean the timing measured little of the
    // stage's work.
    if (sympathy.gate (0) < 0.5f || sympathy.gate (1) < 0.5f || sympathy.gate (2) < 0.5f)
        state.SkipWithError ("a tom's gate did not open");
    reportRealTime (state, blockSize);
}
} // namespace

BENCHMARK (masterChainAllStages)->Arg (64)->Arg (512);
KESTRAVO_SCENE_TWINS (sympathyAllTomsExcited, runSympathy);
