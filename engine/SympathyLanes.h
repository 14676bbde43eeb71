#pragma once

#include <cstdint>

namespace kv
{
// The sympathy stage's state with the three toms side by side, lane t holding tom t (the fourth
// lane sits idle and silent): one instruction then advances the same step of all three toms.
// Flags are 0 or 1 so they load as vectors like the rest.
struct SympathyLanes
{
    static constexpr int width = 4;
    static constexpr int resonatorStages = 3;
    using Lanes = float[width];

    // Running state.
    alignas (16) Lanes follower {}, gate {}, active {}, idle {};
    alignas (16) Lanes noiseFilter[2] {};                                                  // the two lowpass states
    alignas (16) Lanes fundamental[resonatorStages][2] {}, detuned[resonatorStages][2] {}; // s1, s2 per stage
    uint64_t noise[width] {};

    // Per block: each tom's share of the two other toms' sends (first and second other, in tom
    // order), its resonator coefficients (a1, a2, a3) and its pan.
    alignas (16) Lanes firstWeight {}, secondWeight {};
    alignas (16) Lanes fundamentalCoefficients[3] {}, detunedCoefficients[3] {};
    alignas (16) Lanes panLeft {}, panRight {};
    uint64_t noiseSeed[width] {};
    float noiseCoefficient = 0.0f;
    float attack = 0.0f, release = 0.0f, threshold = 1.0f, gateFloor = 0.0f;
    float fundamentalShare = 0.0f, detunedShare = 0.0f, outputScale = 0.0f, amount = 0.0f;
};

// Runs the stage over `numSamples` with the toms side by side, exactly as the stage runs them one
// after the other: reads the three sends and adds the resonance into the six tom channels (2t: tom
// t's left, 2t + 1: its right). False, with nothing done, where the processor offers no vectors
// for it (or the build has no SIMD library).
bool processSympathyLanes (SympathyLanes& lanes, const float* const* send, float* const* tomScratch, int numSamples) noexcept;

// The largest excitation each tom receives over `numSamples` (for the meters), many samples at a
// time. False, with `peaks` untouched, where the processor offers no vectors for it.
bool sympathyExcitationPeaks (const SympathyLanes& lanes, const float* const* send, int numSamples, float (&peaks)[3]) noexcept;
} // namespace kv
