#pragma once

#include "ui/kit/PresetBarChevronButton.h"
#include "ui/kit/PresetBarLcdDisplay.h"
#include "ui/kit/PresetBarMenuLook.h"
#include "ui/kit/PresetBarStampButton.h"
#include "ui/kit/PresetSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vellumark
{
// The strip through which the user browses, loads, saves, deletes, imports and exports presets.
// It knows presets only through a PresetSource, which must outlive it, and keeps no preset data.
//
// Three states: browsing (display, chevrons, SAVE, DEL); naming (the name box over the display,
// the rest unchanged); confirming a deletion (the question, YES, NO). The controls sit at the right
// end; the left part of the bar stays empty. Message thread only.
class PresetBar final : public juce::Component, private juce::Timer
{
public:
    using LcdDisplay = PresetBarLcdDisplay;
    using ChevronButton = PresetBarChevronButton;
    using StampButton = PresetBarStampButton;
    using MenuLook = PresetBarMenuLook;

    explicit PresetBar (PresetSource& presetSource);
    ~PresetBar() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Polls the source's modified state; repaints the display only when it changed.
    void timerCallback() override;

    // DEL follows the current preset: it can delete anything but a factory preset.
    void updateButtons();

    // What the display shows: "F01", "U03" or "---"; the current name or "(no preset)"; whether
    // the sound differs from the preset, as last polled.
    juce::String badgeText() const;
    juce::String displayName() const;
    bool showsModifiedMark() const noexcept { return lastModified; }

    void beginSave();
    void showDeleteConfirmation();
    void hideDeleteConfirmation();

    // The preset menu, shown asynchronously under the display; its result goes to
    // handleMenuResult, which loads, exports or imports.
    void showPresetMenu();
    juce::PopupMenu buildPresetMenu();
    void handleMenuResult (int result);

    // The asynchronous file dialogs and what happens with the file the user picked.
    void exportCurrent();
    void importFromFile();
    void exportToChosenFile (const juce::File& file);
    void importChosenFile (const juce::File& file);
    juce::File defaultExportFile() const;

    // The parts, for code that drives or inspects them directly (the tests do).
    LcdDisplay& getDisplay() noexcept { return display; }
    ChevronButton& getPreviousButton() noexcept { return previousButton; }
    ChevronButton& getNextButton() noexcept { return nextButton; }
    StampButton& getSaveButton() noexcept { return saveButton; }
    StampButton& getDeleteButton() noexcept { return deleteButton; }
    StampButton& getConfirmButton() noexcept { return confirmButton; }
    StampButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::Label& getConfirmLabel() noexcept { return confirmLabel; }

private:
    PresetSource& source;
    LcdDisplay display { *this };
    ChevronButton previousButton { "<" };
    ChevronButton nextButton { ">" };
    StampButton saveButton { "SAVE", StampButton::Save };
    StampButton deleteButton { "DEL", StampButton::Delete };
    StampButton confirmButton { "YES", StampButton::Confirm };
    StampButton cancelButton { "NO", StampButton::Cancel };
    juce::TextEditor nameEditor;
    juce::Label confirmLabel;
    MenuLook menuLook;
    std::unique_ptr<juce::FileChooser> fileChooser;
    bool lastModified = false;
    bool menuIsOpen = false;

    bool currentIsFactoryPreset() const;
    void commitSave();
    void cancelSave();
    void setBrowsingControlsVisible (bool shouldBeVisible);
    void launchFileChooser (std::unique_ptr<juce::FileChooser> chooser, int chooserFlags,
                            void (PresetBar::*handleChosenFile) (const juce::File&));

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
} // namespace vellumark
