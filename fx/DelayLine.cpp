/*
 * Sizes, clears and bounds the delay of the circular buffer.
 */
#include "fx/DelayLine.h"

#include <algorithm>

namespace kv
{
void DelayLine::allocate (int numSamples)
{
    // A request of 0 or less still gets one sample.
    buffer.assign ((size_t) std::max (numSamples, 1), 0.0f);
    data = buffer.data();
    size = (int) buffer.size();
    writeIndex = 0;
    // Shrinking the line pulls an existing delay back inside it.
    delaySamples = std::min (delaySamples, size - 1);
}

void DelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
}

void DelayLine::setDelay (int samples) noexcept
{
    delaySamples = std::clamp (samples, 0, std::max (size - 1, 0));
}
} // namespace kv
