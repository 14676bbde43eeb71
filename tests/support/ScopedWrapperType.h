#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kv::test
{
// Processors created while this lives believe they were created by the given plug-in wrapper (as
// the LV2 or VST3 wrapper would create them); afterwards new processors are of no wrapper again.
class ScopedWrapperType
{
public:
    explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type) { juce::AudioProcessor::setTypeOfNextNewPlugin (type); }
    ~ScopedWrapperType() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined); }

    ScopedWrapperType (const ScopedWrapperType&) = delete;
    ScopedWrapperType& operator= (const ScopedWrapperType&) = delete;
};
} // namespace kv::test
