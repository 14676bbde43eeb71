/*
 * Drives a PresetBar against a FakePresetSource and checks its layout, its three modes and its
 * traffic with the source. The bar reads the current index, the names and the modified flag from
 * the source. It refreshes when the source calls the onChange hook, which the bar sets while it
 * exists and clears when destroyed. User actions flow the other way: chevron clicks, Return in the
 * name box, the delete confirmation and chosen import or export files become calls that the fake
 * records in counters and lists. Probe helpers type into the name box and report which parts are
 * visible, so each mode reads as browsing, naming or confirming.
 */
#include "ui/kit/PresetBar.h"

#include "support/FakePresetSource.h"
#include "support/PresetBarProbe.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using kv::test::browsingParts;
using kv::test::confirmingParts;
using kv::test::FakePresetSource;
using kv::test::NameBoxEnd;
using kv::test::namingParts;
using kv::test::typeName;
using kv::test::visiblePartsOf;
using vellumark::PresetBar;

// Indices below this are factory presets and disable delete. At this index sits the fake's one
// user preset, My Kit.
constexpr int firstUserIndex = 3; // the fake holds three factory presets

// source is declared before bar, so it is built first and destroyed last. The bar clears the
// source's onChange hook as it goes, so the source must still be alive at that point.
class PresetBarTest : public ::testing::Test
{
protected:
    // 932 by 32 is the header strip that the layout numbers below are taken from.
    PresetBarTest() { bar.setSize (932, 32); }

    FakePresetSource source;
    PresetBar bar { source };
};

TEST_F (PresetBarTest, PartsSitAtTheRightEndOfTheHeaderStrip)
{
    // At 932 px the row is right-aligned. Previous 22, display 382, next 22, save 50 and delete
    // 50, plus five 6 px gaps, make 550, so the row starts at 932 - 550 = 382. The name box is the
    // display inset by one pixel at top and bottom. The confirm label spans from the previous
    // chevron to where save begins.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        { &bar.getPreviousButton(), { 382, 0, 22, 32 } }, { &bar.getDisplay(), { 410, 0, 382, 32 } },
        { &bar.getNameEditor(), { 410, 1, 382, 30 } },    { &bar.getNextButton(), { 798, 0, 22, 32 } },
        { &bar.getSaveButton(), { 826, 0, 50, 32 } },     { &bar.getDeleteButton(), { 882, 0, 50, 32 } },
        { &bar.getConfirmLabel(), { 382, 0, 444, 32 } },  { &bar.getConfirmButton(), { 832, 0, 50, 32 } },
        { &bar.getCancelButton(), { 888, 0, 50, 32 } },
    };
    for (const auto& [part, bounds] : expected)
        EXPECT_EQ (part->getBounds(), bounds) << visiblePartsOf (bar);
}

TEST_F (PresetBarTest, ANarrowBarKeepsTheDisplayAtItsMinimumWidthAndStaysRightAligned)
{
    // At 400 px the display keeps its 120 px minimum. Delete ends at 400, and save, next and the
    // gaps take the display's right edge back to 260, so it runs from 140 to 260.
    bar.setSize (400, 32);
    EXPECT_EQ (bar.getDisplay().getBounds(), juce::Rectangle<int> (140, 0, 120, 32));
    EXPECT_EQ (bar.getDeleteButton().getRight(), 400);
}

TEST_F (PresetBarTest, TheChildrenCarryNoNamesSoHoverHelpShowsTheBars)
{
    // Every child must have an empty name; the test ties this to hover help showing the bar's own.
    for (auto* child : bar.getChildren())
        EXPECT_TRUE (child->getName().isEmpty()) << child->getName();
}

