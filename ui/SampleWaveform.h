#pragma once

#include "common/LoadedSample.h"

#include <juce_graphics/juce_graphics.h>

namespace kv
{
// The lowest and highest value of one column of a waveform `width` columns wide: the mono mix
// (first channel, or the mean of the first two) of the frames that fall into the column. Both start
// at 0, so a column without frames is (0, 0).
juce::Range<float> waveformColumnRange (const juce::AudioBuffer<float>& audio, int column, int width);

// Drawn before the waveform: a soft band where the sample is playing (playhead 0..1, negative: none).
void paintSamplePlayheadBand (juce::Graphics& g, juce::Rectangle<int> area, float playhead);

// The outline, then the loaded sample's waveform and its play line, or the drop hint without one.
void paintSampleWaveform (juce::Graphics& g, juce::Rectangle<int> area, const LoadedSample* sample, float playhead);
} // namespace kv
