#include "plugin/KestravoAudioProcessor.h"

// The framework's plug-in wrappers create every instance through this entry point.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KestravoAudioProcessor();
}
