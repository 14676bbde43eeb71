#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kv::cli
{
// Applies "ID=VALUE" to a parameter tree, the value in the parameter's own units (a choice also
// by its label, a switch also as on/off). Out-of-range values are clamped and reported in
// `warning`; an unknown ID or an unreadable value fails with `error` and changes nothing.
bool applyParameterSetting (juce::AudioProcessorValueTreeState& tree, const juce::String& setting, juce::String& error,
                            juce::String& warning);
} // namespace kv::cli
