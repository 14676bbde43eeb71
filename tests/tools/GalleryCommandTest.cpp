/*
 * Runs the gallery command through runCommand and checks that it writes one loadable PNG per
 * control into a folder it creates, naming each in its output, and that it refuses a path held by
 * a file.
 */
#include "support/CommandOutput.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
using kv::test::runCommand;
using kv::test::ScratchFolder;

TEST (GalleryCommand, WritesOnePngPerControlIntoANewFolder)
{
    const ScratchFolder scratch;
    // Neither level of this path exists yet; the command has to create both.
    const auto folder = scratch.file ("gallery/nested");

    const auto result = runCommand (juce::StringArray { "gallery", "--out", folder.getFullPathName() });
    ASSERT_EQ (result.code, 0) << result.err;

    const auto written = folder.findChildFiles (juce::File::findFiles, false, "*.png");
    // Exactly twelve images, one for each name listed below.
    EXPECT_EQ (written.size(), 12);
    for (const auto& name :
         { "knob-plain.png", "knob-time.png", "knob-percent.png", "knob-decibel.png", "knob-frequency.png", "knob-range-percent.png",
           "knob-bipolar-percent.png", "slider.png", "toggle.png", "combo.png", "menu.png", "info-bar.png" })
    {
        const auto image = juce::ImageFileFormat::loadFrom (folder.getChildFile (name));
        ASSERT_TRUE (image.isValid()) << name;
        EXPECT_TRUE (result.out.contains (folder.getChildFile (name).getFullPathName())) << name;
    }
    // The info bar plate holds three 1200-pixel bars, one above the other.
    EXPECT_GT (juce::ImageFileFormat::loadFrom (folder.getChildFile ("info-bar.png")).getWidth(), 1200);
}

TEST (GalleryCommand, AFileInPlaceOfTheFolderIsRefused)
{
    const ScratchFolder scratch;
    const auto notAFolder = scratch.file ("taken");
    // A plain file takes the output path; the command must fail without overwriting it.
    ASSERT_TRUE (notAFolder.replaceWithText ("keep me"));

    const auto result = runCommand (juce::StringArray { "gallery", "--out", notAFolder.getFullPathName() });
    EXPECT_NE (result.code, 0);
    EXPECT_TRUE (result.err.contains ("cannot create")) << result.err;
    EXPECT_EQ (notAFolder.loadFileAsString(), "keep me");
}
} // namespace
