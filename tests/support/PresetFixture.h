/*
 * A test fixture that builds a `KvPresetManager` on a `TreeHolder`'s tree inside a temporary home,
 * so the user preset library starts empty. Members are built in declaration order: `home` first,
 * then `holder`, then the manager that uses both. They are destroyed in reverse, so the manager
 * goes before the tree it holds.
 */
#pragma once

#include "presets/KvPresetManager.h"

#include "support/ScopedTemporaryHome.h"
#include "support/TreeHolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace kv::test
{
// A manager on a fresh tree with an empty, temporary user library.
class PresetFixture : public ::testing::Test
{
protected:
    PresetFixture()
    {
        // `changes` counts every `onChange` since the fixture was built.
        manager->onChange = [this] { ++changes; };
    }

    juce::File userFolder() const { return userPresetFolderLocation(); }

    juce::File writeUserFile (const juce::String& fileName, const juce::String& text) const
    {
        auto file = getUserPresetFolder().getChildFile (fileName);
        // A failed write fails the test but still returns the file.
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::File writeLooseFile (const juce::String& fileName, const juce::String& text) const
    {
        // Loose files sit outside the user preset folder, under `elsewhere` in the temporary home.
        auto file = home.folder().getChildFile ("elsewhere").getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    // An absent property reads as an empty string; `hasAttribute` tells absent from empty.
    juce::String attribute (const char* name) const { return holder.tree.state.getProperty (name).toString(); }
    bool hasAttribute (const char* name) const { return holder.tree.state.hasProperty (name); }

    ScopedTemporaryHome home;
    TreeHolder holder;
    std::unique_ptr<KvPresetManager> manager = std::make_unique<KvPresetManager> (holder, holder.tree);
    int changes = 0;
};
} // namespace kv::test
