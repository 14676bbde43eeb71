#include "ui/kit/PresetBar.h"

#include "ui/kit/PresetBarColours.h"
#include "ui/kit/VellumarkFonts.h"
#include "ui/kit/VellumarkPalette.h"

#include <algorithm>
#include <utility>

namespace vellumark
{
namespace
{
constexpr int pollIntervalMs = 125;

// The row, left to right: "<", display, ">", SAVE, DEL, each after a gap; the display takes half
// of whatever the fixed parts leave, never less than its minimum.
constexpr int chevronWidth = 22;
constexpr int stampWidth = 50;
constexpr int gap = 6;
constexpr int fixedRowWidth = 2 * chevronWidth + 2 * stampWidth + 4 * gap;
constexpr int minimumDisplayWidth = 120;
constexpr int nameBoxInset = 1;

constexpr float textHeight = 12.5f;
const juce::Colour nameBoxOutline { 0xa6378addu };
const juce::Colour nameBoxSelection { 0x4c378addu };
constexpr int nameBoxLeftIndent = 8;
constexpr int nameBoxTopIndent = 4;

// Menu item IDs: one range per library, so each ID maps back to exactly one preset.
constexpr int firstFactoryItemId = 1;
constexpr int maxFactoryItems = 1000;
constexpr int firstUserItemId = 1001;
constexpr int maxUserItems = 999;
constexpr int exportItemId = 2001;
constexpr int importItemId = 2002;
constexpr int menuItemHeight = 22;

const char* const noPresetName = "(no preset)";
const char* const fallbackExportName = "preset";

juce::String numbered (const char* prefix, int number)
{
    return prefix + juce::String (number).paddedLeft ('0', 2);
}

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}
} // namespace

PresetBar::PresetBar (PresetSource& presetSource) : source (presetSource)
{
    // Every pixel comes from the children, and only they take clicks.
    setInterceptsMouseClicks (false, true);

    addAndMakeVisible (display);

    addAndMakeVisible (previousButton);
    previousButton.onClick = [this] { source.loadPreviousPreset(); };
    addAndMakeVisible (nextButton);
    nextButton.onClick = [this] { source.loadNextPreset(); };

    addAndMakeVisible (saveButton);
    saveButton.onClick = [this] { beginSave(); };
    addAndMakeVisible (deleteButton);
    deleteButton.setEnabled (false);
    deleteButton.onClick = [this] { showDeleteConfirmation(); };

    addChildComponent (confirmButton);
    confirmButton.onClick = [this]
    {
        source.deleteCurrentUserPreset();
        hideDeleteConfirmation();
    };
    addChildComponent (cancelButton);
    cancelButton.onClick = [this] { hideDeleteConfirmation(); };

    nameEditor.setFont (makeSansBoldFont (textHeight));
    nameEditor.applyFontToAllText (makeSansBoldFont (textHeight));
    nameEditor.setColour (juce::TextEditor::backgroundColourId, presetBarColours::lcdBackground);
    nameEditor.setColour (juce::TextEditor::textColourId, palette::brightText);
    nameEditor.setColour (juce::TextEditor::outlineColourId, nameBoxOutline);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, palette::controlBlue);
    nameEditor.setColour (juce::TextEditor::highlightColourId, nameBoxSelection);
    nameEditor.setIndents (nameBoxLeftIndent, nameBoxTopIndent);

    // The framework posts these, so the bar may be gone by the time they arrive.
    nameEditor.onReturnKey = [safeThis = SafePointer<PresetBar> (this)]
    {
        if (safeThis != nullptr)
            safeThis->commitSave();
    };
    nameEditor.onEscapeKey = [safeThis = SafePointer<PresetBar> (this)]
    {
        if (safeThis != nullptr)
            safeThis->cancelSave();
    };
    nameEditor.onFocusLost = nameEditor.onEscapeKey;
    nameEditor.onTextChange = [this]
    {
        if (nameRefused)
            showNameRefused (false);
    };
    addChildComponent (nameEditor);

    confirmLabel.setFont (makeSansBoldFont (textHeight));
    confirmLabel.setColour (juce::Label::textColourId, presetBarColours::confirmRed);
    confirmLabel.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (confirmLabel);

    source.onChange = [this] { updateButtons(); };
    updateButtons();
    startTimer (pollIntervalMs);
}

