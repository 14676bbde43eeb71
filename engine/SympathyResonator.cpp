/*
 * Turns a centre frequency into the coefficients shared by every band-pass stage of a resonator.
 */
#include "engine/SympathyResonator.h"

#include <cmath>
#include <numbers>

namespace kv
{
SvfCoefficients SympathyResonator::coefficientsFor (double frequencyHz, double sampleRate) noexcept
{
    // Prewarped integrator gain: at a quarter of the sample rate, tan(pi / 4) gives g = 1.
    const auto g = (float) std::tan (std::numbers::pi * frequencyHz / sampleRate);
    SvfCoefficients c;
    c.a1 = 1.0f / (1.0f + g * (g + damping));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;
    return c;
}
} // namespace kv
