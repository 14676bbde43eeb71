/*
 * Builds a processor and its editor window and checks the editor as a whole. It covers the fixed
 * size, the child layout table, two-way binding between controls and parameters, the seed field's
 * input rules, the dice and reset buttons, solo regions, the info bar, file drops and background
 * painting. Parameters are read and written in their own units through the processor's parameter
 * tree. Changes made through a parameter reach controls only after pending messages are
 * dispatched, so tests dispatch before reading controls back.
 */
#include "plugin/KestravoAudioProcessor.h"
#include "ui/EditorLayout.h"
#include "ui/EditorTitle.h"
#include "ui/HelpTexts.h"
#include "ui/KestravoAudioProcessorEditor.h"
#include "ui/kit/KvKnobCell.h"
#include "ui/kit/KvLabelledSlider.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/ImageProbe.h"
#include "support/MouseEvents.h"
#include "support/PendingMessages.h"
#include "support/ScopedTemporaryHome.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using kv::test::dispatchPendingMessages;
using kv::test::mouseEventOn;

class KvEditorTest : public ::testing::Test
{
protected:
    kv::KvEditor& editor() { return window->getEditor(); }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.getParameterTree().getParameter (id); }
    // Converts the normalised value back to the parameter's own range, so tests compare in Hz,
    // seed numbers and the like.
    float valueOf (const char* id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }
    void set (const char* id, float value) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value)); }

    template <typename T>
    T& child (const char* name)
    {
        // The cast yields null both when no child has the name and when the child is of another
        // type; either case is reported with the name.
        auto* found = dynamic_cast<T*> (editor().findChild (name));
        EXPECT_NE (found, nullptr) << name;
        return *found;
    }

    juce::Label& seedField() { return child<juce::Label> ("seedField"); }

    void typeSeed (const juce::String& text)
    {
        // Sets the text synchronously as if typed, then dispatches so the parameter update and any
        // reformatting of the field land before the check.
        seedField().setText (text, juce::sendNotificationSync);
        dispatchPendingMessages();
    }

    kv::test::ScopedTemporaryHome home;
    KestravoAudioProcessor processor;
    std::unique_ptr<KestravoAudioProcessorEditor> window = std::make_unique<KestravoAudioProcessorEditor> (processor);
};

TEST_F (KvEditorTest, TheWindowIsFixedAt1200By940)
{
    EXPECT_EQ (window->getWidth(), 1200);
    EXPECT_EQ (window->getHeight(), 940);
    EXPECT_FALSE (window->isResizable());
    EXPECT_EQ (editor().getBounds(), juce::Rectangle<int> (0, 0, 1200, 940));
}

TEST_F (KvEditorTest, ChildrenFollowTheLayoutTableInOrder)
{
    const auto layout = kv::editorChildren();
    // The table and the editor must both hold 116 children, so the loop can index them together.
    ASSERT_EQ (layout.size(), 116u);
    ASSERT_EQ (editor().getNumChildComponents(), 116);
    for (int i = 0; i < 116; ++i)
    {
        const auto* component = editor().getChildComponent (i);
        // Children appear in table order, each with the table's name and bounds, and each is
        // visible.
        EXPECT_EQ (component->getName(), juce::String (layout[(size_t) i].name)) << i;
        EXPECT_EQ (component->getBounds(), layout[(size_t) i].bounds) << layout[(size_t) i].name;
        EXPECT_TRUE (component->isVisible()) << layout[(size_t) i].name;
    }

    // Inner controls carry their outer control's name, so that hovering them finds its text.
    EXPECT_EQ (child<vellumark::KvKnobCell> ("fxDrive").getKnob().getName(), "fxDrive");
    EXPECT_EQ (child<vellumark::KvLabelledSlider> ("phraseSwing").getSlider().getName(), "phraseSwing");
    // Only some knob cells show a caption: tom1Tune does not, while bodyShape does.
    EXPECT_FALSE (child<vellumark::KvKnobCell> ("tom1Tune").isShowingCaption());
    EXPECT_TRUE (child<vellumark::KvKnobCell> ("bodyShape").isShowingCaption());
}

