#pragma once

namespace kv
{
// The per-hit deviation slots, in the order they are drawn and published for the editor.
enum Deviation : int
{
    devPitch,
    devDecay,
    devTone,
    devLevel,
    devAttack,
    devPan,
    devTiming,
    devSkin
};

constexpr int numDeviations = devSkin + 1;
} // namespace kv
