#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kv
{
// Estimates the pitch of a sound from its first 200 ms by normalised autocorrelation, searching
// 40 to 400 Hz, with octave correction and parabolic refinement of the period. All channels are
// mixed to mono. Returns Hz, or 0 when no clear pitch is found (silence, noise, out of range).
float detectPitch (const juce::AudioBuffer<float>& audio, double sampleRate);
} // namespace kv