TEST_F (KvEditorTest, ControlsFollowTheirParametersBothWays)
{
    auto& tune = child<vellumark::KvKnobCell> ("tom1Tune").getKnob();
    EXPECT_DOUBLE_EQ (tune.getValue(), valueOf ("tom_1_tune"));
    EXPECT_EQ (tune.getValueText(), "98 Hz");

    // A host-side change reaches the knob only after dispatch, while a knob change sent with
    // sendNotificationSync reaches the parameter at once.
    set ("tom_1_tune", 200.0f);
    dispatchPendingMessages();
    EXPECT_NEAR (tune.getValue(), 200.0, 0.01);

    tune.setValue (150.0, juce::sendNotificationSync);
    EXPECT_NEAR (valueOf ("tom_1_tune"), 150.0f, 0.01f);

    auto& repeat = child<juce::ComboBox> ("repeatMode");
    auto& choices = dynamic_cast<juce::AudioParameterChoice&> (parameter ("repeat_mode")).choices;
    ASSERT_EQ (repeat.getNumItems(), choices.size());
    for (int i = 0; i < choices.size(); ++i)
        EXPECT_EQ (repeat.getItemText (i), choices[i]);
    // The first item carries ID 1, since in JUCE a combo box ID of 0 means no selection.
    EXPECT_EQ (repeat.getItemId (0), 1);

    auto& reverse = child<juce::ToggleButton> ("sampleReverse");
    EXPECT_EQ (reverse.getButtonText(), "REVERSE");
    reverse.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (valueOf ("sample_reverse"), 1.0f);

    // Pan sliders are bipolar, while level sliders are not.
    EXPECT_TRUE (dynamic_cast<vellumark::VellumarkSlider&> (child<juce::Slider> ("tom2Pan")).isBipolarSlider());
    EXPECT_FALSE (dynamic_cast<vellumark::VellumarkSlider&> (child<juce::Slider> ("tom2Level")).isBipolarSlider());
}

TEST_F (KvEditorTest, SeedFieldTakesDigitsOnly)
{
    // Accepted digits set the seed, and the field is redrawn zero-padded to four places, so 42
    // shows as 0042.
    typeSeed ("42");
    EXPECT_FLOAT_EQ (valueOf ("global_seed"), 42.0f);
    EXPECT_EQ (seedField().getText(), "0042");

    typeSeed ("00042");
    EXPECT_FLOAT_EQ (valueOf ("global_seed"), 42.0f);
    // 123456 is above the 9999 limit and clamps to it.
    typeSeed ("123456");
    EXPECT_FLOAT_EQ (valueOf ("global_seed"), 9999.0f);
    EXPECT_EQ (seedField().getText(), "9999");

    // A sign, a leading space, a trailing letter and empty text are each refused, so the seed
    // keeps 9999 and the field keeps its last text.
    for (const auto* refused : { "-5", " 7", "7x", "" })
    {
        typeSeed (refused);
        EXPECT_FLOAT_EQ (valueOf ("global_seed"), 9999.0f) << refused;
        EXPECT_EQ (seedField().getText(), "9999") << refused;
    }

    // A change from elsewhere (automation, a preset) shows in the field.
    set ("global_seed", 7.0f);
    dispatchPendingMessages();
    EXPECT_EQ (seedField().getText(), "0007");
}

TEST_F (KvEditorTest, ASeedChangeArrivingAfterTheWindowClosedIsDropped)
{
    // The change is made from another thread, and the window is destroyed before pending messages
    // run. Any update queued for the editor then arrives with the editor gone, while the parameter
    // still holds 1234.
    std::thread automation ([this] { set ("global_seed", 1234.0f); });
    automation.join();
    window.reset();
    dispatchPendingMessages();
    EXPECT_FLOAT_EQ (valueOf ("global_seed"), 1234.0f);
}

