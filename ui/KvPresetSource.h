#pragma once

#include "presets/KvPresetManager.h"
#include "ui/kit/PresetSource.h"

namespace kv
{
// The instrument's preset library as the kit's preset bar sees it. The manager stays the owner of
// the presets; this only forwards, and passes the manager's change reports on to the bar.
class KvPresetSource final : public vellumark::PresetSource
{
public:
    explicit KvPresetSource (KvPresetManager& presetManager);
    ~KvPresetSource() override;

    int getNumPresets() const override { return manager.getNumPresets(); }
    int getNumFactoryPresets() const override { return manager.getNumFactoryPresets(); }
    int getCurrentIndex() const override { return manager.getCurrentIndex(); }
    juce::String getPresetName (int index) const override { return manager.getPresetName (index); }
    juce::String getCurrentPresetName() const override { return manager.getCurrentPresetName(); }
    bool isFactoryPreset (int index) const override { return manager.isFactoryPreset (index); }

    void loadPreviousPreset() override { manager.loadPreviousPreset(); }
    void loadNextPreset() override { manager.loadNextPreset(); }
    void loadPreset (int index) override { manager.loadPreset (index); }

    bool saveUserPreset (const juce::String& name) override { return manager.saveUserPreset (name); }
    bool deleteCurrentUserPreset() override { return manager.deleteCurrentUserPreset(); }
    bool isModified() const override { return manager.isModified(); }

    bool canImportExport() const override { return manager.canImportExport(); }
    bool exportPreset (const juce::File& file) override { return manager.exportPreset (file); }
    bool importPreset (const juce::File& file) override { return manager.importPreset (file); }
    juce::String getFileWildcard() const override { return manager.getFileWildcard(); }

private:
    KvPresetManager& manager;
};
} // namespace kv
