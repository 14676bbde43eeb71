#pragma once

namespace kv
{
// Where the phrase player sends the hits of a playing fill: the same strike a played note makes.
struct StrikeTarget
{
    virtual ~StrikeTarget() = default;
    virtual void strikeTom (int note, int tom, float velocity, int offset) noexcept = 0;
};
} // namespace kv