TEST_F (KvEditorTest, DiceNeverKeepsTheSeed)
{
    auto& dice = child<juce::TextButton> ("seedDice");
    set ("global_seed", 17.0f);
    std::set<int> seen;
    // Each of 200 clicks must change the seed and stay within 0 .. 9999, and more than 150
    // distinct values must appear.
    for (int i = 0; i < 200; ++i)
    {
        const auto before = valueOf ("global_seed");
        dice.triggerClick();
        dispatchPendingMessages();
        const auto after = valueOf ("global_seed");
        EXPECT_NE (after, before);
        EXPECT_GE (after, 0.0f);
        EXPECT_LE (after, 9999.0f);
        seen.insert ((int) after);
    }
    EXPECT_GT (seen.size(), 150u);
}

TEST_F (KvEditorTest, ResetAxesHandsEveryAxisBackToTheMacro)
{
    // All eight manual axes are set to 1 and the pitch macro to 0.7. Reset must zero the eight and
    // leave the macro as it was, within the rounding tolerance.
    const char* manual[] = { "flux_pitch_manual",  "flux_decay_manual", "flux_tone_manual",   "flux_level_manual",
                             "flux_attack_manual", "flux_pan_manual",   "flux_timing_manual", "flux_skin_manual" };
    for (const auto* id : manual)
        set (id, 1.0f);
    set ("flux_pitch", 0.7f);

    child<juce::TextButton> ("fluxReset").triggerClick();
    dispatchPendingMessages();
    for (const auto* id : manual)
        EXPECT_FLOAT_EQ (valueOf (id), 0.0f) << id;
    EXPECT_NEAR (valueOf ("flux_pitch"), 0.7f, 1e-4f);
}

TEST_F (KvEditorTest, SoloRegionsToggleTheirBits)
{
    auto& mask = processor.getEditorLink().soloMask;
    // A mouse down on a solo region toggles its bit in the editor link's solo mask.
    const auto press = [this] (const char* name) { editor().mouseDown (mouseEventOn (*editor().findChild (name))); };

    press ("tom2Solo");
    // tom2Solo is bit value 2, skinSolo 16 and sampleSolo 64; pressing tom2Solo again clears only
    // its own bit.
    EXPECT_EQ (mask.load(), 2);
    press ("skinSolo");
    press ("sampleSolo");
    EXPECT_EQ (mask.load(), 2 | 16 | 64);
    press ("tom2Solo");
    EXPECT_EQ (mask.load(), 16 | 64);

    // A set region is drawn lit.
    const auto image = kv::test::paintIntoImage (editor());
    const auto sampleSolo = kv::editorBoundsOf ("sampleSolo");
    // The probe is four pixels inside the left edge at mid-height. The set region shows the lit
    // colour, and the cleared one shows the panel fill.
    EXPECT_TRUE (kv::test::closeTo (image.getPixelAt (sampleSolo.getX() + 4, sampleSolo.getCentreY()), juce::Colour (0xffffe040u)));
    const auto tomSolo = kv::editorBoundsOf ("tom2Solo");
    EXPECT_TRUE (kv::test::closeTo (image.getPixelAt (tomSolo.getX() + 4, tomSolo.getCentreY()), vellumark::palette::panelFill));
}

TEST_F (KvEditorTest, TheInfoBarFollowsTheMouse)
{
    auto& bar = editor().getInfoBar();
    editor().mouseMove (mouseEventOn (child<vellumark::KvKnobCell> ("fxDrive").getKnob()));
    EXPECT_EQ (bar.getDisplayText(), kv::lookUpHelpText ("fxDrive"));

    editor().mouseMove (mouseEventOn (child<vellumark::KvLabelledSlider> ("phraseSwing").getSlider()));
    EXPECT_EQ (bar.getDisplayText(), kv::lookUpHelpText ("phraseSwing"));

    // The header band, the toms panel and the editor itself have no help row, so the bar shows the
    // editor title.
    for (auto* nothingSpecific : { editor().findChild ("headerBand"), editor().findChild ("tomsPanel"), (juce::Component*) &editor() })
    {
        editor().mouseMove (mouseEventOn (*nothingSpecific));
        EXPECT_EQ (bar.getDisplayText(), kv::editorTitle) << nothingSpecific->getName();
    }
}

