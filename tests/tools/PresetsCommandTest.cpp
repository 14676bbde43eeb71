/*
 * Runs the presets command once as JSON and once as text, under a temporary home folder. It checks
 * the entry count, the last entry's name and the first text line. It also checks that listing the
 * presets never creates the user preset folder.
 */
#include "presets/UserPresetFolder.h"

#include "support/CommandOutput.h"
#include "support/ScopedTemporaryHome.h"

#include <gtest/gtest.h>

using kv::test::runCommand;

TEST (PresetsCommand, ListsWithoutTouchingTheUserFolder)
{
    const kv::test::ScopedTemporaryHome home;

    const auto asJson = runCommand ("presets --json");
    ASSERT_EQ (asJson.code, 0) << asJson.err;
    const auto json = juce::JSON::parse (asJson.out);
    ASSERT_TRUE (json.isArray());
    EXPECT_EQ (json.size(), 100);
    EXPECT_EQ (json[99]["name"].toString(), "INDUSTRIAL / FURNACE");
    EXPECT_FALSE (kv::userPresetFolderLocation().exists());

    const auto asText = runCommand ("presets");
    EXPECT_EQ (asText.code, 0) << asText.err;
    EXPECT_TRUE (asText.out.startsWith ("  0  ROCK / BIG STAGE\n"));
}
