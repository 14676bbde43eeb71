// Feeds arbitrary bytes to the sample import, as an embedded sample would arrive, and stops on any
// result that breaks the import's promises (the sanitizers catch the rest).

#include "plugin/SampleImport.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr double hostRate = 48000.0;

bool isSafe (const kv::SampleImportResult& result)
{
    if (result.sample == nullptr)
        return result.error.isNotEmpty();

    const auto& audio = result.sample->audio;
    if (audio.getNumChannels() < 1 || audio.getNumChannels() > kv::maxSampleChannels || audio.getNumSamples() < 1
        || audio.getNumSamples() > (int) std::ceil (kv::maxSampleSeconds * hostRate) + 1 || ! std::isfinite (result.sample->detectedPitch))
        return false;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (ch, i)))
                return false;

    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes (data, size);
    if (! isSafe (kv::importSampleData (bytes, hostRate)))
        std::abort();

    return 0;
}
