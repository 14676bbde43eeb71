/*
 * Drives the preset bar against a real preset manager through the KvPresetSource adapter, starting
 * from preset 3. The constructor wraps the adapter's change callback so that each test can count
 * change reports. It then zeroes the count, so a test sees only the changes it causes. The tests
 * cover refused names, a trimmed accepted name, broken imports, and an export read back in.
 */
#include "ui/KvPresetSource.h"
#include "ui/kit/PresetBar.h"

#include "support/PresetBarProbe.h"
#include "support/PresetFixture.h"

namespace
{
using kv::test::browsingParts;
using kv::test::NameBoxEnd;
using kv::test::PresetFixture;
using kv::test::typeName;
using kv::test::visiblePartsOf;

// The bar on the instrument's own library: names and files from the user meet the library's rules.
class PresetBarWithPresetManager : public PresetFixture
{
protected:
    PresetBarWithPresetManager()
    {
        bar.setSize (932, 32);
        // The preset is loaded before the wrapper is installed, and the count is zeroed
        // afterwards, so this setup load is never counted.
        source.loadPreset (currentPreset);

        // The adapter took over the manager's change report; count what reaches the bar.
        source.onChange = [this, updateBar = source.onChange]
        {
            ++changes;
            updateBar();
        };
        changes = 0;
    }

    // Index 3 is the fourth factory preset, which the badge shows as "F04".
    static constexpr int currentPreset = 3;
    // Declared before the bar, so the adapter exists when the bar is built from it and is
    // destroyed after the bar.
    kv::KvPresetSource source { *manager };
    vellumark::PresetBar bar { source };
};

TEST_F (PresetBarWithPresetManager, ANameTheLibraryRefusesSavesNothingAndKeepsTheCurrentPreset)
{
    const auto currentName = manager->getPresetName (currentPreset);
    // A reserved device name, a colon, a question mark and a pipe. Each must leave the bar
    // browsing, with the current name and badge unchanged.
    for (const auto* refused : { "CON", "kick: snare", "what?", "a|b" })
    {
        typeName (bar, refused, NameBoxEnd::returnKey);

        EXPECT_EQ (visiblePartsOf (bar), browsingParts) << refused;
        EXPECT_EQ (bar.displayName(), currentName) << refused;
        EXPECT_EQ (bar.badgeText(), "F04") << refused;
    }
    EXPECT_EQ (manager->getCurrentIndex(), currentPreset);
    EXPECT_EQ (manager->getNumPresets(), manager->getNumFactoryPresets());
    // No file reaches the user folder and no change report is sent.
    EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (changes, 0);
}

TEST_F (PresetBarWithPresetManager, AnAcceptedNameBecomesTheCurrentUserPreset)
{
    // The spaces around the name are trimmed. The name becomes the first user preset, U01, and as
    // a user preset it can be deleted.
    typeName (bar, "  Big Room  ", NameBoxEnd::returnKey);

    EXPECT_EQ (manager->getNumPresets(), manager->getNumFactoryPresets() + 1);
    EXPECT_EQ (bar.displayName(), "Big Room");
    EXPECT_EQ (bar.badgeText(), "U01");
    EXPECT_TRUE (bar.getDeleteButton().isEnabled());
}

TEST_F (PresetBarWithPresetManager, ABrokenImportLeavesTheCurrentPresetUnchanged)
{
    // An empty file, malformed XML, and well-formed XML with another root element.
    for (const auto* text : { "", "<not xml", "<SomethingElse/>" })
    {
        bar.importChosenFile (writeLooseFile ("broken.kstrv", text));

        EXPECT_EQ (manager->getCurrentIndex(), currentPreset) << text;
        EXPECT_FALSE (manager->isModified()) << text;
        EXPECT_EQ (bar.badgeText(), "F04") << text;
    }
    EXPECT_EQ (changes, 0);
}

TEST_F (PresetBarWithPresetManager, AnExportedPresetImportsBack)
{
    const auto file = home.folder().getChildFile ("exported.kstrv");
    bar.exportToChosenFile (file);
    ASSERT_TRUE (file.existsAsFile());

    bar.importChosenFile (file);
    // Exporting sends no change report; only the import does.
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (bar.badgeText(), "---"); // imported sounds belong to no preset until saved
    EXPECT_TRUE (bar.getDeleteButton().isEnabled());
}
} // namespace
