/*
 * Checks that the info bar shows the looked-up help text for a hovered name, and falls back to the
 * title supplier once the name is empty.
 */
#include "ui/HelpTexts.h"
#include "ui/kit/InfoBar.h"

#include <gtest/gtest.h>

namespace
{
TEST (InfoBarHelpTexts, HoveringAControlShowsItsTextAndTheBackgroundShowsTheTitle)
{
    const juce::String title = "KESTRAVO - VELLUMARK SHAPING TOM SYNTHESIZER";
    vellumark::InfoBar bar (kv::lookUpHelpText, [&] { return title; });

    bar.setHoveredName ("fxDrive");
    EXPECT_EQ (bar.getDisplayText(), juce::String::fromUTF8 ("歪み。倍音が増えてアタックが前に出ます。"));
    bar.setHoveredName ({});
    EXPECT_EQ (bar.getDisplayText(), title);
}
} // namespace
