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
constexpr float maxGain = 8.0f;

float followerCoefficient (float sampleRate, float seconds) noexcept
{
    return std::exp (-1.0f / (sampleRate * seconds));
}

float follow (float level, float input, float attack, float release) noexcept
{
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
    attackAmount = attackPercent / 100.0f * attackScale;
    sustainAmount = sustainPercent / 100.0f;
    return attackPercent != 0.0f || sustainPercent != 0.0f;
}

float TransientShaper::gainFor (float fastLevel, float slowLevel) const noexcept
{
    const float gain = (fastLevel - slowLevel) * attackAmount + 1.0f + slowLevel * sustainAmount;
    return std::max (std::min (gain, maxGain), 0.0f);
}

void TransientShaper::process (float* left, float* right, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const float level = right != nullptr ? (std::abs (left[i]) + std::abs (right[i])) * 0.5f : std::abs (left[i]);
        fast = follow (fast, level, fastAttack, fastRelease);
        slow = follow (slow, level, slowAttack, slowRelease);

        const float gain = gainFor (fast, slow);
        left[i] *= gain;
        if (right != nullptr)
            right[i] *= gain;
    }
}
} // namespace kv
