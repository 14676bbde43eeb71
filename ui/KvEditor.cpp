/*
 * Builds the instrument's editor from the layout table and keeps it in step with the processor.
 * createChildren makes one named component per editorChildren() entry, in table order, and caches
 * the few it reaches often. The attach functions then bind those children to parameters by name
 * and wire the buttons. Mouse events from every child come back through the editor, which routes
 * them to solo toggles, the sample clear or the fill keybed. paint reads the processor's editor
 * link (hit stamps, solo mask, playhead, meters) and draws the panels back to front, while a timer
 * repaints only the regions that follow the engine.
 */
#include "ui/KvEditor.h"

#include "engine/FluxWear.h"
#include "plugin/KestravoAudioProcessor.h"
#include "ui/EditorBackground.h"
#include "ui/EditorControls.h"
#include "ui/EditorLayout.h"
#include "ui/EditorTitle.h"
#include "ui/EngineMeters.h"
#include "ui/HelpTexts.h"
#include "ui/HitAge.h"
#include "ui/SampleWaveform.h"
#include "ui/SeedText.h"
#include "ui/kit/KvKnobCell.h"
#include "ui/kit/KvLabelledSlider.h"
#include "ui/kit/PresetBar.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"
#include "ui/kit/VellumarkSlider.h"

