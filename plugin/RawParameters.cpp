/*
 * Binds every parameter slot to an atomic float, either the host tree's value for its id or
 * ParameterStore's own array, so readers go through the same pointer table either way.
 */
#include "plugin/RawParameters.h"

#include "plugin/ParameterTable.h"

namespace kv
{
void RawParameters::bind (juce::AudioProcessorValueTreeState& tree)
{
    for (const auto& row : parameterTable())
    {
        auto* value = tree.getRawParameterValue (row.id);
        jassert (value != nullptr);
        values[(size_t) row.slot] = value;
    }
}

void RawParameters::bind (std::array<std::atomic<float>, numParams>& store) noexcept
{
    for (size_t i = 0; i < store.size(); ++i)
        values[i] = &store[i];
}

ParameterStore::ParameterStore()
{
    resetToDefaults();
    rawView.bind (values);
}

void ParameterStore::resetToDefaults()
{
    for (const auto& row : parameterTable())
        set (row.slot, row.defaultValue);
}
} // namespace kv
