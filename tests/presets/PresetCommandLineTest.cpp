/*
 * Checks the preset listing as text and as JSON, and the resolution of a preset reference given as
 * an index, a name or a file path. Everything runs against the fixture's preset manager, user
 * folder and parameter holder. Factory presets take indices 0 to 99, and scanned user files follow
 * from 100. A reference that names nothing usable must fail with a message and leave the
 * parameters and the current index unchanged.
 */
#include "presets/PresetListing.h"
#include "presets/PresetReference.h"

#include "support/PresetFixture.h"

#include <gtest/gtest.h>

using kv::test::PresetFixture;

namespace
{
juce::String presetWithDrive (float drive)
{
    // The float is written with juce::String's default formatting, so 33 reads back as 33.
    return "<Parameters><PARAM id=\"drive\" value=\"" + juce::String (drive) + "\"/></Parameters>";
}
} // namespace

TEST_F (PresetFixture, ListingShowsEveryPresetWithItsIndex)
{
    writeUserFile ("Mine.kstrv", presetWithDrive (33.0f));
    writeUserFile ("Wrecked.kstrv", "not xml");
    manager->rescanUserPresets();

    // trimEnd drops the final line break, so fromLines yields exactly 102 lines: 100 factory
    // presets and the two user files.
    const auto lines = juce::StringArray::fromLines (kv::describePresetsAsText (manager->getUserPresets()).trimEnd());
    ASSERT_EQ (lines.size(), 102);
    // Indices are right-aligned to three characters and followed by two spaces; user rows add
    // their full path in parentheses.
    EXPECT_EQ (lines[0], "  0  ROCK / BIG STAGE");
    EXPECT_EQ (lines[99], " 99  INDUSTRIAL / FURNACE");
    EXPECT_EQ (lines[100], "100  Mine  (" + userFolder().getChildFile ("Mine.kstrv").getFullPathName() + ")");

    const auto json = juce::JSON::parse (kv::describePresetsAsJson (manager->getUserPresets()));
    ASSERT_TRUE (json.isArray());
    ASSERT_EQ (json.size(), 102);

    const auto& first = json[0];
    EXPECT_EQ ((int) first["index"], 0);
    EXPECT_EQ (first["name"].toString(), "ROCK / BIG STAGE");
    EXPECT_EQ (first["kind"].toString(), "factory");
    // Row 0's values object holds its 36 stored pairs.
    EXPECT_EQ (first["values"].getDynamicObject()->getProperties().size(), 36);
    EXPECT_DOUBLE_EQ ((double) first["values"]["drive"], 24.08);
    EXPECT_DOUBLE_EQ ((double) json[84]["values"]["tom_3_pan"], -0.75);

    const auto& mine = json[100];
    EXPECT_EQ ((int) mine["index"], 100);
    EXPECT_EQ (mine["kind"].toString(), "user");
    EXPECT_EQ (mine["file"].toString(), userFolder().getChildFile ("Mine.kstrv").getFullPathName());
    EXPECT_DOUBLE_EQ ((double) mine["values"]["drive"], 33.0);

    // Wrecked.kstrv still takes index 101, but it has no values object.
    EXPECT_TRUE (json[101]["values"].isVoid()) << "an unreadable file lists without values";
}

TEST_F (PresetFixture, PresetReferenceResolvesIndexNameOrFile)
{
    writeUserFile ("Mine.kstrv", presetWithDrive (33.0f));
    writeUserFile ("7.kstrv", presetWithDrive (77.0f));
    manager->rescanUserPresets();
    const auto loose = writeLooseFile ("loose.kstrv", presetWithDrive (44.0f));

    const struct
    {
        const char* reference;
        int index;
    } cases[] = {
        { "0", 0 },     { " 99 ", 99 }, { "rock / arena", 3 }, { "MINE", 101 }, { "7", 7 }, // an index wins over a user preset named "7"
        { "100", 100 },                                                                     // ... which is still reachable by its own index
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reference);
        const auto result = kv::applyPresetReference (*manager, c.reference);
        ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
        EXPECT_EQ (manager->getCurrentIndex(), c.index);
    }

    // A path, absolute or relative to the working folder, is imported.
    ASSERT_TRUE (kv::applyPresetReference (*manager, loose.getFullPathName()).wasOk());
    EXPECT_FLOAT_EQ (holder.get ("drive"), 44.0f);
    // Importing a loose file applies its values but selects no listed preset, so the index becomes
    // -1.
    EXPECT_EQ (manager->getCurrentIndex(), -1);

    manager->loadPreset (0);
    // The third argument is the folder a relative path is resolved against.
    ASSERT_TRUE (kv::applyPresetReference (*manager, "loose.kstrv", loose.getParentDirectory()).wasOk());
    EXPECT_FLOAT_EQ (holder.get ("drive"), 44.0f);
}

TEST_F (PresetFixture, PresetReferenceThatNamesNothingChangesNothing)
{
    writeUserFile ("Broken.kstrv", "<Parameters/>");
    manager->rescanUserPresets();
    const auto brokenLoose = writeLooseFile ("broken.kstrv", "<Parameters><PARAM id=\"drive\" value=\"x\"/></Parameters>");

    // Preset 12 is loaded first so that any stray change to the values or the index shows up.
    manager->loadPreset (12);
    const auto before = holder.snapshot();

    // 102 is past the last index, 100. 4294967296 is 2^32, which would read as 0 if cut to 32
    // bits, and the long run of nines overflows any integer. Broken and 100 both name the user
    // preset with no values. The loose file has a non-number drive, and the home path is a folder.
    const juce::String references[] = {
        "",
        "   ",
        "102",
        "4294967296",
        "99999999999999999999999",
        "no such preset",
        "Broken",
        "100",
        brokenLoose.getFullPathName(),
        home.folder().getFullPathName(),
    };
    for (const auto& reference : references)
    {
        const auto result = kv::applyPresetReference (*manager, reference);
        EXPECT_TRUE (result.failed()) << reference;
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << reference;
        EXPECT_EQ (holder.snapshot(), before) << reference;
        EXPECT_EQ (manager->getCurrentIndex(), 12) << reference;
    }
}
