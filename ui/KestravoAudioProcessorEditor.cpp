/*
 * Wraps a kv::KvEditor in the plug-in window, sizes the window once to the fixed editor dimensions
 * and stretches the editor over the whole window on every resize.
 */
#include "ui/KestravoAudioProcessorEditor.h"

#include "plugin/KestravoAudioProcessor.h"
#include "ui/kit/VellumarkPalette.h"

KestravoAudioProcessorEditor::KestravoAudioProcessorEditor (KestravoAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), editor (owner)
{
    addAndMakeVisible (editor);
    setSize (editorWidth, editorHeight);
    setResizable (false, false);
}

KestravoAudioProcessorEditor::~KestravoAudioProcessorEditor() = default;

void KestravoAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (vellumark::palette::windowBackground);
}

void KestravoAudioProcessorEditor::resized()
{
    editor.setBounds (getLocalBounds());
}
