#include "phrase/FillBanks.h"
#include "phrase/FillGenerator.h"

#include <benchmark/benchmark.h>

namespace
{
// One fill, the longest of the table, over a spread of seeds.
void generateOneFill (benchmark::State& state)
{
    kv::FillPattern pattern;
    uint32_t seed = 0;
    for (auto _ : state)
    {
        kv::generateFill (seed, 11, pattern);
        benchmark::DoNotOptimize (pattern);
        seed = (seed + 1) % 10000;
    }
}
BENCHMARK (generateOneFill);

// All twelve fills for a new phrase seed, as a seed change or a lock toggle rebuilds them.
void regenerateTwelveFills (benchmark::State& state)
{
    kv::ParameterStore store;
    kv::FillBanks banks (store.raw());
    int seed = 0;
    for (auto _ : state)
    {
        seed = (seed + 1) % 10000;
        store.set (kv::phraseSeed, (float) seed);
        banks.regenerateFills();
        benchmark::DoNotOptimize (banks.lastWrittenBank());
    }
}
BENCHMARK (regenerateTwelveFills);
} // namespace
