#pragma once

#include "common/ParameterIds.h"

#include <array>
#include <atomic>
#include <cmath>

namespace kv
{
// The engine's view of the parameters: one pointer per slot to the atomic raw (denormalised)
// value, taken once. Reading never touches the parameter tree, so it is safe on the audio thread.
class RawParameters
{
public:
    // Points one slot at the atomic value that stores it (the host's parameter tree does this
    // once for every slot); the value must outlive this object.
    void bind (Param slot, std::atomic<float>* value) noexcept { values[(size_t) slot] = value; }

    // Points every slot at a value store of its own (tests, benchmarks and headless tools).
    void bind (std::array<std::atomic<float>, numParams>& store) noexcept;

    float operator[] (Param slot) const noexcept { return values[(size_t) slot]->load (std::memory_order_relaxed); }

    // Booleans and two-way choices count as on above 0.5.
    bool isOn (Param slot) const noexcept { return (*this)[slot] > 0.5f; }

    // Choices and integers, read as the nearest integer.
    int asInt (Param slot) const noexcept { return (int) std::lround ((*this)[slot]); }

    bool isBound() const noexcept { return values[0] != nullptr; }

private:
    std::array<std::atomic<float>*, numParams> values {};
};

// A plain value store holding every parameter at its default: lets DSP stages be driven without a
// processor or a host. Values are set in the parameter's own units.
class ParameterStore
{
public:
    ParameterStore();

    void set (Param slot, float value) noexcept { values[(size_t) slot].store (value, std::memory_order_relaxed); }
    float get (Param slot) const noexcept { return values[(size_t) slot].load (std::memory_order_relaxed); }
    void resetToDefaults();

    const RawParameters& raw() const noexcept { return rawView; }

private:
    std::array<std::atomic<float>, numParams> values;
    RawParameters rawView;
};
} // namespace kv
