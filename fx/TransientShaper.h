#pragma once

#include <algorithm>

namespace kv
{
// Envelope-difference transient shaper: a fast and a slow follower on the (stereo-averaged)
// level; their difference scales the attack, the slow level the sustain.
class TransientShaper
{
public:
    // Rate-dependent follower coefficients; the envelopes restart at 0.
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // Amounts in percent (-100..100). Returns false when both are 0: the stage is bypassed and
    // its envelopes stay where they were.
    bool update (float attackPercent, float sustainPercent) noexcept;

    void process (float* left, float* right, int numSamples) noexcept;

    // The gain the shaper applies at the given follower levels, within 0..8.
    float gainFor (float fastLevel, float slowLevel) const noexcept
    {
        return gainWithin (fastLevel, slowLevel, attackAmount, sustainAmount, gainFloor, gainCeiling);
    }

private:
    // Defined here so the per-sample loop inlines it (the library is position-independent code,
    // where an out-of-line member stays a call).
    static float gainWithin (float fastLevel, float slowLevel, float attack, float sustain, float lowest, float highest) noexcept
    {
        const float gain = (fastLevel - slowLevel) * attack + 1.0f + slowLevel * sustain;
        return std::max (std::min (gain, highest), lowest);
    }

    // The gain's limits as values the compiler cannot see: against a constant it keeps a compare
    // and a branch for each limit, against a value in a register it emits a single min and max
    // instruction with exactly the same result.
    float gainFloor = 0.0f, gainCeiling = 8.0f;
    float fastAttack = 0.0f, fastRelease = 0.0f, slowAttack = 0.0f, slowRelease = 0.0f;
    float fast = 0.0f, slow = 0.0f;
    float attackAmount = 0.0f, sustainAmount = 0.0f;
};
} // namespace kv
