/*
 * Drives a real processor and editor with mouse events on the keybed and nearby regions. It then
 * reads what reached the processor's UI note queue, which files the editor passed to its
 * external-drag callback, the info bar text and painted pixels. Events go to the editor with the
 * child under the pointer as source, in that child's coordinates. Each read of the note queue
 * drains it, so every check sees only the notes queued since the previous read.
 */
#include "plugin/KestravoAudioProcessor.h"
#include "ui/EditorLayout.h"
#include "ui/FillKeybed.h"
#include "ui/HelpTexts.h"
#include "ui/KestravoAudioProcessorEditor.h"
#include "ui/kit/KvKnobCell.h"
#include "ui/kit/VellumarkPalette.h"

#include "support/ImageProbe.h"
#include "support/MouseEvents.h"
#include "support/PendingMessages.h"
#include "support/ScopedTemporaryFolder.h"
#include "support/ScopedTemporaryHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace pal = vellumark::palette;
using kv::test::mouseDragOn;
using kv::test::mouseEventOn;

// Queued notes, written as "on 36 @108" and "off 36".
std::string on (int note, int velocity)
{
    // Expected and drained notes share this text form, so vectors of them compare directly and
    // print readably on failure.
    return "on " + std::to_string (note) + " @" + std::to_string (velocity);
}

std::string off (int note)
{
    return "off " + std::to_string (note);
}

// The editor's keybed.
const juce::Rectangle<int> keybedArea { 276, 848, 903, 76 };
const int ky = keybedArea.getY();

class KvEditorKeybedTest : public ::testing::Test
{
protected:
    KvEditorKeybedTest()
    {
        // Every drag the editor would start is captured as a path, so tests can count drags and
        // inspect the written file.
        editor().performExternalDrag = [this] (const juce::String& path) { draggedFiles.push_back (path); };
    }

    kv::KvEditor& editor() { return window->getEditor(); }
    // Finds a child by its layout name, such as keybed, tomsPanel or phraseName.
    juce::Component& region (const char* name) { return *editor().findChild (name); }

    void setZone (int choice)
    {
        auto& zone = *processor.getParameterTree().getParameter ("phrase_zone");
        // The parameter takes a normalised value, so the choice index is converted first; choice 0
        // moves the fill zone base to note 24.
        zone.setValueNotifyingHost (zone.convertTo0to1 ((float) choice));
    }

    // Builds its own copy of the editor's keybed geometry, so tests can locate keys without asking
    // the editor.
    kv::FillKeybed keybed (int zoneBase = 60) const { return { keybedArea, zoneBase }; }

    // A point on a note's key, in editor coordinates, clear of its neighbours: `dy` below the top
    // of the keybed, on the middle of the key.
    juce::Point<int> onKey (int note, int dy = 60, int zoneBase = 60) const
    {
        // With the default dy of 60 the point lies below the 47 px black keys, so black notes need
        // a smaller dy. dy 60 gives velocity 108, the value most expected notes carry.
        return { keybed (zoneBase).keyFor (note)->bounds.getCentreX(), ky + dy };
    }

    // Events as the framework hands them to the editor: on the child under the mouse, in its coordinates.
    juce::Point<float> local (const char* name, juce::Point<int> at) { return (at - region (name).getPosition()).toFloat(); }
    // local() subtracts the child's position, turning editor coordinates into that child's own
    // before the event is built.
    void press (juce::Point<int> at, const char* name = "keybed") { editor().mouseDown (mouseEventOn (region (name), local (name, at))); }
    void drag (juce::Point<int> from, juce::Point<int> to, const char* name = "keybed")
    {
        editor().mouseDrag (mouseDragOn (region (name), local (name, from), local (name, to)));
    }
    void release (juce::Point<int> at, const char* name = "keybed") { editor().mouseUp (mouseEventOn (region (name), local (name, at))); }

    std::vector<std::string> queuedNotes()
    {
        std::vector<std::string> notes;
        // Each call drains what was queued, so consecutive calls return only new notes.
        processor.getEditorLink().uiNotes.drain ([&] (const kv::UiNoteQueue::Note& n)
                                                 { notes.push_back (n.isOn ? on (n.note, n.velocity) : off (n.note)); });
        return notes;
    }

