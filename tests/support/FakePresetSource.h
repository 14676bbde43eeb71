/*
 * An in-memory preset library for the preset bar. Indices run over the factory names first and
 * then the user names. Each successful change goes through the private `load`, which sets
 * `current`, clears `modified` and calls `onChange` when one is set. The public counters and
 * vectors record each request the bar made, including refused ones. Tests flip the switch fields
 * to make saves or imports fail.
 */
#pragma once

#include "ui/kit/PresetSource.h"

#include <vector>

namespace kv::test
{
// A preset library in memory for the kit's preset bar: it keeps the interface's promises (shared
// index space, stepping without wrap-around, onChange after every successful change) and records
// what the bar asked of it. Its switches make operations fail the way a real library can.
class FakePresetSource final : public vellumark::PresetSource
{
public:
    std::vector<juce::String> factoryNames { "ROCK / STADIUM", "JAZZ / BRUSHED", "FILM / DISTANT" };
    std::vector<juce::String> userNames { "My Kit" };
    // -1 means nothing is loaded; stepping in either direction from there lands on index 0.
    int current = -1;
    bool modified = false;
    bool importExportAvailable = true;
    bool acceptsNames = true;  // false: every name breaks the library's rules
    bool filesReadable = true; // false: every imported file is broken

    int previousCalls = 0;
    int nextCalls = 0;
    int deleteCalls = 0;
    std::vector<int> loadedIndices;
    std::vector<juce::String> saveRequests;
    std::vector<juce::File> exportedFiles;
    std::vector<juce::File> importedFiles;

    int getNumPresets() const override { return (int) (factoryNames.size() + userNames.size()); }
    int getNumFactoryPresets() const override { return (int) factoryNames.size(); }
    int getCurrentIndex() const override { return current; }

    juce::String getPresetName (int index) const override
    {
        if (index < 0 || index >= getNumPresets())
            return {};
        // With three factory names and one user name, index 3 maps to `userNames[0]`.
        return index < getNumFactoryPresets() ? factoryNames[(size_t) index] : userNames[(size_t) (index - getNumFactoryPresets())];
    }

    juce::String getCurrentPresetName() const override { return getPresetName (current); }
    bool isFactoryPreset (int index) const override { return index >= 0 && index < getNumFactoryPresets(); }

    void loadPreviousPreset() override
    {
        ++previousCalls;
        // At index 0 nothing changes and `onChange` is not called: there is no wrap-around to the
        // last preset.
        if (current != 0)
            load (current < 0 ? 0 : current - 1);
    }

    void loadNextPreset() override
    {
        ++nextCalls;
        // At the last index nothing happens: with four presets and `current` at 3, the call only
        // counts.
        if (current < getNumPresets() - 1)
            load (current < 0 ? 0 : current + 1);
    }

    void loadPreset (int index) override
    {
        // Out-of-range indices are recorded but load nothing.
        loadedIndices.push_back (index);
        if (index >= 0 && index < getNumPresets())
            load (index);
    }

    bool saveUserPreset (const juce::String& name) override
    {
        saveRequests.push_back (name);
        if (! acceptsNames)
            return false;
        // Duplicate names are appended again, not merged; the new entry is the last index and
        // becomes current.
        userNames.push_back (name);
        load (getNumPresets() - 1);
        return true;
    }

    bool deleteCurrentUserPreset() override
    {
        ++deleteCalls;
        // This refuses factory presets and also the unloaded state, since -1 is below the factory
        // count.
        if (current < getNumFactoryPresets())
            return false;
        userNames.erase (userNames.begin() + (current - getNumFactoryPresets()));
        // After a deletion, the first factory preset becomes current.
        load (0);
        return true;
    }

    bool isModified() const override { return modified; }

    bool canImportExport() const override { return importExportAvailable; }

    bool exportPreset (const juce::File& file) override
    {
        // Export always succeeds and changes no state, so `onChange` is not called.
        exportedFiles.push_back (file);
        return true;
    }

    bool importPreset (const juce::File& file) override
    {
        importedFiles.push_back (file);
        if (! filesReadable)
            return false;
        userNames.push_back (file.getFileNameWithoutExtension());
        load (getNumPresets() - 1);
        return true;
    }

    juce::String getFileWildcard() const override { return "*.kstrv"; }

private:
    void load (int index)
    {
        current = index;
        // Any load counts as unmodified, including reloading the current index.
        modified = false;
        if (onChange)
            onChange();
    }
};
} // namespace kv::test
