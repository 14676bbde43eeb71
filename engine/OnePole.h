#pragma once

#include <span>

namespace kv
{
struct VoiceLaneBank;
class Sympathy;

// One-pole filter in topology-preserving form, lowpass or highpass.
class OnePole
{
public:
    // The lane renderers copy the running state in and out.
    friend struct VoiceLaneBank;
    friend class Sympathy;

    // Cutoffs above this fraction of the sample rate are held there, keeping the tangent finite.
    static constexpr double maxCutoffRatio = 0.49;

    // Sets the coefficient for a cutoff in Hz and clears the state.
    void setup (double cutoffHz, double sampleRate, bool isHighpass) noexcept;

    // Sets up each of `filters` as `setup` would, working the tangent out once: voices set up their
    // filters at every strike.
    static void setupEach (std::span<OnePole> filters, double cutoffHz, double sampleRate, bool isHighpass) noexcept;

    void reset() noexcept { state = 0.0f; }

    float process (float x) noexcept
    {
        const float v = (x - state) * coefficient;
        const float y = v + state;
        state = y + v;
        return highpass ? x - y : y;
    }

    float getCoefficient() const noexcept { return coefficient; }

private:
    float coefficient = 0.0f;
    float state = 0.0f;
    bool highpass = false;
};
} // namespace kv
