#pragma once

#include <cmath>

namespace kv
{
// STUDIO delays every strike by 12 ms and reports it as latency, so a compensating host places
// the strikes on time while their timing flux can still move them both ways.
constexpr double studioDelaySeconds = 0.012;

inline int studioDelaySamples (double sampleRate) noexcept
{
    return (int) std::lround (sampleRate * studioDelaySeconds);
}

inline int latencyFor (double sampleRate, bool live) noexcept
{
    return live ? 0 : studioDelaySamples (sampleRate);
}
} // namespace kv
