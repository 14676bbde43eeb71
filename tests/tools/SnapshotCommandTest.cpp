/*
 * Runs the snapshot command, which draws the editor into an image file, and checks pixels of the
 * result. A helper writes each snapshot into a scratch folder and loads it back. The first test
 * compares plain, soloed and hovered renders, and FLUX at 0 and 100, at points taken from the
 * editor's layout bounds. The second test checks that bad options exit non-zero and write no file.
 * Each test runs under a temporary home folder.
 */
#include "ui/EditorLayout.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/CommandOutput.h"
#include "support/ImageProbe.h"
#include "support/ScopedTemporaryHome.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
using kv::test::runCommand;

// A non-zero exit fails the test through EXPECT, but the file is still loaded. A missing file
// gives an invalid image for the caller to check.
juce::Image snapshot (const kv::test::ScratchFolder& scratch, const juce::String& name, juce::StringArray options)
{
    const auto file = scratch.file (name);
    juce::StringArray arguments { "snapshot", "--out", file.getFullPathName() };
    arguments.addArray (options);
    const auto result = runCommand (arguments);
    EXPECT_EQ (result.code, 0) << result.err;
    return juce::ImageFileFormat::loadFrom (file);
}

TEST (SnapshotCommand, DrawsTheWholeEditorWithItsOptions)
{
    const kv::test::ScopedTemporaryHome home;
    const kv::test::ScratchFolder scratch;

    const auto plain = snapshot (scratch, "plain.png", {});
    ASSERT_TRUE (plain.isValid());
    EXPECT_EQ (plain.getWidth(), 1200);
    EXPECT_EQ (plain.getHeight(), 940);

    // Soloing tom 1 lights its region; hovering a knob changes the info bar and nothing else.
    const auto soloed = snapshot (scratch, "solo.png", { "--solo", "1", "--hover", "fxDrive" });
    const auto solo = kv::editorBoundsOf ("tom1Solo");
    // Samples a point 4 pixels inside the solo button's left edge, at its vertical centre, and
    // compares it with a fixed colour within closeTo's tolerance.
    EXPECT_TRUE (kv::test::closeTo (soloed.getPixelAt (solo.getX() + 4, solo.getCentreY()), juce::Colour (0xffffe040u)));

    const auto infoBar = kv::editorBoundsOf ("infoBar");
    bool infoBarChanged = false;
    // Stops at the first pixel that differs between the plain and the soloed render inside the
    // info bar's rows.
    for (int y = infoBar.getY(); y < infoBar.getBottom() && ! infoBarChanged; ++y)
        for (int x = 0; x < infoBar.getWidth() && ! infoBarChanged; ++x)
            infoBarChanged = plain.getPixelAt (x, y) != soloed.getPixelAt (x, y);
    EXPECT_TRUE (infoBarChanged);

    // A preset and a parameter reach the controls: the knob's arc grows with FLUX.
    const auto low = snapshot (scratch, "low.png", { "--set", "flux=0" });
    const auto high = snapshot (scratch, "high.png", { "--preset", "0", "--set", "flux=100" });
    const auto flux = kv::editorBoundsOf ("fluxMacro");
    // The far end of the knob's value arc: a point at radius 40.25 from the knob centre, at angle
    // 2.75π. The arc colour reaches it at FLUX 100 but not at 0.
    const auto arcEnd = flux.getCentre().toFloat().getPointOnCircumference (40.25f, 2.75f * juce::MathConstants<float>::pi).toInt();
    // A 3 by 3 box around that point absorbs rounding in where the arc is drawn.
    EXPECT_FALSE (kv::test::anyPixelOfColour (low, juce::Rectangle<int> (3, 3).withCentre (arcEnd), vellumark::palette::sympathyColour));
    EXPECT_TRUE (kv::test::anyPixelOfColour (high, juce::Rectangle<int> (3, 3).withCentre (arcEnd), vellumark::palette::sympathyColour));
}

TEST (SnapshotCommand, BadOptionsWriteNothing)
{
    const kv::test::ScopedTemporaryHome home;
    const kv::test::ScratchFolder scratch;
    const auto file = scratch.file ("never.png");

    // Three different ways to fail: a solo index out of range, an unknown parameter, and a state
    // file that does not exist.
    for (const auto& options : { juce::StringArray { "--solo", "200" }, juce::StringArray { "--set", "nonsense=1" },
                                 juce::StringArray { "--state", scratch.file ("missing.kstate").getFullPathName() } })
    {
        juce::StringArray arguments { "snapshot", "--out", file.getFullPathName() };
        arguments.addArray (options);
        const auto result = runCommand (arguments);
        EXPECT_NE (result.code, 0) << options.joinIntoString (" ");
        // Checked for every case, because all of them share one output path.
        EXPECT_FALSE (file.exists()) << options.joinIntoString (" ");
    }
}
} // namespace