    juce::Colour pixelAt (juce::Point<int> at) { return kv::test::paintIntoImage (editor()).getPixelAt (at.x, at.y); }

    // Members are built in declaration order, so the temporary home and folder exist before the
    // processor. The window is made last from the processor and is destroyed first.
    kv::test::ScopedTemporaryHome home;
    kv::test::ScopedTemporaryFolder temporary;
    KestravoAudioProcessor processor;
    std::unique_ptr<KestravoAudioProcessorEditor> window = std::make_unique<KestravoAudioProcessorEditor> (processor);
    std::vector<juce::String> draggedFiles;
};

TEST_F (KvEditorKeybedTest, APressPlaysOneNoteAtItsHeight)
{
    // These depths give the same velocities as FillKeybed::velocityAt.
    for (const auto& [dy, velocity] : { std::pair { 0, 40 }, std::pair { 75, 125 }, std::pair { 38, 83 } })
    {
        press (onKey (36, dy));
        EXPECT_EQ (queuedNotes(), std::vector { on (36, velocity) }) << dy;
        release (onKey (36, dy));
        EXPECT_EQ (queuedNotes(), std::vector { off (36) }) << dy;
    }

    // The editor hears events on itself twice (as the component and as its own listener): still one note.
    const auto onEditor = mouseEventOn (editor(), onKey (41).toFloat());
    // Both calls carry the same event with the editor as source, and only one note on and one note
    // off may result.
    editor().mouseDown (onEditor);
    editor().mouseDown (onEditor);
    EXPECT_EQ (queuedNotes(), std::vector { on (41, 108) });
    editor().mouseUp (onEditor);
    editor().mouseUp (onEditor);
    EXPECT_EQ (queuedNotes(), std::vector { off (41) });

    // Off the keys nothing plays.
    press ({ 600, 300 }, "tomsPanel");
    release ({ 600, 300 }, "tomsPanel");
    EXPECT_TRUE (queuedNotes().empty());
}

TEST_F (KvEditorKeybedTest, GlissandoPlaysEachNewlyEnteredKeyOnce)
{
    const auto start = onKey (36, 60);
    press (start);
    // Trace: rising within key 36 changes nothing, and entering 37 at dy 10 ends 36 and plays 37
    // at 51. Moving within 37 and the point far off the keybed play nothing new. Entering 38 at dy
    // 75 plays it at 125, and dy 70 on 38 is ignored.
    for (const auto to : { onKey (36, 10), onKey (37, 10), onKey (37, 30), juce::Point { 700, 700 }, onKey (38, 75), onKey (38, 70) })
        drag (start, to);
    release (onKey (38, 70));

    EXPECT_EQ (queuedNotes(), (std::vector { on (36, 108), off (36), on (37, 51), off (37), on (38, 125), off (38) }));

    // A drag that began elsewhere (a knob turned downwards) plays nothing on its way over the keys.
    const juce::Point<int> besideKeybed { 270, 900 };
    // The press lands on the keyboard panel just left of the keybed, so the drag that follows
    // belongs to that panel.
    press (besideKeybed, "keyboardPanel");
    drag (besideKeybed, onKey (36), "keyboardPanel");
    release (onKey (36), "keyboardPanel");
    EXPECT_TRUE (queuedNotes().empty());
}

TEST_F (KvEditorKeybedTest, AFillKeyDoesNotGlide)
{
    // Fill 4 (note 64) pressed near its right edge, moved 8 px onto fill 5 (note 65).
    const juce::Point<int> start { keybed().keyFor (64)->bounds.getRight() - 3, ky + 60 };
    // 3 px inside 64's right edge plus 8 px is 5 px into key 65. The held fill stays 64, and 8 px
    // is under the file-drag distance.
    press (start);
    drag (start, start + juce::Point { 8, 0 });
    release (start + juce::Point { 8, 0 });

    EXPECT_EQ (queuedNotes(), (std::vector { on (64, 108), off (64) }));
    EXPECT_TRUE (draggedFiles.empty());
}

