/*
 * Builds a SampleView from a loaded sample. A null sample gives the empty view, and the channel
 * pointers are set only when there is at least one frame and at least one channel.
 */
#include "engine/SampleView.h"

#include "common/LoadedSample.h"

namespace kv
{
SampleView SampleView::of (const LoadedSample* sample) noexcept
{
    SampleView view;
    if (sample == nullptr)
        return view;

    view.present = true;
    view.length = sample->audio.getNumSamples();
    view.detectedPitch = sample->detectedPitch;
    if (view.length >= 1 && sample->audio.getNumChannels() >= 1)
    {
        view.left = sample->audio.getReadPointer (0);
        view.right = sample->audio.getNumChannels() > 1 ? sample->audio.getReadPointer (1) : nullptr;
        // The interleaved frames are used only when they hold exactly two values per frame.
        if (sample->stereoFrames.size() == 2 * (size_t) view.length)
            view.stereo = sample->stereoFrames.data();
    }
    return view;
}
} // namespace kv
