#pragma once

#include "presets/PresetFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <optional>

namespace kv
{
// Root attributes of the state that name the preset loaded last. At most one is present.
constexpr const char* factoryIdentityAttribute = "vmPresetFactory";
constexpr const char* fileIdentityAttribute = "vmPresetFile";

// The preset identity as the state's root carries it.
struct PresetIdentity
{
    std::optional<int> factoryIndex; // present only when the attribute holds an integer 0 or greater
    juce::String filePath;           // empty when absent
};

PresetIdentity readPresetIdentity (const juce::ValueTree& state);

// Sets the attributes to `identity`: a factory index wins over a path; an absent part is removed.
void writePresetIdentity (juce::ValueTree& state, const PresetIdentity& identity);

// Removes the root attributes that describe the instance rather than the sound: the embedded
// sample, the sample's path and the preset identity. A preset file never carries them.
void stripPresetExclusions (juce::ValueTree& state);

// Parameters of the user sample: kept out of factory presets and their comparison.
bool isSampleParameter (const juce::String& parameterId);

// What `value` (in the parameter's units) becomes when the parameter is given it: clamped to the
// range, snapped to its steps, normalised.
float normalisedValueFor (const juce::RangedAudioParameter& parameter, double value);

using PresetValueMap = std::map<juce::String, double>;

enum class MissingValues
{
    unchanged, // a parameter the map does not name is not compared
    atDefault  // a parameter the map does not name is expected at its default
};

// Whether any of the processor's parameters (optionally skipping the sample ones) sits further
// than the comparison tolerance from what `values` gives it, in normalised terms.
bool differsFromValues (const juce::AudioProcessor& processor, const PresetValueMap& values, MissingValues missing,
                        bool skipSampleParameters);

// A map of the document's values; a later entry for the same ID replaces an earlier one.
PresetValueMap toValueMap (const std::vector<PresetFileValue>& values);

// The whole new state a preset document gives the tree: the live state's root attributes other
// than the identity, and one "PARAM" per parameter holding the document's value made legal for
// that parameter, or the default when the document does not name it. An invalid tree when the
// document names none of the processor's parameters.
juce::ValueTree makeStateFromDocument (const std::vector<PresetFileValue>& values, juce::AudioProcessorValueTreeState& tree);
} // namespace kv
