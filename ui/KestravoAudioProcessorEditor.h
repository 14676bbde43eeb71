#pragma once

#include "ui/KvEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

class KestravoAudioProcessor;

// The plug-in window: a fixed 1200 x 940 editor that neither the host nor the user can resize.
class KestravoAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int editorWidth = 1200;
    static constexpr int editorHeight = 940;

    explicit KestravoAudioProcessorEditor (KestravoAudioProcessor& owner);
    ~KestravoAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    kv::KvEditor& getEditor() noexcept { return editor; }

private:
    kv::KvEditor editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestravoAudioProcessorEditor)
};
