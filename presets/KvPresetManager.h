#pragma once

#include "presets/PresetState.h"
#include "presets/UserPresetFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <mutex>
#include <vector>

namespace kv
{
// The instrument's preset library: the factory table and the user's ".kstrv" files behind one
// index space (factory 0 to 99, then the user presets in folder order). The current preset is not
// kept here: it is read from the identity attributes of the parameter tree's state on every query,
// so restoring a project restores it.
//
// Every operation holds `lock` while it runs: the processor shares its own control lock, so that
// a preset operation never interleaves with a state restore the host runs on another thread (both
// replace the tree's state and rescan the user list). Callbacks (`onChange`) run under it.
class KvPresetManager
{
public:
    // All must outlive the manager. Scans the user preset folder.
    KvPresetManager (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& tree, std::recursive_mutex& lock);

    // With a lock of its own, for a manager no one else shares.
    KvPresetManager (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& tree);

    int getNumPresets() const;
    int getNumFactoryPresets() const;
    int getCurrentIndex() const;
    juce::String getPresetName (int index) const;
    juce::String getCurrentPresetName() const;
    bool isFactoryPreset (int index) const;

    void loadPreviousPreset();
    void loadNextPreset();
    void loadPreset (int index);

    bool saveUserPreset (const juce::String& name);
    bool deleteCurrentUserPreset();
    bool isModified() const;

    bool canImportExport() const;
    bool exportPreset (const juce::File& file);
    bool importPreset (const juce::File& file);
    juce::String getFileWildcard() const;

    // Like loadPreset, but says whether the preset was applied.
    bool applyPreset (int index);

    // Rebuilds the user list from the folder; files added by other means appear after this.
    void rescanUserPresets();

    // The list itself, unguarded: for callers that are alone with the manager (the tools).
    const std::vector<UserPreset>& getUserPresets() const noexcept { return userPresets; }

    // Called after a preset has been loaded, saved, imported or deleted, and after a restore.
    std::function<void()> onChange;

    // State hooks for the processor. Saving: call on the copy of the tree's state about to be
    // written, so that it names the current preset. Restoring: call after the restored tree has
    // replaced the tree's state; rescans the user folder, takes the restored identity (a user
    // preset whose file is gone leaves no current preset) and reports the change.
    void addPresetIdentityTo (juce::ValueTree& stateBeingSaved) const;
    void restorePresetIdentityFrom (const juce::ValueTree& restoredState);

private:
    bool loadFactoryPreset (int index);
    bool loadUserPreset (const UserPreset& preset);

    // Parses and checks the file completely, then replaces the tree's state in one step; a file
    // that fails leaves everything as it was.
    bool readPresetFile (const juce::File& file);
    bool writePresetFile (const juce::File& file) const;

    PresetIdentity currentIdentity() const;
    void setIdentity (const PresetIdentity& identity);
    void notifyChange();

    using Guard = std::scoped_lock<std::recursive_mutex>;
    std::recursive_mutex ownLock;
    std::recursive_mutex& lock;

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& tree;
    std::vector<UserPreset> userPresets;

    // The last user preset file compared, kept until its path or modification time changes.
    struct ComparisonCache
    {
        juce::String path;
        juce::int64 modificationTime = 0;
        bool valid = false;
        PresetValueMap values;
    };
    mutable ComparisonCache comparisonCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KvPresetManager)
};
} // namespace kv