namespace kv
{
namespace
{
namespace pal = vellumark::palette;
using Attachments = juce::AudioProcessorValueTreeState;

// About 30 ticks a second, each calling refreshDynamicRegions.
constexpr int refreshIntervalMs = 33;
// paint reads tom i from note 36 + 2i, so index 0 reads 36 and index 1 reads 38.
constexpr int firstTomNote = 36;

// Linear scan that returns the first row whose name matches, or null. The makeChild cases
// dereference the result unchecked, so every layout entry of those kinds needs a row of the same
// name.
template <typename Row>
const Row* findRow (std::span<const Row> rows, const juce::String& name)
{
    for (const auto& row : rows)
        if (name == row.name)
            return &row;
    return nullptr;
}

// The flux axes as their bars show them, in bar order (the order of the deviations).
struct FluxBarRow
{
    // Layout region name passed to editorBoundsOf.
    const char* region;
    const char* label;
    // Index into the raw parameters; a value above 0.5 marks the axis as manual.
    Param manualSwitch;
};

// clang-format off
constexpr FluxBarRow fluxBarRows[] = {
    { "fluxBar0", "PIT", fluxPitchManual },  { "fluxBar1", "DEC", fluxDecayManual },
    { "fluxBar2", "TON", fluxToneManual },   { "fluxBar3", "LVL", fluxLevelManual },
    { "fluxBar4", "ATK", fluxAttackManual }, { "fluxBar5", "PAN", fluxPanManual },
    { "fluxBar6", "TIM", fluxTimingManual }, { "fluxBar7", "SKN", fluxSkinManual },
};
// clang-format on
static_assert (std::size (fluxBarRows) == numDeviations);

// Paints a region with the clip narrowed to it. The timer repaints many small regions at once,
// and a shape drawn against that whole list of regions costs far more than against one rectangle;
// a region outside the repainted ones is not drawn at all.
template <typename Paint>
void paintClippedTo (juce::Graphics& g, juce::Rectangle<int> area, Paint&& paint)
{
    // Restores the clip when the call returns, so the next region is not painted inside this one's
    // clip.
    juce::Graphics::ScopedSaveState saved (g);
    // False when the area misses the current clip, and then the paint is skipped.
    if (g.reduceClipRegion (area))
        paint (g);
}

bool isAcceptedSampleFile (const juce::String& path)
{
    // Case-insensitive suffix match: "Kick.WAV" passes, "kick.wav.txt" does not.
    for (const auto* ending : { ".wav", ".aiff", ".aif", ".flac", ".mp3" })
        if (path.endsWithIgnoreCase (ending))
            return true;
    return false;
}
} // namespace

KvEditor::KvEditor (KestravoAudioProcessor& owner) : processor (owner), presetSource (owner.getPresetManager())
{
    // Must run first, because everything below finds children by name or through the cached
    // infoBar and seedField pointers.
    createChildren();

    // Every editor reloads the shared typefaces; fonts made earlier keep the ones they were made from.
    vellumark::loadEmbeddedTypefaces();
    // Dereferences infoBar, which createChildren has just set.
    getInfoBar().setFont (vellumark::makeSansFont (13.5f));

    attachKnobsAndSliders();
    attachComboBoxes();
    attachButtons();
    attachSeedField();

    // Added in layout order, so a later child lies above an earlier one where they overlap.
    for (const auto& child : children)
        addAndMakeVisible (*child);

    // The editor follows the mouse over every control, for the info bar, the solo regions and the keybed.
    addMouseListener (this, true);

    // Exposes the container's external drag for a single file, without allowing the file to be
    // moved.
    performExternalDrag = [this] (const juce::String& path)
    { performExternalDragDropOfFiles (juce::StringArray { path }, false, nullptr, nullptr); };

    // Started last so the first tick finds every child and attachment in place.
    startTimer (refreshIntervalMs);
}

KvEditor::~KvEditor()
{
    // Stopped first so no tick repaints while members are being torn down.
    stopTimer();
    removeMouseListener (this);

    // No control may refer to the look and feel, or outlive its attachment, while things are destroyed.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);

    // Attachments refer to the controls, so they go before the children they are bound to.
    seedAttachment.reset();
    buttonAttachments.clear();
    comboAttachments.clear();
    sliderAttachments.clear();

    // Pops from the back, destroying children in the reverse of creation order.
    while (! children.empty())
        children.pop_back();
}

std::unique_ptr<juce::Component> KvEditor::makeChild (const EditorChild& entry)
{
    // Each kind looks up its own row table by the entry's name. The caller sets the component's
    // name afterwards.
    switch (entry.kind)
    {
        case ChildKind::placeholder: return std::make_unique<KvEditorPlaceholder>();
        case ChildKind::presetBar: return std::make_unique<vellumark::PresetBar> (presetSource);
        case ChildKind::infoBar: return std::make_unique<vellumark::InfoBar> (lookUpHelpText, [] { return juce::String (editorTitle); });
        case ChildKind::knobCell:
        {
            // Unchecked dereference: a knob cell entry with no matching row is undefined
            // behaviour.
            const auto& row = *findRow (knobCellRows(), entry.name);
            auto cell = std::make_unique<vellumark::KvKnobCell> (entry.name, row.caption, row.accent, row.style);
            cell->setShowCaption (row.showCaption);
            return cell;
        }
        case ChildKind::slider:
        {
            const auto& row = *findRow (tomSliderRows(), entry.name);
            auto slider = std::make_unique<vellumark::VellumarkSlider> (row.accent);
            // Horizontal with no text box; paint reads its value for the tom readouts.
            slider->setSliderStyle (juce::Slider::LinearHorizontal);
            slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider->setBipolar (row.bipolar);
            return slider;
        }
        case ChildKind::labelledSlider:
        {
            const auto& row = *findRow (labelledSliderRows(), entry.name);
            auto labelled = std::make_unique<vellumark::KvLabelledSlider> (pal::phraseColour, row.label);
            // The inner slider is what the mouse events report when it is hovered, so it carries
            // the entry name too and finds the same help text.
            labelled->getSlider().setName (entry.name);
            return labelled;
        }
        case ChildKind::toggle:
        {
            auto toggle = std::make_unique<juce::ToggleButton> (findRow (toggleRows(), entry.name)->text);
            toggle->setLookAndFeel (&lookAndFeel);
            return toggle;
        }
        case ChildKind::textButton:
        {
            auto button = std::make_unique<juce::TextButton> (findRow (textButtonRows(), entry.name)->text);
            button->setLookAndFeel (&lookAndFeel);
            return button;
        }
        case ChildKind::comboBox:
        {
            auto box = std::make_unique<juce::ComboBox>();
            box->setLookAndFeel (&lookAndFeel);
            return box;
        }
        // A bare label; attachSeedField styles it and makes it editable.
        case ChildKind::seedField: return std::make_unique<juce::Label>();
    }
    // Reached only when kind holds a value outside the enumerators; a blank placeholder stands in.
    jassertfalse;
    return std::make_unique<KvEditorPlaceholder>();
}

void KvEditor::createChildren()
{
    for (const auto& entry : editorChildren())
    {
        auto child = makeChild (entry);
        child->setName (entry.name);
        children.push_back (std::move (child));
    }

    // dynamic_cast gives null when the name is missing or the child is of another type; the
    // jassert below catches this in debug builds.
    infoBar = dynamic_cast<vellumark::InfoBar*> (findChild ("infoBar"));
    seedField = dynamic_cast<juce::Label*> (findChild ("seedField"));
    keybedRegion = findChild ("keybed");
    phraseNameRegion = findChild ("phraseName");
    // One entry per slider row, null included. paint dereferences each one, so every row must
    // resolve to a Slider.
    for (const auto& row : tomSliderRows())
        tomSliders.push_back (dynamic_cast<juce::Slider*> (findChild (row.name)));
    jassert (infoBar != nullptr && seedField != nullptr && keybedRegion != nullptr && phraseNameRegion != nullptr);
}

juce::Component* KvEditor::findChild (const juce::String& name) const
{
    for (const auto& child : children)
        if (child->getName() == name)
            return child.get();
    return nullptr;
}

vellumark::InfoBar& KvEditor::getInfoBar() const
{
    return *infoBar;
}

juce::RangedAudioParameter* KvEditor::parameter (const char* id) const
{
    // Null for an id the tree does not hold; every caller checks for that.
    return processor.getParameterTree().getParameter (id);
}

void KvEditor::attachKnobsAndSliders()
{
    auto& tree = processor.getParameterTree();
    const auto attach = [&] (const char* id, juce::Slider& slider)
    {
        // A control whose parameter id is absent stays unattached rather than failing.
        if (parameter (id) != nullptr)
            sliderAttachments.push_back (std::make_unique<Attachments::SliderAttachment> (tree, id, slider));
    };

    // Knob cells are bound through the knob inside them, not the cell.
    for (const auto& row : knobCellRows())
        if (auto* cell = dynamic_cast<vellumark::KvKnobCell*> (findChild (row.name)))
            attach (row.parameterId, cell->getKnob());

    for (const auto& row : tomSliderRows())
        if (auto* slider = dynamic_cast<juce::Slider*> (findChild (row.name)))
            attach (row.parameterId, *slider);

    for (const auto& row : labelledSliderRows())
        if (auto* labelled = dynamic_cast<vellumark::KvLabelledSlider*> (findChild (row.name)))
            attach (row.parameterId, labelled->getSlider());
}

void KvEditor::attachComboBoxes()
{
    for (const auto& row : comboBoxRows())
    {
        auto* box = dynamic_cast<juce::ComboBox*> (findChild (row.name));
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter (row.parameterId));
        if (box == nullptr || choice == nullptr)
            continue;

        // Item ids start at 1, so choices {"A","B"} become ids 1 and 2.
        box->addItemList (choice->choices, 1);
        box->setColour (juce::ComboBox::arrowColourId, row.accent);
        box->setColour (juce::ComboBox::focusedOutlineColourId, row.accent);
        comboAttachments.push_back (
            std::make_unique<Attachments::ComboBoxAttachment> (processor.getParameterTree(), row.parameterId, *box));
    }

