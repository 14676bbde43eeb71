/*
 * Presents the factory rows and the scanned user files as one index space, with the current preset
 * read back each time from identity attributes on the tree's state rather than stored here.
 * Loading a factory row moves each ranged, non-sample parameter through a host-notified gesture,
 * while loading or importing a file replaces the whole tree state; each path then writes the
 * identity and calls onChange. Saving writes a stripped copy of the state, rescans the folder and
 * marks the new file current. isModified compares the live parameters with the current preset's
 * values, caching a parsed user file by path and modification time. Every public method takes the
 * recursive lock, so public methods that call each other lock it again on the same thread.
 */
#include "presets/KvPresetManager.h"

#include "presets/FactoryPresets.h"
#include "presets/PresetFile.h"

namespace kv
{
KvPresetManager::KvPresetManager (juce::AudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& treeToUse,
                                  std::recursive_mutex& sharedLock)
    : lock (sharedLock), processor (processorToUse), tree (treeToUse)
{
    rescanUserPresets();
}

// ownLock is declared before `lock`, so it already exists when the delegated constructor's body
// locks it for the first rescan.
KvPresetManager::KvPresetManager (juce::AudioProcessor& processorToUse, juce::AudioProcessorValueTreeState& treeToUse)
    : KvPresetManager (processorToUse, treeToUse, ownLock)
{
}

int KvPresetManager::getNumPresets() const
{
    const Guard guard (lock);
    return numFactoryPresets + (int) userPresets.size();
}

int KvPresetManager::getNumFactoryPresets() const
{
    const Guard guard (lock);
    return numFactoryPresets;
}

int KvPresetManager::getCurrentIndex() const
{
    const Guard guard (lock);
    const auto identity = currentIdentity();

    // A restored index of 100 or more gives -1 rather than an out-of-range row.
    if (identity.factoryIndex)
        return *identity.factoryIndex < numFactoryPresets ? *identity.factoryIndex : -1;

    // User presets are matched by full path, ignoring case, against the last scan; a path missing
    // from the list gives -1.
    if (identity.filePath.isNotEmpty())
        for (size_t i = 0; i < userPresets.size(); ++i)
            if (userPresets[i].file.getFullPathName().equalsIgnoreCase (identity.filePath))
                return numFactoryPresets + (int) i;

    return -1;
}

juce::String KvPresetManager::getPresetName (int index) const
{
    const Guard guard (lock);
    if (isFactoryPreset (index))
        return factoryPreset (index).name;

    // Indices past the factory block map into userPresets: index 103 is userPresets[3]. Anything
    // else, including -1, gives an empty name.
    const auto userIndex = index - numFactoryPresets;
    if (userIndex >= 0 && userIndex < (int) userPresets.size())
        return userPresets[(size_t) userIndex].name;

    return {};
}

juce::String KvPresetManager::getCurrentPresetName() const
{
    const Guard guard (lock);
    return getPresetName (getCurrentIndex());
}

bool KvPresetManager::isFactoryPreset (int index) const
{
    const Guard guard (lock);
    return index >= 0 && index < numFactoryPresets;
}

void KvPresetManager::loadPreviousPreset()
{
    const Guard guard (lock);
    // With no current preset, both directions go to row 0. Previous does nothing at index 0 and
    // Next does nothing at the last index, so nothing wraps around.
    const auto current = getCurrentIndex();
    if (current < 0)
        loadPreset (0);
    else if (current > 0)
        loadPreset (current - 1);
}

void KvPresetManager::loadNextPreset()
{
    const Guard guard (lock);
    const auto current = getCurrentIndex();
    if (current < 0)
        loadPreset (0);
    else if (current < getNumPresets() - 1)
        loadPreset (current + 1);
}

void KvPresetManager::loadPreset (int index)
{
    const Guard guard (lock);
    applyPreset (index);
}

bool KvPresetManager::applyPreset (int index)
{
    const Guard guard (lock);
    // Checked against the live count, which includes however many user presets the last scan
    // found.
    if (index < 0 || index >= getNumPresets())
        return false;

    if (isFactoryPreset (index))
        return loadFactoryPreset (index);

    // A copy: loading may not rescan, but the entry must not depend on the list staying put.
    const auto entry = userPresets[(size_t) (index - numFactoryPresets)];
    return loadUserPreset (entry);
}

bool KvPresetManager::loadFactoryPreset (int index)
{
    // index is already known to be 0 to 99, as factoryPreset requires.
    const auto& row = factoryPreset (index);

    // Every parameter but the sample's goes straight to its final value (the row's, or its default
    // when the row leaves it out) as one gesture of its own, so that hosts record each change.
    for (auto* parameter : processor.getParameters())
    {
        // Parameters that are not ranged cannot convert a value, so they are skipped.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || isSampleParameter (ranged->paramID))
            continue;

        const auto* pair = row.find (ranged->paramID.toRawUTF8());
        // Row values are in the parameter's own units, so they are normalised for
        // setValueNotifyingHost; the default is already normalised.
        const auto target = pair != nullptr ? ranged->convertTo0to1 (pair->value) : ranged->getDefaultValue();

        ranged->beginChangeGesture();
        ranged->setValueNotifyingHost (target);
        ranged->endChangeGesture();
    }

    // The identity holds the row index and an empty path.
    setIdentity ({ index, {} });
    notifyChange();
    return true;
}

bool KvPresetManager::loadUserPreset (const UserPreset& preset)
{
    // A failed read leaves the state, the identity and the listeners untouched.
    if (! readPresetFile (preset.file))
        return false;

    setIdentity ({ std::nullopt, preset.file.getFullPathName() });
    notifyChange();
    return true;
}

bool KvPresetManager::saveUserPreset (const juce::String& name)
{
    const Guard guard (lock);
    // Fails when no file can be made for the name, when the folder cannot be resolved, or when the
    // write fails.
    const auto file = userPresetFileForName (name, userPresetFolderLocation());
    if (! file || getUserPresetFolder() == juce::File() || ! writePresetFile (*file))
        return false;

    // The rescan comes before setIdentity so that getCurrentIndex can find the new file in the
    // list.
    rescanUserPresets();
    setIdentity ({ std::nullopt, file->getFullPathName() });
    notifyChange();
    return true;
}

bool KvPresetManager::deleteCurrentUserPreset()
{
    const Guard guard (lock);
    const auto current = getCurrentIndex();
    // Both -1 (no current preset) and factory rows fall below 100, so only a listed user file
    // reaches the delete.
    if (current < numFactoryPresets)
        return false;

    // The path comes from the folder scan, never straight from the state, so nothing outside the
    // preset folder can be deleted. A file already gone counts as deleted.
    const auto file = userPresets[(size_t) (current - numFactoryPresets)].file;
    if (file.isDirectory() || ! file.deleteFile())
        return false;

    // After the rescan the deleted entry is gone, and row 0 gives the instrument a current preset
    // again.
    rescanUserPresets();
    loadPreset (0);
    return true;
}

bool KvPresetManager::isModified() const
{
    const Guard guard (lock);
    const auto identity = currentIdentity();

    if (! identity.factoryIndex && identity.filePath.isNotEmpty())
    {
        const auto& path = identity.filePath;
        // A relative path becomes the default File, which does not exist, so its time reads as 0.
        const auto file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
        const auto modificationTime = file.existsAsFile() ? file.getLastModificationTime().toMilliseconds() : 0;

        // The file is parsed again only when the path or the modification time changes, so
        // overwriting the file triggers a fresh read. A file that fails to parse stays cached as
        // empty until it changes.
        if (! comparisonCache.valid || ! comparisonCache.path.equalsIgnoreCase (path)
            || comparisonCache.modificationTime != modificationTime)
        {
            comparisonCache.path = path;
            comparisonCache.modificationTime = modificationTime;
            comparisonCache.valid = true;
            comparisonCache.values.clear();

            if (const auto values = readPresetDocument (file, tree.state.getType().toString()))
                comparisonCache.values = toValueMap (*values);
        }

        // An unreadable or missing preset file counts as unmodified.
        if (comparisonCache.values.empty())
            return false;

        // Parameters the file leaves out are passed as unchanged, whereas factory rows use
        // atDefault, which matches loadFactoryPreset setting omitted parameters to their defaults.
        return differsFromValues (processor, comparisonCache.values, MissingValues::unchanged, false);
    }

    if (identity.factoryIndex && isFactoryPreset (*identity.factoryIndex))
    {
        PresetValueMap values;
        for (const auto& pair : factoryPreset (*identity.factoryIndex).pairs())
            values[pair.id] = pair.value;

        return differsFromValues (processor, values, MissingValues::atDefault, true);
    }

    // No identity, or an index outside the table, counts as unmodified.
    return false;
}

bool KvPresetManager::canImportExport() const
{
    const Guard guard (lock);
    return true;
}

bool KvPresetManager::exportPreset (const juce::File& file)
{
    const Guard guard (lock);
    return writePresetFile (file);
}

bool KvPresetManager::importPreset (const juce::File& file)
{
    const Guard guard (lock);
    if (! readPresetFile (file))
        return false;

    // The imported sound is nobody's preset until it is saved.
    setIdentity ({});
    notifyChange();
    return true;
}

juce::String KvPresetManager::getFileWildcard() const
{
    const Guard guard (lock);
    return presetFileWildcard;
}

void KvPresetManager::rescanUserPresets()
{
    const Guard guard (lock);
    // The whole list is replaced, so user indices may shift. The current preset follows its path,
    // not its index.
    userPresets = scanUserPresetFolder (getUserPresetFolder());
}

void KvPresetManager::addPresetIdentityTo (juce::ValueTree& stateBeingSaved) const
{
    const Guard guard (lock);
    // Only the copy being saved is written to; tree.state is left as it is.
    writePresetIdentity (stateBeingSaved, currentIdentity());
}

void KvPresetManager::restorePresetIdentityFrom (const juce::ValueTree& restoredState)
{
    const Guard guard (lock);
    // The rescan comes first so that the restored path is matched against the folder as it is now.
    rescanUserPresets();
    setIdentity (readPresetIdentity (restoredState));
    notifyChange();
}

bool KvPresetManager::readPresetFile (const juce::File& file)
{
    if (file == juce::File() || file.isDirectory())
        return false;

    const auto values = readPresetDocument (file, tree.state.getType().toString());
    if (! values)
        return false;

    // The state is built and checked in full before replaceState, so an invalid tree never reaches
    // the tree.
    const auto state = makeStateFromDocument (*values, tree);
    if (! state.isValid())
        return false;

    tree.replaceState (state);
    return true;
}

bool KvPresetManager::writePresetFile (const juce::File& file) const
{
    auto state = tree.copyState();
    // Only the copy is stripped, so the live state keeps whatever the files exclude.
    stripPresetExclusions (state);

    const auto xml = state.createXml();
    // createXml can return null, and that counts as a failed write.
    return xml != nullptr && writePresetDocument (*xml, file);
}

PresetIdentity KvPresetManager::currentIdentity() const
{
    // The identity is read afresh on every call, so after replaceState it reflects the new state
    // until setIdentity overwrites it.
    return readPresetIdentity (tree.state);
}

void KvPresetManager::setIdentity (const PresetIdentity& identity)
{
    writePresetIdentity (tree.state, identity);
}

void KvPresetManager::notifyChange()
{
    if (onChange != nullptr)
        onChange();
}
} // namespace kv
