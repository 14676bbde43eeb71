/*
 * Builds the host-visible parameters from the parameter table and links their live values to
 * RawParameters. makeParameterLayout creates one framework parameter per row, typed by the row's
 * kind. bindRawParameters then looks up each row's id in the tree and binds its value to the row's
 * slot, so it needs a tree built from this layout.
 */
#include "plugin/ParameterLayout.h"

#include "common/Decibels.h"

namespace kv
{
namespace
{
using K = ParamKind;

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterRow& row)
{
    const juce::ParameterID id { row.id, parameterVersionHint };

    switch (row.kind)
    {
        case K::floating:
        case K::level:
        {
            auto attributes = juce::AudioParameterFloatAttributes().withLabel (row.label);
            // Level parameters show their value through levelToText, so the silence floor reads as
            // -inf.
            if (row.kind == K::level)
                attributes = attributes.withStringFromValueFunction ([] (float v, int) { return levelToText (v); });
            return std::make_unique<juce::AudioParameterFloat> (id, row.name, makeFloatRange (row), row.defaultValue, attributes);
        }
        case K::integer:
            // The table holds floats; these casts truncate them to the integer range and default.
            return std::make_unique<juce::AudioParameterInt> (id, row.name, (int) row.minValue, (int) row.maxValue, (int) row.defaultValue,
                                                              juce::AudioParameterIntAttributes().withLabel (row.label));
        case K::choice:
        {
            juce::StringArray labels;
            for (auto* choice : row.choices)
                labels.add (choice);
            return std::make_unique<juce::AudioParameterChoice> (id, row.name, labels, (int) row.defaultValue);
        }
        // The row's float default counts as on when it is above 0.5.
        case K::boolean: return std::make_unique<juce::AudioParameterBool> (id, row.name, row.defaultValue > 0.5f);
    }
    jassertfalse;
    return {};
}
} // namespace

juce::String levelToText (float decibels)
{
    // For example, a level of -6.5 above the floor gives "-6.50".
    if (decibels <= silenceFloorDb)
        return "-inf";
    return juce::String (decibels, 2);
}

juce::NormalisableRange<float> makeFloatRange (const ParameterRow& row)
{
    juce::NormalisableRange<float> range { row.minValue, row.maxValue, parameterInterval };
    // A zero skew centre leaves the range linear.
    if (row.skewCentre != 0.0f)
        range.setSkewForCentre (row.skewCentre);
    return range;
}

juce::AudioProcessorValueTreeState::ParameterLayout makeParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& row : parameterTable())
        layout.add (makeParameter (row));
    return layout;
}

void bindRawParameters (RawParameters& raw, juce::AudioProcessorValueTreeState& tree)
{
    for (const auto& row : parameterTable())
    {
        auto* value = tree.getRawParameterValue (row.id);
        // Null would mean the tree has no parameter with this id.
        jassert (value != nullptr);
        raw.bind (row.slot, value);
    }
}
} // namespace kv
