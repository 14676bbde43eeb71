#pragma once

#include "common/LoadedSample.h"

namespace kv
{
// The embedded form of a sample in the saved state: a mono 48 kHz 16-bit WAV of at most three
// seconds, as standard Base64. Empty when the WAV writer cannot be created.
constexpr double embeddedSampleRate = 48000.0;
constexpr int embeddedMaxFrames = 144000;

juce::String makeEmbeddedSampleText (const LoadedSample& sample);

// The cached text of a sample, computed on first use (message thread only).
const juce::String& embeddedTextOf (const LoadedSample& sample);
} // namespace kv
