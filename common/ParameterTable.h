#pragma once

#include "common/ParameterIds.h"

#include <array>
#include <span>

namespace kv
{
enum class ParamKind
{
    floating, // AudioParameterFloat, two-decimal text
    level,    // AudioParameterFloat of the level family: "-inf" at or below the silence floor
    integer,
    choice,
    boolean
};

// One row of the parameter table. Rows are kept in host order; `slot` says where the engine's
// raw-value table keeps the row's pointer.
struct ParameterRow
{
    Param slot;
    const char* id;
    const char* name;
    ParamKind kind;
    float minValue;
    float maxValue;
    float defaultValue; // for a choice its index, for a boolean 0 or 1
    float skewCentre;   // value at normalised 0.5; 0 keeps the range linear
    const char* label;
    std::span<const char* const> choices;
};

constexpr float parameterInterval = 0.01f;

// The 83 rows in the order the host lists them.
const std::array<ParameterRow, numParams>& parameterTable();

// The row for an engine slot.
const ParameterRow& parameterRow (Param slot);

} // namespace kv
