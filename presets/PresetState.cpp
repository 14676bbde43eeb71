/*
 * Helpers that link preset documents, the parameter tree's state and the live parameters. They
 * handle the identity attributes and strip instance-only attributes from a state.
 * differsFromValues and makeStateFromDocument both visit ranged parameters through
 * forEachRangedParameter. Both turn document values into normalised ones with normalisedValueFor,
 * so a comparison sees exactly what applying a document would set.
 */
#include "presets/PresetState.h"

#include <climits>
#include <cmath>

namespace kv
{
namespace
{
constexpr const char* sampleParameterPrefix = "sample_";
constexpr const char* sampleDataAttribute = "sampleData";
constexpr const char* samplePathAttribute = "samplePath";

// Two values closer than this, in normalised terms, count as the same setting.
constexpr float comparisonTolerance = 0.0001f;

// A factory index as restored from a project arrives as text; anything but plain digits is no index.
std::optional<int> parseFactoryIndex (const juce::var& value)
{
    // A negative integer gives nothing, and one above INT_MAX gives INT_MAX.
    if (value.isInt() || value.isInt64())
    {
        const auto index = (juce::int64) value;
        return index >= 0 ? std::optional<int> ((int) std::min<juce::int64> (index, INT_MAX)) : std::nullopt;
    }

    if (value.isString())
    {
        // " 12 " gives 12; "-3", "1.5" and "" give nothing, since a sign or a point is not a
        // digit.
        const auto text = value.toString().trim();
        if (text.isEmpty() || ! text.containsOnly ("0123456789"))
            return {};
        return (int) std::min<juce::int64> (text.getLargeIntValue(), INT_MAX);
    }

    return {};
}

template <typename Visit>
void forEachRangedParameter (const juce::AudioProcessor& processor, Visit&& visit)
{
    // Parameters that are not RangedAudioParameter are skipped by both walkers.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
            visit (*ranged);
}
} // namespace

PresetIdentity readPresetIdentity (const juce::ValueTree& state)
{
    PresetIdentity identity;
    identity.factoryIndex = parseFactoryIndex (state.getProperty (factoryIdentityAttribute));
    identity.filePath = state.getProperty (fileIdentityAttribute).toString();
    return identity;
}

void writePresetIdentity (juce::ValueTree& state, const PresetIdentity& identity)
{
    // With a factory index, any file path in `identity` is ignored and the file attribute removed,
    // so at most one attribute remains.
    if (identity.factoryIndex)
    {
        state.setProperty (factoryIdentityAttribute, *identity.factoryIndex, nullptr);
        state.removeProperty (fileIdentityAttribute, nullptr);
        return;
    }

    state.removeProperty (factoryIdentityAttribute, nullptr);

    if (identity.filePath.isNotEmpty())
        state.setProperty (fileIdentityAttribute, identity.filePath, nullptr);
    else
        state.removeProperty (fileIdentityAttribute, nullptr);
}

void stripPresetExclusions (juce::ValueTree& state)
{
    // The same attributes that makeStateFromDocument keeps from the live state are removed here.
    for (const auto* name : { sampleDataAttribute, samplePathAttribute, factoryIdentityAttribute, fileIdentityAttribute })
        state.removeProperty (name, nullptr);
}

bool isSampleParameter (const juce::String& parameterId)
{
    return parameterId.startsWith (sampleParameterPrefix);
}

float normalisedValueFor (const juce::RangedAudioParameter& parameter, double value)
{
    // Clamp while still in double precision so that a huge value cannot become an infinite float.
    const auto& range = parameter.getNormalisableRange();
    // A range of 0 to 100 turns 1e300 into 100 here; cast first, 1e300 would become an infinite
    // float.
    const auto clamped = juce::jlimit ((double) range.start, (double) range.end, value);
    return parameter.convertTo0to1 ((float) clamped);
}

bool differsFromValues (const juce::AudioProcessor& processor, const PresetValueMap& values, MissingValues missing,
                        bool skipSampleParameters)
{
    bool differs = false;

    forEachRangedParameter (processor,
                            [&] (const juce::RangedAudioParameter& parameter)
                            {
        // The walk cannot stop early, so once a difference is found every remaining parameter
        // returns at once.
        if (differs || (skipSampleParameters && isSampleParameter (parameter.paramID)))
            return;

        float expected = 0.0f;
        if (const auto it = values.find (parameter.paramID); it != values.end())
            expected = normalisedValueFor (parameter, it->second);
        else if (missing == MissingValues::unchanged)
            return;
        else
            expected = parameter.getDefaultValue();

        // On a range of 0 to 100, the tolerance is 0.01 in parameter units: 50.004 against 50
        // differs by 0.00004 normalised and counts as the same.
        differs = std::abs (parameter.getValue() - expected) > comparisonTolerance;
    });

    return differs;
}

PresetValueMap toValueMap (const std::vector<PresetFileValue>& values)
{
    PresetValueMap map;
    for (const auto& entry : values)
        map[entry.id] = entry.value;
    return map;
}

juce::ValueTree makeStateFromDocument (const std::vector<PresetFileValue>& values, juce::AudioProcessorValueTreeState& tree)
{
    // The instance's own attributes (its sample, its fill locks) are not part of a sound, so the
    // live ones stay; the identity is set by whoever applies the state.
    juce::ValueTree state (tree.state.getType());
    // Copying every root attribute keeps the live sample and other instance attributes. Clearing
    // the identity afterwards leaves setting it to the caller.
    state.copyPropertiesFrom (tree.state, nullptr);
    writePresetIdentity (state, {});

    const auto map = toValueMap (values);
    int namedParameters = 0;

    forEachRangedParameter (tree.processor,
                            [&] (const juce::RangedAudioParameter& parameter)
                            {
        // A parameter the document does not name still gets a child, at its default, so the new
        // state replaces every value.
        auto normalised = parameter.getDefaultValue();
        if (const auto it = map.find (parameter.paramID); it != map.end())
        {
            normalised = normalisedValueFor (parameter, it->second);
            ++namedParameters;
        }

        juce::ValueTree child (parameterTag);
        child.setProperty (parameterIdAttribute, parameter.paramID, nullptr);
        // convertFrom0to1 stores the value in parameter units, as the tree's "PARAM" children hold
        // it.
        child.setProperty (parameterValueAttribute, parameter.convertFrom0to1 (normalised), nullptr);
        state.appendChild (child, nullptr);
    });

    // A document made only of IDs this processor lacks, for example, yields an invalid tree rather
    // than a reset to defaults.
    if (namedParameters == 0)
        return {};

    return state;
}
} // namespace kv
