// The editor's fill keyboard: painting the keybed and the phrase name box, playing keys with the
// mouse, and dragging a fill out as a MIDI file.

#include "phrase/FillMidiExport.h"
#include "plugin/KestravoAudioProcessor.h"
#include "ui/EditorLayout.h"
#include "ui/FillKeybed.h"
#include "ui/FillKeybedPainting.h"
#include "ui/KvEditor.h"
#include "ui/PhraseNameBox.h"

#include <cmath>

namespace kv
{
namespace
{
// A press moved this far (rounded, in pixels) from a fill key or the phrase name box drags the fill out.
constexpr int fillDragDistance = 9;

// The pixel a mouse position lies in, in the editor's coordinates.
juce::Point<int> pixelOf (juce::Point<float> position)
{
    return { (int) std::floor (position.x), (int) std::floor (position.y) };
}

std::optional<double> hostTempo (juce::AudioProcessor& processor)
{
    if (auto* playHead = processor.getPlayHead())
        if (const auto position = playHead->getPosition())
            if (const auto bpm = position->getBpm())
                return *bpm;
    return std::nullopt;
}
} // namespace

FillKeybed KvEditor::currentKeybed() const
{
    const auto* zone = dynamic_cast<const juce::AudioParameterChoice*> (parameter ("phrase_zone"));
    return { editorBoundsOf ("keybed"), zoneBaseForChoice (zone != nullptr ? zone->getIndex() : -1) };
}

void KvEditor::paintKeybed (juce::Graphics& g)
{
    const auto keybed = currentKeybed();
    auto& link = processor.getEditorLink();

    FillKeybedState state;
    for (size_t i = 0; i < state.flash.size(); ++i)
        state.flash[i] = hitFlashOf (keybed.getKeys()[i].note);
    state.playingFill = link.playingFill.load (std::memory_order_relaxed);
    state.lockMask = processor.getFillBanks().lockMask();

    paintFillKeybed (g, keybed, state);
}

void KvEditor::paintPhraseName (juce::Graphics& g)
{
    std::optional<float> flash;
    if (flashStartMs != 0)
    {
        flash = phraseFlashAlpha (juce::Time::getMillisecondCounter() - flashStartMs);
        if (! flash.has_value())
            flashStartMs = 0;
    }

    paintPhraseNameBox (g, editorBoundsOf ("phraseName"), processor.getEditorLink().playingFill.load (std::memory_order_relaxed),
                        processor.getFillBanks().currentPhraseSeed(), flash);
}

bool KvEditor::hoverKeybed (const juce::MouseEvent& event)
{
    const auto where = pixelOf (event.getEventRelativeTo (this).position);
    const auto keybed = currentKeybed();
    if (! keybed.getArea().contains (where))
        return false;

    infoBar->setHoveredName ({});
    infoBar->setOverrideText (keybed.keyText (keybed.noteAt (where)));

    keybedRegion->setMouseCursor (keybed.fillIndexAt (where) >= 0 ? juce::MouseCursor::DraggingHandCursor
                                                                  : juce::MouseCursor::NormalCursor);
    return true;
}

void KvEditor::pressKeybed (const juce::MouseEvent& event)
{
    const auto where = pixelOf (event.getEventRelativeTo (this).position);
    const auto keybed = currentKeybed();
    const int note = keybed.noteAt (where);

    // The framework hands the editor its own events twice, once as the component and once as its
    // own mouse listener: the key already held is the same press arriving again.
    if (note < 0 || note == pressedNote)
        return;

    holdNote (note, keybed.velocityAt (where.y));
}

void KvEditor::holdNote (int note, int velocity)
{
    // One mouse holds one key: a key still held would otherwise sound for ever.
    if (pressedNote >= 0)
        queueNote (pressedNote, false);

    pressedNote = note;
    queueNote (note, true, velocity);
}

void KvEditor::dragFromKeybed (const juce::MouseEvent& event)
{
    if (isDraggingFill)
        return;

    const auto relative = event.getEventRelativeTo (this);
    const auto from = pixelOf (relative.mouseDownPosition);
    const auto keybed = currentKeybed();
    const int pressedFill = keybed.fillIndexAt (from);
    const bool fromPhraseName = editorBoundsOf ("phraseName").contains (from);
    const int distance = juce::roundToInt (relative.mouseDownPosition.getDistanceFrom (relative.position));

    if (distance >= fillDragDistance && (pressedFill >= 0 || fromPhraseName))
    {
        startFillDrag (pressedFill);

        // The button is released over the drop target, so the editor never hears of it.
        if (pressedFill >= 0 && pressedNote >= 0)
        {
            queueNote (pressedNote, false);
            pressedNote = -1;
        }
        return;
    }

    // A fill key holds its fill until released; only a press on another key glides.
    if (pressedFill >= 0 || ! keybed.getArea().contains (from))
        return;

    const auto where = pixelOf (relative.position);
    const int note = keybed.noteAt (where);
    if (note < 0 || note == pressedNote)
        return;

    holdNote (note, keybed.velocityAt (where.y));
}

void KvEditor::releaseKeybed()
{
    isDraggingFill = false;
    if (pressedNote >= 0)
    {
        queueNote (pressedNote, false);
        pressedNote = -1;
    }
}

void KvEditor::startFillDrag (int fillIndex)
{
    // One file per press, whether or not it could be written.
    isDraggingFill = true;

    const int lastPlayed = processor.getEditorLink().lastPlayedFill.load (std::memory_order_relaxed);
    const auto settings = makeFillExportSettings (processor.getRawParameters(), hostTempo (processor));
    const auto file = writeFillMidiFile (fillIndex, lastPlayed, processor.getFillBanks(), settings);

    if (file.existsAsFile() && performExternalDrag)
        performExternalDrag (file.getFullPathName());
}

void KvEditor::queueNote (int note, bool isOn, int velocity)
{
    // Never waits: an audio thread 32 notes behind loses the oldest.
    processor.getEditorLink().uiNotes.push (note, isOn, isOn ? velocity : 0);
}
} // namespace kv
