#include "presets/PresetTestSupport.h"

#include "presets/UserPresetFolder.h"
#include "tools/ToolRun.h"

using kv::test::runTool;

TEST (PresetsCommand, ListsWithoutTouchingTheUserFolder)
{
    const presets_test::ScopedTemporaryHome home;

    const auto asJson = runTool ("presets --json");
    ASSERT_EQ (asJson.code, 0) << asJson.err;
    const auto json = juce::JSON::parse (asJson.out);
    ASSERT_TRUE (json.isArray());
    EXPECT_EQ (json.size(), 100);
    EXPECT_EQ (json[99]["name"].toString(), "INDUSTRIAL / FURNACE");
    EXPECT_FALSE (kv::userPresetFolderLocation().exists());

    const auto asText = runTool ("presets");
    EXPECT_EQ (asText.code, 0) << asText.err;
    EXPECT_TRUE (asText.out.startsWith ("  0  ROCK / BIG STAGE\n"));
}
