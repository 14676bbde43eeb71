#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <random>

namespace kv::hostcheck
{
// Runs `numBlocks` blocks of random sizes up to `maxBlock` through the instance, each with a few
// random MIDI events (mostly tom notes, some other notes, controllers and pitch bends); clears
// `finite` if any output sample is not a finite number. The instance must be prepared for
// `maxBlock`.
void processBlocks (juce::AudioPluginInstance& plugin, int numBlocks, int maxBlock, std::mt19937& random, bool& finite);
} // namespace kv::hostcheck