TEST_F (PresetBarTest, ChevronsStepThroughTheSourceAndTheDisplayFollows)
{
    // loadPreset goes through the fake, which fires onChange, so the badge is refreshed without
    // touching the bar.
    source.loadPreset (1);
    EXPECT_EQ (bar.badgeText(), "F02");

    // Each chevron click reaches the source's next or previous call, which the fake counts, and
    // the badge follows the new index. Index 1 plus one step reads F03, and two steps back read
    // F01.
    bar.getNextButton().onClick();
    EXPECT_EQ (source.nextCalls, 1);
    EXPECT_EQ (bar.badgeText(), "F03");
    EXPECT_EQ (bar.displayName(), "FILM / DISTANT");

    bar.getPreviousButton().onClick();
    bar.getPreviousButton().onClick();
    EXPECT_EQ (source.previousCalls, 2);
    EXPECT_EQ (bar.badgeText(), "F01");
}

TEST_F (PresetBarTest, BadgeNumbersEachLibraryFromOne)
{
    // Growing the factory list to 100 moves the first user index to 100. Index 99 is then the last
    // factory preset and reads F100, while 100 reads U01. Numbers start at one and are padded to
    // two digits, and -1 means no current preset.
    source.factoryNames.resize (100, "FACTORY");
    const std::pair<int, const char*> cases[] = { { -1, "---" }, { 0, "F01" }, { 8, "F09" }, { 99, "F100" }, { 100, "U01" } };
    for (const auto& [index, badge] : cases)
    {
        source.current = index;
        EXPECT_EQ (bar.badgeText(), badge) << index;
    }
}

TEST_F (PresetBarTest, NoCurrentPresetReadsAsNoPreset)
{
    EXPECT_EQ (bar.displayName(), "(no preset)");
}

TEST_F (PresetBarTest, SaveOpensAnEmptyNameBoxOverTheDisplay)
{
    // Typing a name and escaping first proves that Save opens an empty box rather than one holding
    // the leftover text.
    typeName (bar, "left over", NameBoxEnd::escapeKey);

    bar.getSaveButton().onClick();
    EXPECT_EQ (visiblePartsOf (bar), namingParts);
    EXPECT_TRUE (bar.getNameEditor().getText().isEmpty());
}

TEST_F (PresetBarTest, OnlyReturnWithANameSavesAndEveryEndReturnsToBrowsing)
{
    struct Case
    {
        const char* typed;
        NameBoxEnd end;
        std::vector<juce::String> saved;
    };
    // Return trims surrounding spaces before saving, and an empty or blank name saves nothing.
    // Escape and focus loss never save. Every case must still end back in browsing mode.
    const Case cases[] = {
        { "  Big Room  ", NameBoxEnd::returnKey, { "Big Room" } },
        { "   ", NameBoxEnd::returnKey, {} },
        { "", NameBoxEnd::returnKey, {} },
        { "Big Room", NameBoxEnd::escapeKey, {} },
        { "Big Room", NameBoxEnd::focusLoss, {} },
    };

    for (const auto& c : cases)
    {
        source.saveRequests.clear();
        typeName (bar, c.typed, c.end);
        EXPECT_EQ (source.saveRequests, c.saved) << "\"" << c.typed << "\"";
        EXPECT_EQ (visiblePartsOf (bar), browsingParts) << "\"" << c.typed << "\"";
    }
}

TEST_F (PresetBarTest, ASavedPresetBecomesTheDeletableCurrentOne)
{
    source.loadPreset (0);
    // The fake already holds one user preset, My Kit, so the new one is the second (U02). Being a
    // user preset, it enables delete.
    typeName (bar, "Big Room", NameBoxEnd::returnKey);

    EXPECT_EQ (bar.displayName(), "Big Room");
    EXPECT_EQ (bar.badgeText(), "U02");
    EXPECT_TRUE (bar.getDeleteButton().isEnabled());
}

TEST_F (PresetBarTest, ARefusedNameSavesNothingAndTheDisplayStaysOnTheCurrentPreset)
{
    // With acceptsNames off, the fake records the request but adds nothing, so the bar must keep
    // showing preset 1 and not the refused name.
    source.acceptsNames = false;
    source.loadPreset (1);

    typeName (bar, "CON", NameBoxEnd::returnKey);

    EXPECT_EQ (source.saveRequests, std::vector<juce::String> { "CON" });
    EXPECT_EQ (source.userNames, std::vector<juce::String> { "My Kit" });
    EXPECT_EQ (visiblePartsOf (bar), browsingParts);
    EXPECT_EQ (bar.badgeText(), "F02");
    EXPECT_EQ (bar.displayName(), "JAZZ / BRUSHED");
    EXPECT_FALSE (bar.getDeleteButton().isEnabled());
}

