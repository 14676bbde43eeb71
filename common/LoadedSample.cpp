/*
 * Builds the interleaved stereo copy of a loaded sample's audio, writing a mono channel into both
 * slots of each frame.
 */
#include "common/LoadedSample.h"

namespace kv
{
void interleaveFrames (LoadedSample& sample)
{
    const int frames = sample.audio.getNumSamples();
    const int channels = sample.audio.getNumChannels();
    // Cleared first, so a sample with no channels or no frames ends up with no frames rather than
    // stale ones.
    sample.stereoFrames.clear();
    if (channels < 1 || frames < 1)
        return;

    const float* left = sample.audio.getReadPointer (0);
    const float* right = channels > 1 ? sample.audio.getReadPointer (1) : left;
    sample.stereoFrames.resize (2 * (size_t) frames);
    for (size_t i = 0; i < (size_t) frames; ++i)
    {
        sample.stereoFrames[2 * i] = left[i];
        sample.stereoFrames[2 * i + 1] = right[i];
    }
}
} // namespace kv
