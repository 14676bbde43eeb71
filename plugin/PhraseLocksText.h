#pragma once

#include "phrase/FillArchetypes.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace kv
{
constexpr int32_t unlockedFill = -1;

using PhraseLocks = std::array<int32_t, numFills>; // a seed (0 or greater) per fill, or -1

// "0:1234,5:42": locked fills in ascending order; empty when nothing is locked.
juce::String formatPhraseLocks (const PhraseLocks& locks);

// Reads the saved form leniently: every item "index:seed" with the colon after its first
// character, each number read as the C library reads a decimal (leading spaces and a sign
// allowed, reading stops at the first non-digit, no digits read as 0). Items with an index
// outside 0..11 or a negative seed are skipped; the rest lock their fill.
PhraseLocks parsePhraseLocks (const juce::String& text);
} // namespace kv
