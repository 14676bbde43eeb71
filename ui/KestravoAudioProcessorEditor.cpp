#include "ui/KestravoAudioProcessorEditor.h"

#include "plugin/KestravoAudioProcessor.h"

KestravoAudioProcessorEditor::KestravoAudioProcessorEditor (KestravoAudioProcessor& owner) : juce::AudioProcessorEditor (owner)
{
    setResizable (false, false);
    setSize (editorWidth, editorHeight);
}

KestravoAudioProcessorEditor::~KestravoAudioProcessorEditor() = default;

void KestravoAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}