TEST_F (PresetBarTest, DeleteIsAvailableForEverythingButFactoryPresets)
{
    // Index -1 (no preset) counts as deletable. Only indices 0 to 2, the factory ones, disable
    // delete.
    const std::pair<int, bool> cases[] = { { -1, true }, { 0, false }, { 2, false }, { firstUserIndex, true } };
    for (const auto& [index, enabled] : cases)
    {
        source.current = index;
        source.onChange(); // what the source does after a load
        EXPECT_EQ (bar.getDeleteButton().isEnabled(), enabled) << index;
    }
}

TEST_F (PresetBarTest, DeleteAsksFirstAndNoKeepsThePreset)
{
    source.loadPreset (firstUserIndex);

    bar.getDeleteButton().onClick();
    EXPECT_EQ (visiblePartsOf (bar), confirmingParts);
    // The question quotes the current name with two spaces on each side.
    EXPECT_EQ (bar.getConfirmLabel().getText(), "DELETE  \"My Kit\"  ?");

    bar.getCancelButton().onClick();
    EXPECT_EQ (visiblePartsOf (bar), browsingParts);
    EXPECT_EQ (source.deleteCalls, 0);
    EXPECT_EQ (source.userNames.size(), 1u);
}

TEST_F (PresetBarTest, YesDeletesAndReturnsToTheNextCurrentPreset)
{
    source.loadPreset (firstUserIndex);

    bar.getDeleteButton().onClick();
    // After the delete, the source's current preset reads F01, a factory one, so the refresh
    // disables delete again.
    bar.getConfirmButton().onClick();

    EXPECT_EQ (visiblePartsOf (bar), browsingParts);
    EXPECT_TRUE (source.userNames.empty());
    EXPECT_EQ (bar.badgeText(), "F01");
    EXPECT_FALSE (bar.getDeleteButton().isEnabled());
}

TEST_F (PresetBarTest, DeleteOnAFactoryPresetAsksNothing)
{
    source.loadPreset (0);
    // On a factory preset a delete click opens no confirmation.
    bar.getDeleteButton().onClick();
    EXPECT_EQ (visiblePartsOf (bar), browsingParts);
}

TEST_F (PresetBarTest, DeleteWithNoPresetAsksAboutNoPresetAndYesDeletesNothing)
{
    // With no current preset, delete is enabled and the question falls back to the (no preset)
    // display name. Yes still reaches the source once, and My Kit is left in place.
    bar.getDeleteButton().onClick();
    EXPECT_EQ (bar.getConfirmLabel().getText(), "DELETE  \"(no preset)\"  ?");

    bar.getConfirmButton().onClick();
    EXPECT_EQ (source.deleteCalls, 1);
    EXPECT_EQ (source.userNames.size(), 1u);
    EXPECT_EQ (visiblePartsOf (bar), browsingParts);
}

TEST_F (PresetBarTest, DeleteWhileNamingDropsTheName)
{
    source.loadPreset (firstUserIndex);
    bar.getSaveButton().onClick();
    bar.getNameEditor().setText ("half typed", false);

    // Delete from naming mode drops the half-typed name. After Cancel the bar is back in browsing
    // and nothing was saved.
    bar.getDeleteButton().onClick();
    EXPECT_EQ (visiblePartsOf (bar), confirmingParts);
    bar.getCancelButton().onClick();

    EXPECT_EQ (visiblePartsOf (bar), browsingParts);
    EXPECT_TRUE (source.saveRequests.empty());
}

