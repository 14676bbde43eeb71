#pragma once

#include "phrase/FillGenerator.h"
#include "phrase/FillPattern.h"

#include <cstring>

namespace kv::test
{
// Patterns are plain records: equal bytes mean the same fill.
inline bool samePattern (const FillPattern& a, const FillPattern& b)
{
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}

// Fill `fill` as the generator makes it for `seed`.
inline FillPattern generated (uint32_t seed, int fill)
{
    FillPattern pattern;
    generateFill (seed, fill, pattern);
    return pattern;
}
} // namespace kv::test
