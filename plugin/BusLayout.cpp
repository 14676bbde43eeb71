/*
 * Accepts a bus layout only when it has exactly the expected number of output buses, a mono or
 * stereo main bus, and each tom bus either stereo or disabled.
 */
#include "plugin/BusLayout.h"

namespace kv
{
bool isSupportedLayout (const juce::AudioProcessor::BusesLayout& layout)
{
    // Checked first, so bus 0 below exists.
    if (layout.outputBuses.size() != numOutputBuses)
        return false;

    const auto& main = layout.outputBuses.getReference (0);
    if (main != juce::AudioChannelSet::mono() && main != juce::AudioChannelSet::stereo())
        return false;

    for (int bus = 1; bus < numOutputBuses; ++bus)
    {
        const auto& set = layout.outputBuses.getReference (bus);
        if (! set.isDisabled() && set != juce::AudioChannelSet::stereo())
            return false;
    }
    return true;
}
} // namespace kv