TEST_F (PresetBarTest, TheModifiedMarkAppearsWhenThePollSeesItAndGoesWithTheNextLoad)
{
    source.loadPreset (1);
    source.modified = true;
    // The flag alone changes nothing. Only the timer poll copies it into the mark, and the next
    // load's refresh clears it, even for the same index.
    EXPECT_FALSE (bar.showsModifiedMark());

    bar.timerCallback();
    EXPECT_TRUE (bar.showsModifiedMark());

    source.loadPreset (1);
    EXPECT_FALSE (bar.showsModifiedMark());
}

TEST_F (PresetBarTest, AChosenExportFileGoesToTheSourceAndACancelledDialogDoesNothing)
{
    // A default File stands for a cancelled dialog and must not reach the source.
    bar.exportToChosenFile ({});
    EXPECT_TRUE (source.exportedFiles.empty());

    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kit.kstrv");
    bar.exportToChosenFile (file);
    EXPECT_EQ (source.exportedFiles, std::vector<juce::File> { file });
}

TEST_F (PresetBarTest, ImportIgnoresNoFileAndFolders)
{
    const kv::test::ScratchFolder scratch;
    // Neither an empty File nor a directory is passed on to the source.
    bar.importChosenFile ({});
    bar.importChosenFile (scratch.folder());
    EXPECT_TRUE (source.importedFiles.empty());
}

TEST_F (PresetBarTest, ABrokenImportLeavesTheCurrentPresetOnDisplay)
{
    const kv::test::ScratchFolder scratch;
    // An unreadable file still goes to the source once. The display and the disabled delete stay
    // on factory preset 2.
    source.filesReadable = false;
    source.loadPreset (1);

    bar.importChosenFile (scratch.file ("broken.kstrv"));

    EXPECT_EQ (source.importedFiles.size(), 1u);
    EXPECT_EQ (bar.badgeText(), "F02");
    EXPECT_FALSE (bar.getDeleteButton().isEnabled());
}

TEST_F (PresetBarTest, AnImportedPresetUpdatesTheButtons)
{
    const kv::test::ScratchFolder scratch;
    source.loadPreset (1);
    source.onChange = nullptr; // only the bar's own update after the import may act

    // With the hook cleared, delete would stay disabled unless the bar refreshes itself after
    // importing.
    bar.importChosenFile (scratch.file ("Imported.kstrv"));

    EXPECT_EQ (source.importedFiles, std::vector<juce::File> { scratch.file ("Imported.kstrv") });
    EXPECT_TRUE (bar.getDeleteButton().isEnabled());
}

TEST_F (PresetBarTest, ExportSuggestsTheLegalFormOfThePresetNameInTheDocumentsFolder)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    source.factoryNames = { "ROCK / STADIUM", "what: now?", "///" };
    // Characters that are illegal in file names are dropped rather than replaced, so the slash in
    // ROCK / STADIUM leaves two spaces. A name with nothing left falls back to preset, and so does
    // having no current preset.
    const std::pair<int, const char*> cases[] = { { 0, "ROCK  STADIUM" }, { 1, "what now" }, { 2, "preset" }, { -1, "preset" } };
    for (const auto& [index, fileName] : cases)
    {
        source.current = index;
        EXPECT_EQ (bar.defaultExportFile(), documents.getChildFile (fileName)) << index;
    }
}

// Destroying the bar must clear the source's onChange, so later loads call nothing.
TEST (PresetBarLifetime, DestroyingTheBarLetsGoOfTheSource)
{
    FakePresetSource source;
    {
        PresetBar bar (source);
        EXPECT_NE (source.onChange, nullptr);
    }
    EXPECT_EQ (source.onChange, nullptr);
    source.loadPreset (0); // reaches no bar
}

TEST (PresetBarLifetime, AReturnThatArrivesAfterTheBarIsGoneSavesNothing)
{
    FakePresetSource source;
    std::function<void()> lateReturn;
    {
        PresetBar bar (source);
        bar.getSaveButton().onClick();
        bar.getNameEditor().setText ("Late", false);
        // A copy of the name box's Return handler outlives the bar. Calling it afterwards must
        // save nothing, even though Late was typed.
        lateReturn = bar.getNameEditor().onReturnKey;
    }
    lateReturn();
    EXPECT_TRUE (source.saveRequests.empty());
}
} // namespace
