#pragma once

#include "plugin/ParameterTable.h"
#include "presets/KvPresetManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace presets_test
{
// A processor that carries only the parameter tree, so the preset library can be driven exactly as
// the instrument drives it, without the rest of the instrument.
struct TreeHolder : juce::AudioProcessor
{
    TreeHolder() : tree (*this, nullptr, "Parameters", kv::makeParameterLayout()) {}

    const juce::String getName() const override { return "tree"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::RangedAudioParameter& param (const juce::String& id) { return *tree.getParameter (id); }

    // Sets a parameter in its own units, as a host or a control would.
    void set (const juce::String& id, float value) { param (id).setValueNotifyingHost (param (id).convertTo0to1 (value)); }
    float get (const juce::String& id) { return tree.getRawParameterValue (id)->load(); }

    // Every parameter's raw value, to show that a failed operation changed nothing.
    std::map<juce::String, float> snapshot()
    {
        std::map<juce::String, float> values;
        for (const auto& spec : kv::parameterTable())
            values[spec.id] = get (spec.id);
        return values;
    }

    juce::AudioProcessorValueTreeState tree;
};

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
