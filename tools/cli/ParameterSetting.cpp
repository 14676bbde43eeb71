/*
 * Parses one ID=VALUE setting and applies it to a parameter of an AudioProcessorValueTreeState.
 * VALUE is read according to the parameter's kind, clamped to the parameter's range in its own
 * units, and set in normalised form.
 */
#include "tools/cli/ParameterSetting.h"

#include "common/NumberText.h"

namespace kv::cli
{
namespace
{
// A choice label matches case-insensitively after trimming and gives its index, and a bool accepts
// on/true/yes and off/false/no. Anything else, including a choice or bool given as a number, falls
// back to parseFiniteNumber.
std::optional<float> readValue (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        if (const int index = choice->choices.indexOf (text.trim(), true); index >= 0)
            return (float) index;

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        const auto word = text.trim().toLowerCase();
        if (word == "on" || word == "true" || word == "yes")
            return 1.0f;
        if (word == "off" || word == "false" || word == "no")
            return 0.0f;
    }

    if (const auto number = parseFiniteNumber (text))
        return (float) *number;
    return std::nullopt;
}
} // namespace

bool applyParameterSetting (juce::AudioProcessorValueTreeState& tree, const juce::String& setting, juce::String& error,
                            juce::String& warning)
{
    const int equals = setting.indexOfChar ('=');
    // An '=' at position 0 means an empty ID and is rejected like a missing '='. Only the first
    // '=' splits, so the value may contain more of them.
    if (equals <= 0)
    {
        error = "--set needs ID=VALUE, not '" + setting + "'";
        return false;
    }

    const auto id = setting.substring (0, equals).trim();
    // The value is not trimmed here; readValue trims it for labels and words, while
    // parseFiniteNumber receives the raw text.
    const auto valueText = setting.substring (equals + 1);
    auto* parameter = tree.getParameter (id);
    if (parameter == nullptr)
    {
        error = "unknown parameter ID '" + id + "' (kestravo params lists them)";
        return false;
    }

    const auto value = readValue (*parameter, valueText);
    if (! value.has_value())
    {
        error = "'" + valueText + "' is not a value for " + id;
        return false;
    }

    // Clamping uses the range in the parameter's own units. For example, 150 on a 0..100 range
    // sets 100 and fills warning, and the change still happens.
    const auto& range = parameter->getNormalisableRange();
    const float clamped = juce::jlimit (range.start, range.end, *value);
    if (clamped != *value)
        warning = id + " = " + valueText.trim() + " is outside " + juce::String (range.start) + " .. " + juce::String (range.end)
                  + "; using " + juce::String (clamped);

    // setValueNotifyingHost takes a normalised value, hence the convertTo0to1.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (clamped));
    return true;
}
} // namespace kv::cli
