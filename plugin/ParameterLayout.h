#pragma once

#include "common/ParameterTable.h"
#include "common/RawParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kv
{
// The host's side of the parameter table: the framework's parameter objects built from its rows.

constexpr int parameterVersionHint = 1;

// The text shown for a level-family value.
juce::String levelToText (float decibels);

// The range a float row uses (interval 0.01, centre skew where the row names one).
juce::NormalisableRange<float> makeFloatRange (const ParameterRow& row);

juce::AudioProcessorValueTreeState::ParameterLayout makeParameterLayout();

// Points every slot of `raw` at the tree's atomic value for it; the tree must outlive `raw`.
void bindRawParameters (RawParameters& raw, juce::AudioProcessorValueTreeState& tree);
} // namespace kv
