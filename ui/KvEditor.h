#pragma once

#include "ui/EditorLayout.h"
#include "ui/KvPresetSource.h"
#include "ui/kit/InfoBar.h"
#include "ui/kit/VellumarkLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

class KestravoAudioProcessor;

namespace kv
{
class FillKeybed;

// A named region of the editor: it draws nothing itself. It gives the info bar a name to look up,
// receives clicks (the solo regions), and the editor paints at its rectangle.
class KvEditorPlaceholder final : public juce::Component
{
public:
    void paint (juce::Graphics&) override {}
};

// The instrument's whole editor: every panel and control at a fixed place, attached to the
// parameters; a 33 ms timer repaints the small regions that follow the engine.
class KvEditor final : public juce::Component, private juce::Timer, public juce::FileDragAndDropTarget, public juce::DragAndDropContainer
{
public:
    explicit KvEditor (KestravoAudioProcessor& processor);
    ~KvEditor() override;

    // Starts an operating-system drag of one file (the fill drag goes through it).
    std::function<void (const juce::String& path)> performExternalDrag;

    // The child with that name (a knob cell, not the knob inside it), or nothing.
    juce::Component* findChild (const juce::String& name) const;
    vellumark::InfoBar& getInfoBar() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // One tick of the refresh timer, callable directly.
    void refreshDynamicRegions();

private:
    void timerCallback() override { refreshDynamicRegions(); }

    void createChildren();
    std::unique_ptr<juce::Component> makeChild (const EditorChild& entry);
    void attachKnobsAndSliders();
    void attachComboBoxes();
    void attachButtons();
    void attachSeedField();

    void paintEnginePanels (juce::Graphics& g);
    float hitFlashOf (int note) const; // 1 at the note's last hit, gone 200 ms later
    void rollNewSeed();
    void resetFluxAxesToMacro();
    void clearSample();
    void toggleLastFillLock();
    void rollNewPhraseSeed();
    void seedTextEdited();
    void showSeed (double seed);
    void toggleSolo (int bit, const juce::String& regionName);
    void repaintRegion (const juce::String& name);
    void repaintArea (juce::Rectangle<int> area);
    juce::RangedAudioParameter* parameter (const char* id) const;

    // The fill keyboard and the phrase name box (KvEditorKeybed.cpp).
    FillKeybed currentKeybed() const;
    void paintKeybed (juce::Graphics& g);
    void paintPhraseName (juce::Graphics& g);
    bool hoverKeybed (const juce::MouseEvent& event);
    void pressKeybed (const juce::MouseEvent& event);
    void dragFromKeybed (const juce::MouseEvent& event);
    void releaseKeybed();
    void startFillDrag (int fillIndex);
    void queueNote (int note, bool isOn, int velocity = 0);
    void holdNote (int note, int velocity);

    KestravoAudioProcessor& processor;
    vellumark::VellumarkLookAndFeel lookAndFeel;
    uint32_t flashStartMs = 0;
    bool isDraggingFill = false;
    KvPresetSource presetSource;
    juce::Random random;

    std::vector<std::unique_ptr<juce::Component>> children; // in the layout's order

    // The children the editor reaches while painting, on the timer and on every mouse move,
    // found once when they are made.
    vellumark::InfoBar* infoBar = nullptr;
    juce::Label* seedField = nullptr;
    juce::Component* keybedRegion = nullptr;
    juce::Component* phraseNameRegion = nullptr;
    std::vector<juce::Slider*> tomSliders; // in the order of tomSliderRows()
    int pressedNote = -1;

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;
    std::unique_ptr<juce::ParameterAttachment> seedAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KvEditor)
};
} // namespace kv
