#pragma once

#include "ui/FillKeybed.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>

namespace kv
{
// What the fill keyboard shows of the engine, read once per paint.
struct FillKeybedState
{
    std::array<float, keybedKeyCount> flash {}; // by key, lowest first: 1 at a hit, 0 after 200 ms
    int playingFill = -1;                       // 0..11 while a fill plays
    uint32_t lockMask = 0;                      // bit i: fill i is locked
};

// The keyboard: every white key, then every black key, each lit by its last hit, the playing fill's
// key held lit and outlined, with the tom and fill strips, fill numbers, lock badges and C labels.
void paintFillKeybed (juce::Graphics& g, const FillKeybed& keybed, const FillKeybedState& state);
} // namespace kv
