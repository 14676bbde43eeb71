/*
 * Checks the instrument's reader for untrusted XML against files the instrument writes and against
 * hostile inputs. One test exports every factory preset and saves a user preset, then requires
 * parseUntrustedXml to give a tree equivalent to the framework's own parser. The other writes each
 * hostile form into the user library and into a loose folder and imports the loose copy. It then
 * rescans and loads the library entries and lists them through describePresetsAsJson and the
 * presets --json command. Nothing may change, and both listings must still succeed.
 */
#include "common/UntrustedXml.h"
#include "presets/PresetListing.h"

#include "support/CommandOutput.h"
#include "support/HostileXml.h"
#include "support/PresetFixture.h"

#include <gtest/gtest.h>

namespace
{
using kv::test::hostileXmlForms;
using kv::test::PresetFixture;
using kv::test::runCommand;

// Reads the whole file as bytes and passes them by pointer and length; a file that cannot be read
// gives null.
std::unique_ptr<juce::XmlElement> parseUntrustedFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return {};
    return kv::parseUntrustedXml ({ static_cast<const char*> (bytes.getData()), bytes.getSize() });
}

// ASSERT_TRUE in a void helper returns only from the helper on failure, not from the calling test.
void writeBytes (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}
} // namespace

using PresetXml = PresetFixture;

// Every preset file the instrument writes, saved to the library or exported, gives exactly the
// tree the framework's own reader gives.
TEST_F (PresetXml, WrittenPresetFilesReadAsTheFrameworkReadsThem)
{
    std::vector<juce::File> files;
    for (int index = 0; index < manager->getNumFactoryPresets(); ++index)
    {
        manager->loadPreset (index);
        files.push_back (home.folder().getChildFile ("exported").getChildFile (juce::String (index) + ".kstrv"));
        ASSERT_TRUE (manager->exportPreset (files.back()));
    }

    holder.set ("drive", 33.3f);
    holder.tree.state.setProperty ("phraseLocks", "3:77", nullptr);
    ASSERT_TRUE (manager->saveUserPreset ("Mine & Yours"));
    // This is the only user preset, so front() is the one just saved.
    files.push_back (manager->getUserPresets().front().file);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFullPathName());
        const auto expected = juce::XmlDocument::parse (file);
        ASSERT_NE (expected, nullptr);

        const auto actual = parseUntrustedFile (file);
        ASSERT_NE (actual, nullptr);
        // Passing false requires the attributes in the same order, not just the same set.
        EXPECT_TRUE (actual->isEquivalentTo (expected.get(), false));
    }
}

// A preset file crafted to crash the reader loads nothing, whether imported or lying in the user
// library, and the library can still be listed with it there.
TEST_F (PresetXml, HostilePresetFilesChangeNothing)
{
    holder.set ("drive", 71.0f);
    manager->loadPreset (42);
    holder.set ("flux", 99.0f);
    const auto before = holder.snapshot();
    const auto changesBefore = changes;

    const auto& forms = hostileXmlForms();
    for (size_t i = 0; i < forms.size(); ++i)
    {
        SCOPED_TRACE (forms[i].what);
        const auto name = "hostile-" + juce::String (i) + ".kstrv";
        writeBytes (userFolder().getChildFile (name), forms[i].text);

        const auto loose = home.folder().getChildFile ("elsewhere").getChildFile (name);
        writeBytes (loose, forms[i].text);
        EXPECT_FALSE (manager->importPreset (loose));
        EXPECT_EQ (holder.snapshot(), before);
        EXPECT_EQ (manager->getCurrentIndex(), 42);
        EXPECT_EQ (changes, changesBefore);
    }

    manager->rescanUserPresets();
    // Every form was also written into the library, so the rescan must list each one after the
    // factory presets, loadable or not.
    const int numUser = (int) forms.size();
    ASSERT_EQ (manager->getNumPresets(), manager->getNumFactoryPresets() + numUser);
    for (int i = 0; i < numUser; ++i)
    {
        manager->loadPreset (manager->getNumFactoryPresets() + i);
        EXPECT_EQ (manager->getCurrentIndex(), 42);
        EXPECT_EQ (holder.snapshot(), before);
    }

    const auto listed = juce::JSON::parse (kv::describePresetsAsJson (manager->getUserPresets()));
    ASSERT_EQ (listed.size(), manager->getNumPresets());
    for (int i = 0; i < numUser; ++i)
        EXPECT_TRUE (listed[manager->getNumFactoryPresets() + i]["values"].isVoid()) << i;

    const auto run = runCommand ("presets --json");
    ASSERT_EQ (run.code, 0) << run.err;
    EXPECT_EQ (juce::JSON::parse (run.out).size(), manager->getNumPresets());
}
