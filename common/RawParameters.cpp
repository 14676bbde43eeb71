/*
 * Gives ParameterStore its own atomics, each set to its row's default, and points its
 * RawParameters view at them slot by slot.
 */
#include "common/RawParameters.h"

#include "common/ParameterTable.h"

namespace kv
{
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
