#pragma once

#include <span>

namespace kv
{
// One parameter of a factory preset, in the parameter's own (denormalised) units.
struct PresetValue
{
    const char* id;
    float value;
};

// A factory preset: its display name and the parameters it sets, sorted by ID in byte order.
struct FactoryPreset
{
    const char* name;
    const PresetValue* values;
    int count;

    std::span<const PresetValue> pairs() const noexcept { return { values, (size_t) count }; }

    // The preset's value for `id`, or nullptr when the preset leaves that parameter alone.
    const PresetValue* find (const char* id) const noexcept;
};

constexpr int numFactoryGenres = 10;
constexpr int variantsPerGenre = 10;
constexpr int numFactoryPresets = numFactoryGenres * variantsPerGenre;

// The 100 rows in preset order (row = 10 x genre + variant). Built once, on first use, from the
// genre rules; constant afterwards.
std::span<const FactoryPreset> factoryPresets();

// Row `index`, which must be 0 to 99.
const FactoryPreset& factoryPreset (int index);
} // namespace kv
