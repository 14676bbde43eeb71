#pragma once

namespace kv
{
// Hyperbolic tangent as an odd rational fit on [-7.9, 7.9] (beyond it tanh is 1 to float
// precision). Stays within 4e-7 of tanh everywhere and, unlike the library call, vectorises:
// the drive runs it on every sample of both channels.
inline float fastTanh (float x) noexcept
{
    constexpr float limit = 7.90531110763549805f;
    x = x < -limit ? -limit : (x > limit ? limit : x);
    const float x2 = x * x;

    float p = -2.76076847742355e-16f;
    p = p * x2 + 2.00018790482477e-13f;
    p = p * x2 - 8.60467152213735e-11f;
    p = p * x2 + 5.12229709037114e-08f;
    p = p * x2 + 1.48572235717979e-05f;
    p = p * x2 + 6.37261928875436e-04f;
    p = p * x2 + 4.89352455891786e-03f;

    float q = 1.19825839466702e-06f;
    q = q * x2 + 1.18534705686654e-04f;
    q = q * x2 + 2.26843463243900e-03f;
    q = q * x2 + 4.89352518554385e-03f;

    return x * p / q;
}

// The drive's saturation of a channel in place: every sample times `gain` through the curve, times
// `norm`. Inline so that each instruction set's compilation of the drive vectorises it with its
// own vectors.
inline void saturateSamples (float* samples, int numSamples, float gain, float norm) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = fastTanh (samples[i] * gain) * norm;
}
} // namespace kv