    // The fill keys move with the zone.
    if (auto* zone = dynamic_cast<juce::ComboBox*> (findChild ("phraseZone")))
        zone->onChange = [this] { repaintRegion ("keybed"); };
}

void KvEditor::attachButtons()
{
    for (const auto& row : toggleRows())
    {
        auto* toggle = dynamic_cast<juce::Button*> (findChild (row.name));
        if (toggle != nullptr && parameter (row.parameterId) != nullptr)
            buttonAttachments.push_back (
                std::make_unique<Attachments::ButtonAttachment> (processor.getParameterTree(), row.parameterId, *toggle));
    }

    // Replaces any earlier onClick; a missing button name is silently skipped.
    const auto onClick = [this] (const char* name, std::function<void()> action)
    {
        if (auto* button = dynamic_cast<juce::Button*> (findChild (name)))
            button->onClick = std::move (action);
    };
    onClick ("seedDice", [this] { rollNewSeed(); });
    onClick ("fluxReset", [this] { resetFluxAxesToMacro(); });
    onClick ("sampleClear", [this] { clearSample(); });
    onClick ("phraseLock", [this] { toggleLastFillLock(); });
    onClick ("phraseRandom", [this] { rollNewPhraseSeed(); });
}

void KvEditor::attachSeedField()
{
    seedField->setLookAndFeel (&lookAndFeel);
    // A single click starts editing, and losing focus keeps the typed text instead of discarding
    // it.
    seedField->setEditable (true, false, false);
    seedField->setJustificationType (juce::Justification::centred);
    seedField->setColour (juce::Label::textColourId, pal::textPrimary);
    seedField->setColour (juce::Label::backgroundColourId, pal::insetFill);
    seedField->setColour (juce::Label::outlineColourId, pal::panelOutline);

    if (auto* seed = parameter ("global_seed"))
    {
        // The attachment delivers changes from any thread on the message thread, and never after
        // it is gone, so a change arriving as the window closes is dropped.
        seedAttachment = std::make_unique<juce::ParameterAttachment> (
            *seed,
            [safeThis = juce::Component::SafePointer<KvEditor> (this)] (float value)
            {
            if (safeThis != nullptr)
                safeThis->showSeed (value);
            });
        // The direct call below shows the current value at once, in plain units, however the
        // initial update is delivered.
        seedAttachment->sendInitialUpdate();
        showSeed (seed->convertFrom0to1 (seed->getValue()));
    }

    seedField->onTextChange = [this] { seedTextEdited(); };
}

