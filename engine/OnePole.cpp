/*
 * Computes the one-pole coefficient g/(1+g), where g is the tangent of the cutoff as a fraction of
 * the sample rate, either for one filter or for a whole span of filters.
 */
#include "engine/OnePole.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv
{
void OnePole::setup (double cutoffHz, double sampleRate, bool isHighpass) noexcept
{
    const double limited = std::min (cutoffHz, maxCutoffRatio * sampleRate);
    // At 1 kHz and 48 kHz, tan(pi x 1000 / 48000) is about 0.0655, so the coefficient is about
    // 0.0615.
    const double g = std::tan (std::numbers::pi * limited / sampleRate);
    coefficient = (float) (g / (g + 1.0));
    highpass = isHighpass;
    state = 0.0f;
}

void OnePole::setupEach (std::span<OnePole> filters, double cutoffHz, double sampleRate, bool isHighpass) noexcept
{
    if (filters.empty())
        return;
    filters.front().setup (cutoffHz, sampleRate, isHighpass);
    std::fill (filters.begin() + 1, filters.end(), filters.front());
}
} // namespace kv
