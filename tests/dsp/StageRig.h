#pragma once

#include "common/ParameterTable.h"
#include "common/RawParameters.h"

namespace kv::test
{
// Noise this loud (12 dB over full scale) is what the sweep feeds the stages, and what the
// voices' sample holds: a sample file may well be louder than full scale.
constexpr float loudLevel = 4.0f;

// Where the sweep puts a stage's settings: every one at its minimum, every one at its maximum,
// or neighbours at opposite ends, both ways round, which meets the pairs of extremes (a long
// decay with the shortest attack, say) that a single end never does.
enum class Extreme
{
    minimum,
    maximum,
    alternating,
    alternatingFromMaximum
};

constexpr Extreme allExtremes[] = { Extreme::minimum, Extreme::maximum, Extreme::alternating, Extreme::alternatingFromMaximum };

inline const char* nameOf (Extreme extreme)
{
    switch (extreme)
    {
        case Extreme::minimum: return "every setting at its minimum";
        case Extreme::maximum: return "every setting at its maximum";
        case Extreme::alternating: return "settings alternately at minimum and maximum";
        case Extreme::alternatingFromMaximum: return "settings alternately at maximum and minimum";
    }
    return "";
}

// Whether setting number `index` of a stage stands at its maximum.
constexpr bool atMaximum (Extreme extreme, int index) noexcept
{
    switch (extreme)
    {
        case Extreme::minimum: return false;
        case Extreme::maximum: return true;
        case Extreme::alternating: return index % 2 == 1;
        case Extreme::alternatingFromMaximum: return index % 2 == 0;
    }
    return false;
}

template <typename Value>
constexpr Value endOfRange (Extreme extreme, int index, Value minimum, Value maximum) noexcept
{
    return atMaximum (extreme, index) ? maximum : minimum;
}

// The stages that read the instrument's parameters see every one of them at an end of its range,
// counted in the table's order.
struct ParameterRig
{
    void configure (Extreme extreme)
    {
        int index = 0;
        for (const auto& row : parameterTable())
            store.set (row.slot, endOfRange (extreme, index++, row.minValue, row.maxValue));
    }

    ParameterStore store;
};

// A stage that reads the instrument's parameters and is prepared and reset by its own calls.
template <typename Stage>
struct PreparedStageRig : ParameterRig
{
    void prepare (double sampleRate) { stage.prepare (sampleRate); }
    void strike() {}
    void reset() { stage.reset(); }

    Stage stage;
};
} // namespace kv::test