TEST_F (KvEditorKeybedTest, NinePixelsFromAFillKeyDragsItsFileOncePerPress)
{
    const auto start = onKey (60);
    struct Case
    {
        juce::Point<int> move;
        bool drags;
    };
    // 8 px and sqrt(72) ≈ 8.49 stay under 9 px, while 9 px and sqrt(85) ≈ 9.22 reach it. The
    // threshold is therefore on straight-line distance, not on each axis.
    const Case cases[] = { { { 8, 0 }, false }, { { 0, 9 }, true }, { { 6, 6 }, false }, { { -6, -7 }, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.move.toString());
        draggedFiles.clear();
        press (start);
        drag (start, start + c.move);
        // On dragging cases a second move three times as far in the same press must not add
        // another drag.
        if (c.drags)
            drag (start, start + c.move * 3); // further moves of the same press write nothing more
        release (start + c.move);

        EXPECT_EQ (queuedNotes(), (std::vector { on (60, 108), off (60) }));
        ASSERT_EQ (draggedFiles.size(), c.drags ? 1u : 0u);
        if (c.drags)
        {
            const juce::File file (draggedFiles.front());
            EXPECT_TRUE (file.existsAsFile());
            EXPECT_EQ (file.getParentDirectory(), temporary.folder());
            // The file is a .mid in the temporary folder, named with the fill length and the
            // current phrase seed.
            EXPECT_EQ (file.getFileName(), "KESTRAVO_SHORT_8_" + juce::String (processor.getFillBanks().currentPhraseSeed()) + ".mid");
        }
    }
}

TEST_F (KvEditorKeybedTest, ThePhraseNameDragsTheLastPlayedFillOnly)
{
    const auto name = kv::editorBoundsOf ("phraseName").getCentre();
    // Presses the phrase name and drags it 20 px upward within that child.
    const auto dragName = [&]
    {
        press (name, "phraseName");
        drag (name, name + juce::Point { 0, -20 }, "phraseName");
        release (name + juce::Point { 0, -20 }, "phraseName");
    };

    // Before any fill played: nothing written, no drag.
    dragName();
    // No fill has played yet, so the drag neither writes into the temporary folder nor calls the
    // drag callback.
    EXPECT_TRUE (draggedFiles.empty());
    EXPECT_TRUE (temporary.files().isEmpty());

    // With fill 11 as the last played, the drag writes a TWO_BAR file, and dragging the name
    // queues no note.
    processor.getEditorLink().lastPlayedFill.store (11);
    dragName();
    ASSERT_EQ (draggedFiles.size(), 1u);
    EXPECT_TRUE (juce::File (draggedFiles.front()).getFileName().startsWith ("KESTRAVO_TWO_BAR_"));
    EXPECT_TRUE (queuedNotes().empty());
}

TEST_F (KvEditorKeybedTest, AFailedWriteStartsNoDrag)
{
    // Removing the temporary folder makes the MIDI write fail; the press must still play and
    // release its note.
    ASSERT_TRUE (temporary.folder().deleteRecursively()); // nowhere to write

    const auto start = onKey (60);
    press (start);
    drag (start, start + juce::Point { 0, 20 });
    release (start + juce::Point { 0, 20 });

    EXPECT_TRUE (draggedFiles.empty());
    EXPECT_EQ (queuedNotes(), (std::vector { on (60, 108), off (60) }));
}

TEST_F (KvEditorKeybedTest, HoveringAKeyExplainsIt)
{
    auto& bar = editor().getInfoBar();
    auto& keys = region ("keybed");
    const auto hover = [&] (juce::Point<int> at) { editor().mouseMove (mouseEventOn (keys, local ("keybed", at))); };

    hover (onKey (42, 20));
    EXPECT_EQ (bar.getDisplayText(), juce::String::fromUTF8 ("F#1：割り当てなし。"));
    EXPECT_TRUE (keys.getMouseCursor() == juce::MouseCursor::NormalCursor);

    hover (onKey (60));
    EXPECT_TRUE (bar.getDisplayText().startsWith (juce::String::fromUTF8 ("フィル 1 を")));
    EXPECT_TRUE (keys.getMouseCursor() == juce::MouseCursor::DraggingHandCursor);

    // Zone C0 puts the fills on 24 .. 35, so 49 becomes unassigned. onKey gets base 24 so the
    // point is placed on that zone's layout.
    setZone (0);
    hover (onKey (49, 20, 24));
    EXPECT_EQ (bar.getDisplayText(), juce::String::fromUTF8 ("C#2：割り当てなし。"));
    EXPECT_TRUE (keys.getMouseCursor() == juce::MouseCursor::NormalCursor);

    // Leaving the keybed hands the bar back to the help texts.
    editor().mouseMove (mouseEventOn (dynamic_cast<vellumark::KvKnobCell&> (region ("fxDrive")).getKnob()));
    // Moving onto another control's knob hands the info bar back to that control's help text.
    EXPECT_EQ (bar.getDisplayText(), kv::lookUpHelpText ("fxDrive"));
}