PresetBar::~PresetBar()
{
    stopTimer();
    source.onChange = nullptr;
    fileChooser.reset();

    // An open preset menu still draws with this bar's look, which goes with the bar.
    if (menuIsOpen)
        juce::PopupMenu::dismissAllActiveMenus();

    // Whatever the name box still reports would reach a bar that is going.
    nameEditor.onReturnKey = nullptr;
    nameEditor.onEscapeKey = nullptr;
    nameEditor.onFocusLost = nullptr;
    nameEditor.onTextChange = nullptr;
}

void PresetBar::paint (juce::Graphics&) {}

void PresetBar::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int displayWidth = std::max ((w - fixedRowWidth) / 2, minimumDisplayWidth);
    const int left = w - (displayWidth + fixedRowWidth);
    const int displayX = left + chevronWidth + gap;
    const int nextX = displayX + displayWidth + gap;
    const int saveX = nextX + chevronWidth + gap;
    const int deleteX = saveX + stampWidth + gap;

    previousButton.setBounds (left, 0, chevronWidth, h);
    display.setBounds (displayX, 0, displayWidth, h);
    nameEditor.setBounds (displayX, nameBoxInset, displayWidth, h - 2 * nameBoxInset);
    nextButton.setBounds (nextX, 0, chevronWidth, h);
    saveButton.setBounds (saveX, 0, stampWidth, h);
    deleteButton.setBounds (deleteX, 0, stampWidth, h);

    // The question takes the place of "<", the display and ">"; YES and NO that of the stamps.
    confirmLabel.setBounds (left, 0, saveX - left, h);
    confirmButton.setBounds (w - 2 * stampWidth, 0, stampWidth, h);
    cancelButton.setBounds (w - stampWidth + gap, 0, stampWidth, h);
}

void PresetBar::timerCallback()
{
    const bool modified = source.isModified();
    if (modified == lastModified)
        return;

    lastModified = modified;
    display.repaint();
}

void PresetBar::updateButtons()
{
    deleteButton.setEnabled (! currentIsFactoryPreset());

    // A load or save changes what "modified" means: the mark follows at once, not on the next poll.
    lastModified = source.isModified();
    display.repaint();
}

bool PresetBar::currentIsFactoryPreset() const
{
    const int current = source.getCurrentIndex();
    return current >= 0 && current < source.getNumFactoryPresets();
}

juce::String PresetBar::badgeText() const
{
    const int current = source.getCurrentIndex();
    if (current < 0)
        return "---";

    const int numFactory = source.getNumFactoryPresets();
    if (current < numFactory)
        return numbered ("F", current + 1);

    return numbered ("U", current - numFactory + 1);
}

juce::String PresetBar::displayName() const
{
    const auto name = source.getCurrentPresetName();
    return name.isEmpty() ? juce::String (noPresetName) : name;
}

void PresetBar::beginSave()
{
    display.setVisible (false);
    showNameRefused (false);
    nameEditor.setText ({}, false);
    nameEditor.setVisible (true);

    // Focus exists only on screen; a bar that is not (yet) showing just opens the box.
    if (nameEditor.isShowing())
        nameEditor.grabKeyboardFocus();
}

void PresetBar::commitSave()
{
    // Hiding the box takes its focus, and that loss arrives later as a cancel: only the first of
    // the two may act.
    if (! nameEditor.isVisible())
        return;

    const auto name = nameEditor.getText().trim();

    // The source applies its own naming rules. A refused name saves nothing; the box stays open
    // with the name outlined in red, so that the user sees it was not saved and can change it
    // (or leave with Escape), instead of the name silently vanishing as if it had been saved.
    if (name.isNotEmpty() && ! source.saveUserPreset (name))
    {
        showNameRefused (true);
        return;
    }

    nameEditor.setVisible (false);
    display.setVisible (true);
}

void PresetBar::showNameRefused (bool refused)
{
    nameRefused = refused;
    nameEditor.setColour (juce::TextEditor::outlineColourId, refused ? presetBarColours::confirmRed : nameBoxOutline);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, refused ? presetBarColours::confirmRed : palette::controlBlue);
    nameEditor.repaint();
}

void PresetBar::cancelSave()
{
    if (! nameEditor.isVisible())
        return;

    nameEditor.setVisible (false);
    display.setVisible (true);
}

void PresetBar::setBrowsingControlsVisible (bool shouldBeVisible)
{
    for (auto* part : std::initializer_list<juce::Component*> { &previousButton, &display, &nextButton, &saveButton, &deleteButton })
        part->setVisible (shouldBeVisible);

    for (auto* part : std::initializer_list<juce::Component*> { &confirmLabel, &confirmButton, &cancelButton })
        part->setVisible (! shouldBeVisible);
}

