#include "plugin/KestravoAudioProcessor.h"
#include "ui/KestravoAudioProcessorEditor.h"

// The framework's plug-in wrappers create every instance through this entry point.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KestravoAudioProcessor();
}

juce::AudioProcessorEditor* KestravoAudioProcessor::createEditor()
{
    return new KestravoAudioProcessorEditor (*this);
}
