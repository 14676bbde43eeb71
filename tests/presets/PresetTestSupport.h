#pragma once

#include "common/ParameterTable.h"
#include "presets/KvPresetManager.h"
#include "support/TreeHolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace presets_test
{
using TreeHolder = kv::test::TreeHolder;

// Points the user's home (and with it the application-data folder) at a fresh temporary folder for
// the lifetime of the object, so tests never see or touch the real preset library.
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
        : home (juce::File::createTempFile ("kestravo-home"))
    {
        home.createDirectory();
        if (const char* previous = std::getenv ("HOME"))
            previousHome = previous;
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTemporaryHome()
    {
        if (previousHome)
            ::setenv ("HOME", previousHome->c_str(), 1);
        else
            ::unsetenv ("HOME");
        home.deleteRecursively();
    }

    const juce::File& folder() const noexcept { return home; }

private:
    juce::File home;
    std::optional<std::string> previousHome;
};

// A manager on a fresh tree with an empty, temporary user library.
class PresetFixture : public ::testing::Test
{
protected:
    PresetFixture()
    {
        manager->onChange = [this] { ++changes; };
    }

    juce::File userFolder() const { return kv::userPresetFolderLocation(); }

    juce::File writeUserFile (const juce::String& fileName, const juce::String& text) const
    {
        auto file = kv::getUserPresetFolder().getChildFile (fileName);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::File writeLooseFile (const juce::String& fileName, const juce::String& text) const
    {
        auto file = home.folder().getChildFile ("elsewhere").getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    juce::String attribute (const char* name) const { return holder.tree.state.getProperty (name).toString(); }
    bool hasAttribute (const char* name) const { return holder.tree.state.hasProperty (name); }

    ScopedTemporaryHome home;
    TreeHolder holder;
    std::unique_ptr<kv::KvPresetManager> manager = std::make_unique<kv::KvPresetManager> (holder, holder.tree);
    int changes = 0;
};
} // namespace presets_test