void PresetBar::showDeleteConfirmation()
{
    if (currentIsFactoryPreset())
        return;

    // The question covers the name box's place: a name being typed is dropped.
    cancelSave();

    confirmLabel.setText ("DELETE  \"" + displayName() + "\"  ?", juce::dontSendNotification);
    setBrowsingControlsVisible (false);
}

void PresetBar::hideDeleteConfirmation()
{
    setBrowsingControlsVisible (true);
}

juce::PopupMenu PresetBar::buildPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook);

    const int current = source.getCurrentIndex();
    const int numFactory = std::clamp (source.getNumFactoryPresets(), 0, maxFactoryItems);

    menu.addSectionHeader ("FACTORY");
    for (int i = 0; i < numFactory; ++i)
        menu.addItem (firstFactoryItemId + i, numbered ("F", i + 1) + "  " + source.getPresetName (i), true, i == current);

    const int numUser = std::clamp (source.getNumPresets() - source.getNumFactoryPresets(), 0, maxUserItems);
    if (numUser > 0)
    {
        menu.addSeparator();
        menu.addSectionHeader ("USER");
        for (int j = 0; j < numUser; ++j)
        {
            const int index = source.getNumFactoryPresets() + j;
            menu.addItem (firstUserItemId + j, numbered ("U", j + 1) + "  " + source.getPresetName (index), true, index == current);
        }
    }

    if (source.canImportExport())
    {
        menu.addSeparator();
        menu.addItem (exportItemId, "Export current...");
        menu.addItem (importItemId, "Import...");
    }

    return menu;
}

void PresetBar::showPresetMenu()
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&display)
                             .withTargetScreenArea (display.getScreenBounds())
                             .withMinimumWidth (display.getWidth())
                             .withStandardItemHeight (menuItemHeight);

    const auto whenChosen = [safeThis = SafePointer<PresetBar> (this)] (int result)
    {
        if (safeThis == nullptr)
            return;

        safeThis->menuIsOpen = false;
        safeThis->handleMenuResult (result);
    };

    menuIsOpen = true;
    buildPresetMenu().showMenuAsync (options, whenChosen);
}

void PresetBar::handleMenuResult (int result)
{
    if (result <= 0)
        return;

    if (result < firstFactoryItemId + maxFactoryItems)
        source.loadPreset (result - firstFactoryItemId);
    else if (result >= firstUserItemId && result < firstUserItemId + maxUserItems)
        source.loadPreset (result - firstUserItemId + source.getNumFactoryPresets());
    else if (result == exportItemId)
        exportCurrent();
    else if (result == importItemId)
        importFromFile();
}

juce::File PresetBar::defaultExportFile() const
{
    const auto folder = documentsFolder();
    if (folder == juce::File())
        return {};

    auto fileName = juce::File::createLegalFileName (source.getCurrentPresetName());
    if (fileName.isEmpty())
        fileName = fallbackExportName;

    return folder.getChildFile (fileName);
}

void PresetBar::exportCurrent()
{
    launchFileChooser (std::make_unique<juce::FileChooser> ("Export preset", defaultExportFile(), source.getFileWildcard()),
                       juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                           | juce::FileBrowserComponent::warnAboutOverwriting,
                       &PresetBar::exportToChosenFile);
}

void PresetBar::importFromFile()
{
    launchFileChooser (std::make_unique<juce::FileChooser> ("Import preset", documentsFolder(), source.getFileWildcard()),
                       juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, &PresetBar::importChosenFile);
}

void PresetBar::launchFileChooser (std::unique_ptr<juce::FileChooser> chooser, int chooserFlags,
                                   void (PresetBar::*handleChosenFile) (const juce::File&))
{
    // The chooser lives until the next one replaces it or the bar goes; its answer may come after
    // the bar has gone.
    const auto whenChosen = [safeThis = SafePointer<PresetBar> (this), handleChosenFile] (const juce::FileChooser& finished)
    {
        if (safeThis != nullptr)
            (safeThis.getComponent()->*handleChosenFile) (finished.getResult());
    };

    fileChooser = std::move (chooser);
    fileChooser->launchAsync (chooserFlags, whenChosen);
}

void PresetBar::exportToChosenFile (const juce::File& file)
{
    // A cancelled dialog answers with no file.
    if (file == juce::File())
        return;

    source.exportPreset (file);
}

void PresetBar::importChosenFile (const juce::File& file)
{
    if (file == juce::File() || file.isDirectory())
        return;

    // A file the source cannot read leaves the current preset as it was; nothing to update.
    if (source.importPreset (file))
        updateButtons();
}
} // namespace vellumark
