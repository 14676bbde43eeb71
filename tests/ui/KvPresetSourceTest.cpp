#include "ui/KvPresetSource.h"

#include "support/PresetFixture.h"

namespace
{
using kv::test::PresetFixture;

// The preset bar works through the kit's interface: what it reads and does must reach the manager,
// and the manager's change reports must reach the bar for as long as the adapter lives.
TEST_F (PresetFixture, KvPresetSourceForwardsToTheManagerAndPassesChangesOn)
{
    int barChanges = 0;
    {
        kv::KvPresetSource source (*manager);
        source.onChange = [&barChanges] { ++barChanges; };

        EXPECT_EQ (source.getNumFactoryPresets(), manager->getNumFactoryPresets());
        EXPECT_EQ (source.getNumPresets(), manager->getNumPresets());

        source.loadPreset (3);
        EXPECT_EQ (manager->getCurrentIndex(), 3);
        EXPECT_EQ (source.getCurrentIndex(), 3);
        EXPECT_EQ (source.getCurrentPresetName(), manager->getPresetName (3));
        EXPECT_FALSE (source.isModified());

        source.loadNextPreset();
        EXPECT_EQ (manager->getCurrentIndex(), 4);
        EXPECT_EQ (barChanges, 2);
    }

    // Gone with the adapter: a later change reaches no dangling bar.
    manager->loadPreset (5);
    EXPECT_EQ (barChanges, 2);
    EXPECT_EQ (manager->onChange, nullptr);
}
} // namespace
