/*
 * Checks the preset bar's popup menu. buildPresetMenu lists factory presets under a header with
 * IDs from 1 and user presets under another with IDs from 1001. It ticks the current index and
 * adds export and import as 2001 and 2002 when the source offers them. handleMenuResult maps a
 * chosen ID back to a load index. Menus are flattened to text lines so that whole menus compare as
 * one string, and the menu look's painting is probed by pixel.
 */
#include "ui/kit/PresetBar.h"

#include "support/FakePresetSource.h"
#include "support/ImageProbe.h"
#include "support/PresetBarProbe.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using kv::test::closeTo;
using kv::test::countPixels;
using kv::test::FakePresetSource;
using vellumark::PresetBar;

// One line per menu entry: "[HEADER]", "---" for a separator, else "ID text", with " v" when
// ticked and " (off)" when disabled.
std::vector<juce::String> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<juce::String> entries;
    // The iterator visits each item in order; next() returns false after the last.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            entries.push_back ("[" + item.text + "]");
        else if (item.isSeparator)
            entries.push_back ("---");
        else
            entries.push_back (juce::String (item.itemID) + " " + item.text + (item.isTicked ? " v" : "")
                               + (item.isEnabled ? "" : " (off)"));
    }
    return entries;
}

// Joined with " | " so that a whole menu reads as one line in failure output.
juce::String joined (const std::vector<juce::String>& entries)
{
    juce::StringArray lines;
    for (const auto& entry : entries)
        lines.add (entry);
    return lines.joinIntoString (" | ");
}

TEST (PresetBarMenu, AFullLibraryListsBothSectionsAndTicksTheCurrentPreset)
{
    FakePresetSource source;
    source.factoryNames.clear();
    // A hundred factory presets take the badge past two digits, to F100.
    for (int i = 1; i <= 100; ++i)
        source.factoryNames.push_back ("ROCK / KIT " + juce::String (i));
    source.userNames = { "One", "Two", "Three" };
    // Index 101 is the second user preset, because user indices follow the 100 factory ones.
    source.current = 101;
    PresetBar bar (source);

    const auto entries = entriesOf (bar.buildPresetMenu());

    // 1 header, 100 factory items, a separator, a header, 3 user items, a separator and 2 actions
    // make 109.
    ASSERT_EQ (entries.size(), 109u);
    EXPECT_EQ (entries[0], "[FACTORY]");
    EXPECT_EQ (entries[1], "1 F01  ROCK / KIT 1");
    EXPECT_EQ (entries[100], "100 F100  ROCK / KIT 100");
    // Everything after the factory section.
    const std::vector<juce::String> tail (entries.begin() + 101, entries.end());
    EXPECT_EQ (joined (tail),
               "--- | [USER] | 1001 U01  One | 1002 U02  Two v | 1003 U03  Three | --- | 2001 Export current... | 2002 Import...");

    int ticks = 0;
    for (const auto& entry : entries)
        ticks += entry.endsWith (" v") ? 1 : 0;
    // Exactly one tick across both sections.
    EXPECT_EQ (ticks, 1);
}

TEST (PresetBarMenu, SectionsAppearOnlyWhenTheyHaveSomethingToOffer)
{
    struct Case
    {
        std::vector<juce::String> users;
        bool importExport;
        int current;
        const char* menu;
    };
    // With no user presets there is no USER header, and with import and export off there is no
    // final separator. Current -1 ticks nothing. Current 2, past the two factory presets, ticks
    // the first user preset.
    const Case cases[] = {
        { {}, false, 0, "[FACTORY] | 1 F01  A v | 2 F02  B" },
        { {}, true, -1, "[FACTORY] | 1 F01  A | 2 F02  B | --- | 2001 Export current... | 2002 Import..." },
        { { "Mine" }, false, 2, "[FACTORY] | 1 F01  A | 2 F02  B | --- | [USER] | 1001 U01  Mine v" },
    };

    for (const auto& c : cases)
    {
        FakePresetSource source;
        source.factoryNames = { "A", "B" };
        source.userNames = c.users;
        source.importExportAvailable = c.importExport;
        source.current = c.current;
        PresetBar bar (source);
        EXPECT_EQ (joined (entriesOf (bar.buildPresetMenu())), c.menu);
    }
}

TEST (PresetBarMenu, EachChosenItemLoadsItsPreset)
{
    FakePresetSource source; // three factory presets, one user preset
    PresetBar bar (source);

    // A factory ID loads ID - 1. User ID 1001 loads index 3, after the three factory presets. IDs
    // 0, -1, 2000 and 2003 load nothing.
    const std::pair<int, std::vector<int>> cases[] = {
        { 1, { 0 } }, { 3, { 2 } }, { 1001, { 3 } }, { 1002, { 4 } }, // 4: past the end, the source ignores it
        { 0, {} },    { -1, {} },   { 2000, {} },    { 2003, {} },
    };
    for (const auto& [result, loaded] : cases)
    {
        // Cleared each time so that the list holds only this result's loads.
        source.loadedIndices.clear();
        bar.handleMenuResult (result);
        EXPECT_EQ (source.loadedIndices, loaded) << result;
    }
}

TEST (PresetBarMenu, BackgroundIsFramedAndHeadersAreTintedWithBlueText)
{
    vellumark::PresetBar::MenuLook look;
    // The plain menu background; the frame and the header tint are translucent overlays of one
    // colour drawn on it.
    const auto background = juce::Colour (0xff09090au);

    juce::Image menuImage (juce::Image::ARGB, 120, 60, true);
    {
        juce::Graphics g (menuImage);
        look.drawPopupMenuBackground (g, 120, 60);
    }
    // The centre shows the plain background, while the left edge and the bottom-right corner carry
    // the frame overlay.
    EXPECT_TRUE (closeTo (menuImage.getPixelAt (60, 30), background, 3));
    EXPECT_TRUE (closeTo (menuImage.getPixelAt (0, 30), background.overlaidWith (juce::Colour (0xa6378addu)), 3));
    EXPECT_TRUE (closeTo (menuImage.getPixelAt (119, 59), background.overlaidWith (juce::Colour (0xa6378addu)), 3));

    // The header tint uses the frame's colour at a lower alpha.
    const auto headerTint = background.overlaidWith (juce::Colour (0x1f378addu));
    juce::Image headerImage (juce::Image::ARGB, 120, 22, true);
    {
        juce::Graphics g (headerImage);
        g.fillAll (background);
        look.drawPopupMenuSectionHeader (g, { 0, 0, 120, 22 }, "FACTORY");
    }
    // x 4 and x 116 lie outside the header text.
    EXPECT_TRUE (closeTo (headerImage.getPixelAt (4, 11), headerTint, 3)); // left of the text
    EXPECT_TRUE (closeTo (headerImage.getPixelAt (116, 11), headerTint, 3));

    const auto blueText = [] (juce::Colour c) { return c.getAlpha() > 0x80 && c.getBlue() > c.getRed() + 60; };
    // More than 20 pixels in the text strip with blue well above red show that the header text is
    // blue.
    EXPECT_GT (countPixels (headerImage, { 8, 0, 104, 22 }, blueText), 20);
}
} // namespace
