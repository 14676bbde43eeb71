/*
 * Shapes transients by following the rectified input level with a fast and a slow one-pole
 * envelope and scaling each sample by a gain built from their difference and the slow level.
 * `prepare` turns the four time constants into per-sample coefficients and clears the envelopes,
 * and `update` converts the percentages into amounts. `process` then runs both followers sample by
 * sample and writes the envelopes back at the end, so the next block continues from them.
 */
#include "fx/TransientShaper.h"

#include "common/BlockTiming.h"

#include <algorithm>
#include <cmath>

namespace kv
{
namespace
{
constexpr float fastAttackSeconds = 0.001f;
constexpr float fastReleaseSeconds = 0.04f;
constexpr float slowAttackSeconds = 0.03f;
constexpr float slowReleaseSeconds = 0.25f;
constexpr float attackScale = 3.0f;

float followerCoefficient (float sampleRate, float seconds) noexcept
{
    // Per-sample decay of a one-pole follower: at 48000 Hz and 1 ms it is exp(-1/48) ≈ 0.979, so
    // the level covers about 63% of a step in that time.
    return std::exp (-1.0f / (sampleRate * seconds));
}

float follow (float level, float input, float attack, float release) noexcept
{
    // Rising input uses the attack coefficient, falling input the release one; from level 0 toward
    // input 1 with 0.979 the level moves to 0.021.
    const float coefficient = input > level ? attack : release;
    return (level - input) * coefficient + input;
}
} // namespace

void TransientShaper::prepare (double sampleRate) noexcept
{
    const auto sr = (float) (sampleRate > 0.0 ? sampleRate : fallbackSampleRate);
    fastAttack = followerCoefficient (sr, fastAttackSeconds);
    fastRelease = followerCoefficient (sr, fastReleaseSeconds);
    slowAttack = followerCoefficient (sr, slowAttackSeconds);
    slowRelease = followerCoefficient (sr, slowReleaseSeconds);
    reset();
}

void TransientShaper::reset() noexcept
{
    fast = 0.0f;
    slow = 0.0f;
}

bool TransientShaper::update (float attackPercent, float sustainPercent) noexcept
{
    // Scaled by 3, so at 100% attack and 0% sustain, with a fast level of 0.5 and a slow level of
    // 0.2, the gain is 1 + 0.3 × 3 = 1.9.
    attackAmount = attackPercent / 100.0f * attackScale;
    sustainAmount = sustainPercent / 100.0f;
    return attackPercent != 0.0f || sustainPercent != 0.0f;
}

void TransientShaper::process (float* left, float* right, int numSamples) noexcept
{
    // Everything the loop reads lives in registers for the block: the followers' recursions are
    // its critical path, and the stores to the samples could otherwise alias these members.
    float fastLevel = fast, slowLevel = slow;
    const float fa = fastAttack, fr = fastRelease, sa = slowAttack, sr = slowRelease;
    const float attack = attackAmount, sustain = sustainAmount, lowest = gainFloor, highest = gainCeiling;

    if (right != nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // Both channels share one level and one gain, so the stereo image is not shifted by
            // the shaping.
            const float level = (std::abs (left[i]) + std::abs (right[i])) * 0.5f;
            fastLevel = follow (fastLevel, level, fa, fr);
            slowLevel = follow (slowLevel, level, sa, sr);

            const float gain = gainWithin (fastLevel, slowLevel, attack, sustain, lowest, highest);
            left[i] *= gain;
            right[i] *= gain;
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float level = std::abs (left[i]);
            fastLevel = follow (fastLevel, level, fa, fr);
            slowLevel = follow (slowLevel, level, sa, sr);
            left[i] *= gainWithin (fastLevel, slowLevel, attack, sustain, lowest, highest);
        }
    }

    fast = fastLevel;
    slow = slowLevel;
}
} // namespace kv