void KvEditor::showSeed (double seed)
{
    seedField->setText (formatSeed (seed), juce::dontSendNotification);
}

void KvEditor::seedTextEdited()
{
    auto* seed = parameter ("global_seed");
    if (seed == nullptr)
        return;

    // Unparseable text restores the field from the parameter, so typing "abc" snaps back to the
    // stored seed.
    if (const auto typed = parseSeedText (seedField->getText()))
    {
        if (seedAttachment != nullptr)
            seedAttachment->setValueAsCompleteGesture ((float) *typed);
        showSeed (*typed);
    }
    else
    {
        showSeed (seed->convertFrom0to1 (seed->getValue()));
    }
}

void KvEditor::rollNewSeed()
{
    auto* seed = parameter ("global_seed");
    if (seed == nullptr)
        return;

    // Denormalised, then truncated to an int.
    const int current = (int) seed->convertFrom0to1 (seed->getValue());
    int next = current;
    // Redraws until the seed differs, so the dice always changes it; nextInt returns 0 to
    // maximumSeed inclusive.
    while (next == current)
        next = random.nextInt (maximumSeed + 1);

    // The bracket lets the host record the change as one automation gesture.
    seed->beginChangeGesture();
    seed->setValueNotifyingHost (seed->convertTo0to1 ((float) next));
    seed->endChangeGesture();
}

void KvEditor::resetFluxAxesToMacro()
{
    for (const auto* id : manualFluxAxisIds())
    {
        if (auto* axis = parameter (id))
        {
            axis->beginChangeGesture();
            // Normalised 0 is the bottom of each manual axis parameter's range.
            axis->setValueNotifyingHost (0.0f);
            axis->endChangeGesture();
        }
    }
}

void KvEditor::clearSample()
{
    processor.clearSample();
    repaintRegion ("sampleWave");
}

void KvEditor::toggleLastFillLock()
{
    const int fill = processor.getEditorLink().lastPlayedFill.load (std::memory_order_relaxed);
    // Negative means no fill has played yet, so there is nothing to lock.
    if (fill < 0)
        return;

    processor.togglePhraseLock (fill);
    // Read by paintPhraseName to time its flash; it clears the stamp back to 0 when the flash
    // ends.
    flashStartMs = juce::Time::getMillisecondCounter();
    // Whole editor, since the lock state is drawn outside the phrase name region.
    repaint();
}

void KvEditor::rollNewPhraseSeed()
{
    processor.newPhraseSeed (random);
    flashStartMs = juce::Time::getMillisecondCounter();
    repaintRegion ("phraseName");
}