TEST_F (KvEditorTest, ClearWithoutASampleAndDropsOfUnreadableFilesChangeNothing)
{
    child<juce::TextButton> ("sampleClear").triggerClick();
    EXPECT_EQ (processor.getCurrentSample(), nullptr);

    // A drag is accepted when at least one file has an audio extension, upper case included; a
    // text file with a MIDI file is refused.
    EXPECT_TRUE (editor().isInterestedInFileDrag ({ "notes.txt", "KICK.WAV" }));
    EXPECT_FALSE (editor().isInterestedInFileDrag ({ "notes.txt", "song.mid" }));

    const auto corrupt = home.folder().getChildFile ("broken.wav");
    // The file starts with RIFF but holds no wave data, and dropping it must leave the current
    // sample empty.
    corrupt.replaceWithText ("RIFF but not really a wave file");
    editor().filesDropped ({ corrupt.getFullPathName() }, 10, 10);
    EXPECT_EQ (processor.getCurrentSample(), nullptr);
}

TEST_F (KvEditorTest, BackgroundShowsPanelsTitlesAndTomLights)
{
    // Tom 1 (note 36) hit right now lights its LED in the tom's colour.
    auto& link = processor.getEditorLink();
    // Stamping note 36 at the current sample counter lights tom 1's LED, while tom 2, never
    // stamped, shows plain panel fill.
    link.sampleCounter.store (1000);
    link.hitStampFor (36)->store (1000);

    const auto image = kv::test::paintIntoImage (editor());
    EXPECT_EQ (image.getPixelAt (600, 90), vellumark::palette::panelFill); // inside the TOMS panel
    EXPECT_EQ (image.getPixelAt (12, 80), vellumark::palette::panelOutline);
    EXPECT_EQ (image.getPixelAt (448, 560), vellumark::palette::panelOutline); // the COMMON divider
    const auto led1 = kv::editorBoundsOf ("tom1Led").getCentre();
    const auto led2 = kv::editorBoundsOf ("tom2Led").getCentre();
    EXPECT_TRUE (kv::test::closeTo (image.getPixelAt (led1.x, led1.y), vellumark::palette::tom1Colour));
    EXPECT_EQ (image.getPixelAt (led2.x, led2.y), vellumark::palette::panelFill);
}

TEST_F (KvEditorTest, NoTransportDimsTheRepeatModeBoxUntilTheHostPlays)
{
    const auto box = kv::editorBoundsOf ("repeatMode");
    const auto probe = juce::Point<int> (box.getX() + 4, box.getCentreY());
    auto& running = processor.getEditorLink().transportRunning;

    // The stopped image is painted first. After setting running, refreshDynamicRegions is called
    // before the second paint so the box picks up the new transport state.
    running.store (false);
    const auto stopped = kv::test::paintIntoImage (editor()).getPixelAt (probe.x, probe.y);
    running.store (true);
    editor().refreshDynamicRegions();
    const auto playing = kv::test::paintIntoImage (editor()).getPixelAt (probe.x, probe.y);

    EXPECT_TRUE (kv::test::closeTo (playing, vellumark::palette::comboFillColour));
    // Dimmed means less than half the brightness of the box while the host plays.
    EXPECT_LT (stopped.getBrightness(), playing.getBrightness() * 0.5f);
}

TEST_F (KvEditorTest, OpeningAndClosingLeavesTheProcessorRunning)
{
    // Runs five close-and-reopen cycles on one processor, dispatching pending messages in between;
    // the last editor must still hold all 116 children.
    for (int i = 0; i < 5; ++i)
    {
        window.reset();
        dispatchPendingMessages();
        window = std::make_unique<KestravoAudioProcessorEditor> (processor);
        editor().refreshDynamicRegions();
    }
    EXPECT_EQ (editor().getNumChildComponents(), 116);
}
} // namespace
