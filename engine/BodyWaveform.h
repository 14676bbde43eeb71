#pragma once

#include <algorithm>

namespace kv
{
// One body oscillator at phase x in [0, 1): (1 - shape) x sin(2 pi x) + shape x triangle(x), the
// triangle starting at 0 and rising, in phase with the sine.
//
// Both waves are folded onto the quarter t in [-0.25, 0.25] where they rise monotonically: the
// triangle is exactly 4t there, and the sine is an odd Taylor polynomial of degree 11 in t, within
// 2e-7 of sin(2 pi x), so the oscillators need no library call per sample.
inline float bodyWave (float phase, float shape) noexcept
{
    // (2 pi)^n / n! with alternating signs, n = 1, 3, ..., 11.
    constexpr float c1 = 6.283185307f;
    constexpr float c3 = -41.34170224f;
    constexpr float c5 = 81.60524928f;
    constexpr float c7 = -76.70585975f;
    constexpr float c9 = 42.05869394f;
    constexpr float c11 = -15.09464258f;

    // The fold as min/max rather than branches, so that runs of phases vectorise: x on [0, 0.25),
    // 0.5 - x on [0.25, 0.75), x - 1 on [0.75, 1), each exact in float on its own interval.
    const float t = std::max (std::min (phase, 0.5f - phase), phase - 1.0f);
    const float t2 = t * t;
    const float sine = t * (c1 + t2 * (c3 + t2 * (c5 + t2 * (c7 + t2 * (c9 + t2 * c11)))));
    const float triangle = 4.0f * t;
    return (1.0f - shape) * sine + shape * triangle;
}
} // namespace kv
