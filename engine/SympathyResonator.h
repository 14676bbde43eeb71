#pragma once

#include <array>

namespace kv
{
class Sympathy;

// Coefficients of a trapezoidal (topology-preserving) state-variable filter.
struct SvfCoefficients
{
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
};

// Three band-pass state-variable stages in series at one frequency (Q 12). The last stage takes
// its input scaled by the damping, which keeps the narrow chain's gain in a usable range.
class SympathyResonator
{
public:
    // The stage copies the running state in and out when it runs the toms side by side.
    friend class Sympathy;

    static constexpr float damping = 1.0f / 12.0f;

    // Coefficients for a centre frequency; the caller keeps it below the Nyquist frequency.
    static SvfCoefficients coefficientsFor (double frequencyHz, double sampleRate) noexcept;

    float process (float input, const SvfCoefficients& c) noexcept
    {
        const float first = stages[0].bandPass (input, c);
        const float second = stages[1].bandPass (first, c);
        return stages[2].bandPass (damping * second, c);
    }

    void reset() noexcept { stages = {}; }

private:
    struct Stage
    {
        float s1 = 0.0f, s2 = 0.0f;

        float bandPass (float y, const SvfCoefficients& c) noexcept
        {
            const float h = y - s2;
            const float band = c.a1 * s1 + c.a2 * h;
            const float low = s2 + c.a2 * s1 + c.a3 * h;
            s1 = 2.0f * band - s1;
            s2 = 2.0f * low - s2;
            return band;
        }
    };

    std::array<Stage, 3> stages {};
};
} // namespace kv
