/*
 * Builds the command-line listing of the preset library, as plain text or as JSON. Factory presets
 * come first, then the given user presets, numbered by one running counter. The JSON values of a
 * factory preset come from its pairs, rounded to hundredths. Those of a user preset are read from
 * its file through readPresetDocument and toValueMap.
 */
#include "presets/PresetListing.h"

#include "presets/FactoryPresets.h"
#include "presets/PresetFile.h"
#include "presets/PresetState.h"

#include <cmath>

namespace kv
{
namespace
{
// paddedLeft pads to at least this width, so 7 prints as "  7" and indexes up to 999 line up;
// longer ones just widen their line.
constexpr int indexColumnWidth = 3;

// Factory values are two-decimal numbers; printing the float's exact binary value would only add noise.
double asShownInTheTable (float value)
{
    constexpr double hundredths = 100.0;
    // 0.35f is stored as about 0.3499999940; times 100 that is about 34.99999, which rounds to 35
    // and divides back to the double nearest 0.35.
    return std::round ((double) value * hundredths) / hundredths;
}

juce::var factoryValues (const FactoryPreset& preset)
{
    auto values = std::make_unique<juce::DynamicObject>();
    for (const auto& pair : preset.pairs())
        values->setProperty (pair.id, asShownInTheTable (pair.value));
    // release hands the object to the var, which holds its own reference to it from then on.
    return values.release();
}

juce::var userValues (const juce::File& file)
{
    // Any refusal by readPresetDocument, including a root other than stateRootTag, leaves this
    // entry's "values" as an empty var.
    const auto document = readPresetDocument (file, stateRootTag);
    if (! document)
        return {};

    auto values = std::make_unique<juce::DynamicObject>();
    // toValueMap keeps the last entry for a repeated ID, so each ID appears once, in the map's
    // sorted ID order rather than in document order.
    for (const auto& [id, value] : toValueMap (*document))
        values->setProperty (id, value);
    return values.release();
}

juce::var describe (int index, const juce::String& name, const char* kind, const juce::File& file, const juce::var& values)
{
    auto entry = std::make_unique<juce::DynamicObject>();
    entry->setProperty ("index", index);
    entry->setProperty ("name", name);
    entry->setProperty ("kind", kind);
    // Factory entries pass an empty File, so only user entries get a "file" property.
    if (file != juce::File())
        entry->setProperty ("file", file.getFullPathName());
    entry->setProperty ("values", values);
    return entry.release();
}
} // namespace

juce::String describePresetsAsText (const std::vector<UserPreset>& userPresets)
{
    juce::String text;
    int index = 0;

    // Both functions walk the same two lists in the same order, so a preset has the same index in
    // the text and the JSON.
    for (const auto& preset : factoryPresets())
        text << juce::String (index++).paddedLeft (' ', indexColumnWidth) << "  " << preset.name << "\n";

    for (const auto& preset : userPresets)
        text << juce::String (index++).paddedLeft (' ', indexColumnWidth) << "  " << preset.name << "  (" << preset.file.getFullPathName()
             << ")"
             << "\n";

    return text;
}

juce::String describePresetsAsJson (const std::vector<UserPreset>& userPresets)
{
    juce::Array<juce::var> entries;
    int index = 0;

    for (const auto& preset : factoryPresets())
        entries.add (describe (index++, preset.name, "factory", {}, factoryValues (preset)));

    for (const auto& preset : userPresets)
        entries.add (describe (index++, preset.name, "user", preset.file, userValues (preset.file)));

    return juce::JSON::toString (juce::var (entries));
}
} // namespace kv
