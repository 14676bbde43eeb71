#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KestravoAudioProcessor;

// The plug-in window: a fixed 1200 x 940 editor.
class KestravoAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 1200;
    static constexpr int editorHeight = 940;

    explicit KestravoAudioProcessorEditor (KestravoAudioProcessor& owner);
    ~KestravoAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestravoAudioProcessorEditor)
};
