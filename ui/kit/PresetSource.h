#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vellumark
{
// What a preset bar needs from an instrument's preset library. Presets share one index space:
// factory presets first, then user presets; -1 means no preset is current.
class PresetSource
{
public:
    virtual ~PresetSource() = default;

    virtual int getNumPresets() const = 0;
    virtual int getNumFactoryPresets() const = 0;
    virtual int getCurrentIndex() const = 0;

    // Empty for an index out of range.
    virtual juce::String getPresetName (int index) const = 0;
    virtual juce::String getCurrentPresetName() const = 0;
    virtual bool isFactoryPreset (int index) const = 0;

    // Stepping never wraps around; with no current preset both load the first one.
    virtual void loadPreviousPreset() = 0;
    virtual void loadNextPreset() = 0;
    virtual void loadPreset (int index) = 0;

    virtual bool saveUserPreset (const juce::String& name) = 0;
    virtual bool deleteCurrentUserPreset() = 0;

    // Whether the current values differ from the current preset; cheap enough to poll.
    virtual bool isModified() const = 0;

    virtual bool canImportExport() const = 0;
    virtual bool exportPreset (const juce::File& file) = 0;
    virtual bool importPreset (const juce::File& file) = 0;
    virtual juce::String getFileWildcard() const = 0;

    // Called after a preset has been loaded, saved, imported or deleted (message thread).
    std::function<void()> onChange;
};
} // namespace vellumark
