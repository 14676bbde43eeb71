/*
 * Feeds the instance blocks whose lengths and MIDI all come from the caller's generator, so a
 * fixed seed repeats the run. Each block writes into a view of one buffer allocated up front, and
 * every written sample is scanned.
 */
#include "RandomBlocks.h"

#include "common/Toms.h"

#include <cmath>

namespace kv::hostcheck
{
void processBlocks (juce::AudioPluginInstance& plugin, int numBlocks, int maxBlock, std::mt19937& random, bool& finite)
{
    juce::AudioBuffer<float> buffer (plugin.getTotalNumOutputChannels(), maxBlock);
    juce::MidiBuffer midi;
    std::uniform_int_distribution<int> sizes (0, maxBlock);
    std::uniform_int_distribution<int> byte (0, 127);
    std::uniform_int_distribution<int> kinds (0, 9);

    for (int block = 0; block < numBlocks; ++block)
    {
        const int n = sizes (random);
        midi.clear();
        // Three blocks in ten draw a second event count from 0 to 9; the rest carry no events.
        const int numEvents = kinds (random) < 3 ? kinds (random) : 0;
        // A zero-length block gets no events, because there is no offset inside it to place them
        // at.
        for (int e = 0; e < numEvents && n > 0; ++e)
        {
            const int offset = std::uniform_int_distribution<int> (0, n - 1) (random);
            const int note = kinds (random) < 6 ? kv::tomNotes[(size_t) (byte (random) % kv::numToms)] : byte (random);
            const int channel = 1 + byte (random) % 16;
            switch (kinds (random) % 4)
            {
                case 0: midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) byte (random)), offset); break;
                case 1: midi.addEvent (juce::MidiMessage::noteOff (channel, note), offset); break;
                case 2: midi.addEvent (juce::MidiMessage::controllerEvent (channel, byte (random), byte (random)), offset); break;
                // The bend value is byte times 128, so it runs from 0 to 16256 in steps of 128.
                default: midi.addEvent (juce::MidiMessage::pitchWheel (channel, byte (random) * 128), offset); break;
            }
        }

        // The view borrows the buffer's channel pointers with length n, so nothing is allocated
        // per block.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n);
        plugin.processBlock (view, midi);

        for (int c = 0; c < view.getNumChannels(); ++c)
            for (int i = 0; i < n; ++i)
                finite = finite && std::isfinite (view.getSample (c, i));
    }
}
} // namespace kv::hostcheck
