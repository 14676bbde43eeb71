/*
 * Tests the info bar, which is built from a lookup of help text by hovered component name and a
 * provider of a title. The text shown is chosen by priority: override text, then the hovered
 * name's help, then the title. The bar takes no clicks. Long text wraps to two lines inside a
 * fixed text box to the right of a status dot.
 */
#include "ui/kit/InfoBar.h"
#include "ui/kit/VellumarkFonts.h"

#include "support/ImageProbe.h"

#include <gtest/gtest.h>

namespace
{
using vellumark::InfoBar;

// Shared by the title provider and the expected texts.
const juce::String title = "TITLE";

InfoBar makeBar()
{
    return InfoBar ([] (const juce::String& name) { return name == "knob" ? juce::String ("knob help") : juce::String(); },
                    [] { return title; });
}

TEST (InfoBar, OverrideBeatsHoveredNameBeatsTitle)
{
    auto bar = makeBar();
    bar.setSize (400, 36);
    vellumark::loadEmbeddedTypefaces();
    // The bar is painted once before its display text is first read.
    kv::test::paintIntoImage (bar);
    EXPECT_EQ (bar.getDisplayText(), title);

    struct Step
    {
        const char* hovered;
        const char* override;
        const char* shown;
    };
    // clang-format off
    const Step steps[] = {
        { "knob",    "",         "knob help" },
        { "knob",    "key text", "key text"  },
        { "",        "key text", "key text"  },
        { "",        "",         "TITLE"     },
        { "unknown", "",         "TITLE"     }, // a name without a text shows the title
        { "Knob",    "",         "TITLE"     }, // names compare exactly
    };
    // clang-format on
    for (const auto& step : steps)
    {
        // Each step sets both inputs, replacing whatever the previous step left.
        bar.setHoveredName (step.hovered);
        bar.setOverrideText (step.override);
        EXPECT_EQ (bar.getDisplayText(), juce::String (step.shown)) << step.hovered << " / " << step.override;
    }
}

TEST (InfoBar, NeverTakesAClick)
{
    auto bar = makeBar();
    bool selfClicks = true, childClicks = true;
    // Both flags start true, so the call must clear them.
    bar.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_FALSE (childClicks);
}

TEST (InfoBar, LongTextWrapsOntoTwoLinesInsideItsBox)
{
    vellumark::loadEmbeddedTypefaces();
    // A word repeated twenty times is too long for one line at 600 px and 13.5 px, which forces a
    // wrap.
    InfoBar bar ([] (const juce::String&) { return juce::String(); }, [] { return juce::String::repeatedString ("KESTRAVO ", 20).trim(); });
    bar.setFont (vellumark::makeSansFont (13.5f));
    bar.setSize (600, 36);
    const auto image = kv::test::paintIntoImage (bar);

    using kv::test::anyPixelDrawn;
    EXPECT_TRUE (anyPixelDrawn (image, { 8, 15, 6, 6 })); // the status dot
    // Text only inside (32, 4, w - 46, 28), in two separate bands of rows.
    EXPECT_FALSE (anyPixelDrawn (image, { 20, 0, 580, 4 }));
    // Rows 32 to 35 below the text box and, on the next line, everything right of x 586 (600 - 14)
    // must stay blank.
    EXPECT_FALSE (anyPixelDrawn (image, { 20, 32, 580, 4 }));
    EXPECT_FALSE (anyPixelDrawn (image, { 586, 0, 14, 36 }));

    // One flag per row from 4 to 31, each taken across the text box's 554 px width (600 - 46).
    std::vector<bool> rowDrawn;
    for (int y = 4; y < 32; ++y)
        rowDrawn.push_back (anyPixelDrawn (image, { 32, y, 554, 1 }));
    int bands = 0;
    // A band starts at a drawn row that is first or follows a blank row, so two starts mean two
    // lines with a gap between them.
    for (size_t i = 0; i < rowDrawn.size(); ++i)
        if (rowDrawn[i] && (i == 0 || ! rowDrawn[i - 1]))
            ++bands;
    EXPECT_EQ (bands, 2);
}
} // namespace
