#pragma once

#include "common/BlockTiming.h"
#include "common/RawParameters.h"
#include "common/Toms.h"
#include "engine/NoiseSource.h"
#include "engine/OnePole.h"
#include "engine/SympathyLanes.h"
#include "engine/SympathyResonator.h"
#include "fx/CoefficientInputs.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace kv
{
// Sympathetic resonance: each tom rings along with what the other two send it. The excitation,
// weighted by how close the tunings are, drives a follower; above the threshold it opens a gate
// on a noise source that rings through narrow resonators at the tom's fundamental and at its
// detuned body partial.
class Sympathy
{
public:
    void prepare (double sampleRate);

    // Followers, gates and filter states back to 0; the published meters keep their values.
    void reset() noexcept;

    // Takes the block's parameters and computes the coefficients.
    void beginBlock (const RawParameters& params) noexcept;

    // True when the stage runs this block (amount above 0).
    bool isActive() const noexcept;

    // Reads the three send channels and adds the resonance into the six tom scratch channels
    // (channel 2t is tom t's left, 2t + 1 its right).
    void process (const float* const* send, float* const* tomScratch, int numSamples) noexcept;

    // Publishes the excitation each tom received this block, whatever the amount and threshold;
    // called every block, also for an empty one (a meter that receives nothing falls towards 0).
    void updateMeters (const float* const* send, int numSamples, std::array<std::atomic<float>, numToms>& meters) noexcept;

    // The state of one tom, for inspection.
    float follower (int tom) const noexcept { return toms[(size_t) tom].follower; }
    float gate (int tom) const noexcept { return toms[(size_t) tom].gate; }

private:
    struct TomState
    {
        float follower = 0.0f;
        float gate = 0.0f;
        bool active = false;
        bool idle = true; // gate at 0 and every filter state cleared
        NoiseSource noise;
        std::array<OnePole, 2> noiseFilters {}; // lowpass at 320 Hz
        SympathyResonator fundamental;
        SympathyResonator detuned;
    };

    // The resonators, pans, tuning weights, threshold and release from the parameters they follow.
    void updateCoefficients (const RawParameters& params) noexcept;

    // Advances one tom by one sample; false while the tom is idle and adds nothing.
    bool stepTom (int tom, float level, float& out) noexcept;
    float excitation (int tom, const float* const* send, int index) const noexcept;

    // The toms side by side in vector lanes: the running state goes into `lanes` and back around
    // each run. False where the processor has no vectors for it.
    bool processInLanes (const float* const* send, float* const* tomScratch, int numSamples) noexcept;
    void loadLanes() noexcept;
    void storeLanes() noexcept;

    double sampleRate = fallbackSampleRate;
    std::array<TomState, numToms> toms {};

    // Per-block values.
    std::array<std::array<float, numToms>, numToms> weights {}; // weights[t][j]: share of tom j's send tom t receives
    std::array<SvfCoefficients, numToms> fundamentalCoefficients {};
    std::array<SvfCoefficients, numToms> detunedCoefficients {};
    std::array<float, numToms> panLeft {};
    std::array<float, numToms> panRight {};
    float amount = 0.0f;
    float threshold = 1.0f;
    float tone = 0.0f;
    float release = 0.0f;
    float attack = 0.0f;

    CoefficientInputs<9> coefficientInputs;

    SympathyLanes lanes;
};
} // namespace kv
