#pragma once

#include "common/Toms.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace kv
{
// Output 0 is the main mix; outputs 1 to 3 are the dry outputs of the three toms.
constexpr int numOutputBuses = 1 + numToms;
constexpr std::array<const char*, numOutputBuses> outputBusNames { "Output", tomNames[0], tomNames[1], tomNames[2] };

// Main output mono or stereo; each tom output stereo or disabled. Inputs are not examined.
bool isSupportedLayout (const juce::AudioProcessor::BusesLayout& layout);
} // namespace kv