TEST_F (KvEditorKeybedTest, KeysLightOnHitsAndThePlayingFillStandsOut)
{
    auto& link = processor.getEditorLink();
    // A hit stamp equal to the sample counter reads as a hit at this instant. Notes 36 and 62 are
    // stamped, while 38 is not.
    link.sampleCounter.store (5000);
    link.hitStampFor (36)->store (5000); // the LOW tom, hit just now
    link.hitStampFor (62)->store (5000); // a fill key's note
    link.playingFill.store (0);          // note 60

    const auto image = kv::test::paintIntoImage (editor());
    const auto at = [&] (int note, int dx, int dy)
    {
        const auto key = keybed().keyFor (note)->bounds;
        return image.getPixelAt (key.getX() + dx, ky + dy);
    };

    EXPECT_TRUE (kv::test::closeTo (at (36, 5, 10), pal::tom1Colour));
    EXPECT_EQ (at (38, 21, 60), pal::mappedKeyColour); // the MID tom, never hit
    EXPECT_TRUE (kv::test::closeTo (at (62, 21, 30), pal::phraseColour));
    EXPECT_EQ (at (41, 21, 30), pal::whiteKeyColour); // unassigned
    EXPECT_EQ (at (39, 13, 20), pal::blackKeyColour);

    // The playing fill: held lit, a 2 px outline in the phrase colour; others a 1 px dark outline.
    EXPECT_EQ (at (60, 0, 30), pal::phraseColour);
    // Columns 0 and 1 of fill 0's key carry the 2 px phrase outline, and column 5 shows the key
    // tinted 30 % toward the phrase colour. Fill 4 has only a 1 px dark outline.
    EXPECT_EQ (at (60, 1, 30), pal::phraseColour);
    EXPECT_EQ (at (60, 5, 30), pal::mappedKeyColour.interpolatedWith (pal::phraseColour, 0.3f));
    EXPECT_EQ (at (64, 0, 60), pal::menuBackgroundColour);
    EXPECT_EQ (at (64, 1, 60), pal::mappedKeyColour);

    // Strips: the tom's colour on tom keys, the phrase colour on fill keys, a dark one on black fill keys.
    EXPECT_EQ (at (40, 21, 72), pal::tom3Colour);
    // Row 72 lies in the bottom strip of the white keys. On black fill key 61, row 42 is still
    // inside its 47 px body and shows the darkened phrase colour.
    EXPECT_EQ (at (64, 21, 72), pal::phraseColour);
    EXPECT_EQ (at (61, 13, 42), pal::phraseColour.withBrightness (0.22f));
    EXPECT_EQ (at (41, 21, 72), pal::whiteKeyColour);
}

TEST_F (KvEditorKeybedTest, LockPutsABadgeOnTheLastPlayedFill)
{
    // The badge probe sits 8 px right and 54 px down from fill 4's top-left, and shows the plain
    // key colour before any lock.
    const auto badge = keybed().keyFor (64)->bounds.getTopLeft() + juce::Point { 8, 54 }; // fill 4
    EXPECT_EQ (pixelAt (badge), pal::mappedKeyColour);

    processor.getEditorLink().lastPlayedFill.store (4);
    // Locking goes through the button click, and pending messages are dispatched so the lock
    // reaches the fill banks before painting.
    dynamic_cast<juce::Button&> (region ("phraseLock")).triggerClick();
    kv::test::dispatchPendingMessages();

    ASSERT_TRUE (processor.getFillBanks().isPhraseLocked (4));
    EXPECT_TRUE (kv::test::closeTo (pixelAt (badge), pal::phraseColour));
    // Only the locked fill gets the badge; fill 5 keeps the plain key colour.
    EXPECT_EQ (pixelAt (keybed().keyFor (65)->bounds.getTopLeft() + juce::Point { 8, 54 }), pal::mappedKeyColour);
}
} // namespace