void KvEditor::toggleSolo (int bit, const juce::String& regionName)
{
    // The message thread is the mask's only writer; the audio thread only loads it.
    auto& mask = processor.getEditorLink().soloMask;
    // XOR flips one bit: mask 0b011 with bit 0b010 gives 0b001, and the same click again restores
    // it. A separate load and store is enough because only this thread writes.
    mask.store (mask.load (std::memory_order_relaxed) ^ bit, std::memory_order_relaxed);
    repaintRegion (regionName);
}

void KvEditor::repaintRegion (const juce::String& name)
{
    repaintArea (editorBoundsOf (name));
}

void KvEditor::repaintArea (juce::Rectangle<int> area)
{
    // Clipped to the editor first; a region wholly outside it triggers no repaint.
    if (const auto visible = area.getIntersection (getLocalBounds()); ! visible.isEmpty())
        repaint (visible);
}

void KvEditor::mouseMove (const juce::MouseEvent& event)
{
    // Over the keybed, hoverKeybed sets the info bar and cursor itself.
    if (hoverKeybed (event))
        return;

    const auto* over = event.eventComponent;
    // The editor background and the info bar itself clear the hovered name.
    const bool overAControl = over != nullptr && over != this && over != infoBar;
    // Cleared so the hovered control's help text is not masked by a keybed key text.
    infoBar->setOverrideText ({});
    infoBar->setHoveredName (overAControl ? over->getName() : juce::String());
}

void KvEditor::mouseDown (const juce::MouseEvent& event)
{
    const auto* pressed = event.eventComponent;
    const auto name = pressed != nullptr && pressed != this ? pressed->getName() : juce::String();
    // A click on a solo placeholder flips its bit. Anything that is neither a solo region nor
    // sampleClear goes to the keybed, which ignores points off its keys.
    if (const auto* solo = findRow (soloRegionRows(), name))
        toggleSolo (solo->bit, name);
    else if (name == "sampleClear")
        clearSample();
    else
        pressKeybed (event);
}

void KvEditor::mouseDrag (const juce::MouseEvent& event)
{
    dragFromKeybed (event);
}

void KvEditor::mouseUp (const juce::MouseEvent&)
{
    releaseKeybed();
}

void KvEditor::paint (juce::Graphics& g)
{
    EditorBackgroundState state;
    // All engine state is gathered first, so every layer below draws from one snapshot.
    for (size_t tom = 0; tom < state.tomFlash.size(); ++tom)
        state.tomFlash[tom] = hitFlashOf (firstTomNote + 2 * (int) tom);
    state.soloMask = processor.getEditorLink().soloMask.load (std::memory_order_relaxed);
    const auto sliderRows = tomSliderRows();
    for (size_t i = 0; i < sliderRows.size(); ++i)
        (sliderRows[i].bipolar ? state.tomPan : state.tomLevelDb)[(size_t) sliderRows[i].tom] = tomSliders[i]->getValue();
    state.seedField = editorBoundsOf ("seedField");

    // Painted back to front: each later call draws over the earlier ones.
    paintPanelsAndTitles (g);
    paintTomLeds (g, state);
    paintClippedTo (g, editorBoundsOf ("keybed"), [this] (juce::Graphics& clipped) { paintKeybed (clipped); });
    paintLogo (g);
    paintEnginePanels (g);
    paintSoloRegions (g, state);
    paintClippedTo (g, editorBoundsOf ("phraseName"), [this] (juce::Graphics& clipped) { paintPhraseName (clipped); });
    paintTomReadouts (g, state);
    paintSeedLabel (g, state);
}

float KvEditor::hitFlashOf (int note) const
{
    auto& link = processor.getEditorLink();
    const auto* stamp = link.hitStampFor (note);
    // A note without a stamp never flashes.
    if (stamp == nullptr)
        return 0.0f;

    // Both counts are cut to 32 bits the same way before hitAgeMs takes their age.
    const auto counter = (uint32_t) link.sampleCounter.load (std::memory_order_relaxed);
    return hitFlashAmount (hitAgeMs (counter, (uint32_t) stamp->load (std::memory_order_relaxed), processor.getSampleRate()));
}

