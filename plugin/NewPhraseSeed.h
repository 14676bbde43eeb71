#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kv
{
class FillBanks;

// A phrase seed drawn uniformly from the table's range that differs from `current`.
int drawNewPhraseSeed (int current, juce::Random& random);

// Draws a phrase seed other than the current one, writes it to `seedParameter` as one
// host-visible change and regenerates the fills. Returns the new seed. Message thread.
int newPhraseSeed (FillBanks& banks, juce::RangedAudioParameter& seedParameter, juce::Random& random);
} // namespace kv
