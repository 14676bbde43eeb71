#pragma once

#include <cmath>

namespace kv
{
constexpr float semitonesPerOctave = 12.0f;
constexpr float centsPerSemitone = 100.0f;
constexpr float centsPerOctave = semitonesPerOctave * centsPerSemitone;

// The frequency ratio of an interval: in double precision for read speeds, the sympathy partial
// and the body's glide; for a float argument in single precision, as the body's oscillators are
// tuned. glibc's pow and exp2 round 2^x differently for about one argument in a thousand: the
// double form uses pow, the more often correctly rounded of the two; the float forms keep the
// body's frequencies as they were voiced.
inline double semitonesToRatio (double semitones) noexcept
{
    return std::pow (2.0, semitones / (double) semitonesPerOctave);
}

inline float semitonesToRatio (float semitones) noexcept
{
    return std::exp2 (semitones / semitonesPerOctave);
}

// The body's tuning is summed in cents (pitch and per-hit offset), then turned into a ratio at once.
inline float centsToRatio (float cents) noexcept
{
    return std::exp2 (cents / centsPerOctave);
}
} // namespace kv