void KvEditor::paintEnginePanels (juce::Graphics& g)
{
    auto& link = processor.getEditorLink();
    const auto playhead = link.samplePlayhead.load (std::memory_order_relaxed);
    const auto waveArea = editorBoundsOf ("sampleWave");
    // The band goes under the waveform, which is drawn into the same area further down.
    paintClippedTo (g, waveArea, [&] (juce::Graphics& clipped) { paintSamplePlayheadBand (clipped, waveArea, playhead); });

    const auto& raw = processor.getRawParameters();
    const auto amounts = computeFluxAmounts (raw);
    for (size_t axis = 0; axis < std::size (fluxBarRows); ++axis)
    {
        const auto& row = fluxBarRows[axis];
        const auto area = editorBoundsOf (row.region);
        // The bar's amount and last deviation share the axis index with fluxBarRows, the order the
        // static_assert ties to numDeviations.
        const FluxBarState bar { row.label, amounts.amount[axis], raw[row.manualSwitch] > 0.5f,
                                 link.lastHitDeviations[axis].load (std::memory_order_relaxed) };
        paintClippedTo (g, area, [&] (juce::Graphics& clipped) { paintFluxBar (clipped, area, bar); });
    }

    paintClippedTo (g, waveArea,
                    [&] (juce::Graphics& clipped)
                    {
        // Held for the whole paint: a sample replaced meanwhile stays alive until it is drawn.
        const auto sample = processor.getCurrentSample();
        paintSampleWaveform (clipped, waveArea, sample.get(), playhead);
    });

    // The meter's label stands above its box.
    const auto meterArea = editorBoundsOf ("sympathyMeter");
    // Extended 16 px upward so the label above the box falls inside the clip.
    paintClippedTo (g, meterArea.withTop (meterArea.getY() - 16),
                    [&] (juce::Graphics& clipped)
                    {
        std::array<float, numToms> meter {};
        for (size_t tom = 0; tom < meter.size(); ++tom)
            meter[tom] = link.sympathyMeter[tom].load (std::memory_order_relaxed);
        paintSympathyMeter (clipped, meterArea, meter, raw[sympathyThresh]);
    });
}

void KvEditor::paintOverChildren (juce::Graphics& g)
{
    // Drawn over the children so the warning covers the repeatMode control.
    if (! processor.getEditorLink().transportRunning.load (std::memory_order_relaxed))
        paintTransportWarning (g, editorBoundsOf ("repeatMode"));
}

void KvEditor::resized()
{
    // children[i] was made from layout[i] in createChildren, so the indices match.
    const auto layout = editorChildren();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->setBounds (layout[i].bounds);
}

bool KvEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One acceptable file is enough for the editor to take the drop.
    for (const auto& path : files)
        if (isAcceptedSampleFile (path))
            return true;
    return false;
}

void KvEditor::filesDropped (const juce::StringArray& files, int, int)
{
    for (const auto& path : files)
    {
        // Only the first acceptable file is loaded: dropping notes.txt with kick.wav loads
        // kick.wav.
        if (isAcceptedSampleFile (path))
        {
            // A file that cannot be read leaves the current sample in place.
            processor.loadSample (juce::File (path));
            repaintRegion ("sampleWave");
            return;
        }
    }
}

void KvEditor::refreshDynamicRegions()
{
    // The regions that follow the engine, looked up in the layout once.
    static const auto regions = []
    {
        std::vector<juce::Rectangle<int>> areas;
        for (const auto* name : { "keybed", "tom1Led", "tom2Led", "tom3Led", "sampleWave", "phraseName", "fluxBar0", "fluxBar1", "fluxBar2",
                                  "fluxBar3", "fluxBar4", "fluxBar5", "fluxBar6", "fluxBar7", "sympathyMeter", "repeatMode" })
            areas.push_back (editorBoundsOf (name));
        return areas;
    }();

    for (const auto& area : regions)
        repaintArea (area);

    // The phrase name box shows the drag cursor only once some fill has played.
    const bool canDragFill = processor.getEditorLink().lastPlayedFill.load (std::memory_order_relaxed) >= 0;
    phraseNameRegion->setMouseCursor (canDragFill ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}
} // namespace kv
