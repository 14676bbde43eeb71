// The room's delay lines run over every sample of both channels. The file is compiled once per
// instruction set (it includes itself through the SIMD library's target loop), so the compiler
// vectorises their loops with the widest vectors the processor has; the best one is chosen on the
// first call. Built without the library (KESTRAVO_SIMD_LANES off) they run as the baseline compiles
// them.

#include "fx/RoomReverb.h"

// clang-format off
#if KESTRAVO_SIMD_LANES
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "fx/RoomReverb.cpp"
#include <hwy/foreach_target.h> // must come before highway.h
#include <hwy/highway.h>
#endif
// clang-format on

#include "common/BlockTiming.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#if KESTRAVO_SIMD_LANES
HWY_BEFORE_NAMESPACE();
namespace kv::HWY_NAMESPACE
{
void ProcessRoomChannel (RoomChannel& channel, float* samples, int numSamples, float wet)
{
    channel.process (samples, numSamples, wet);
}
} // namespace kv::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#if ! KESTRAVO_SIMD_LANES || HWY_ONCE
namespace kv
{
 #if KESTRAVO_SIMD_LANES
HWY_EXPORT (ProcessRoomChannel);
 #endif

namespace
{
constexpr float minSizeMs = 20.0f;
constexpr float sizeRangeMs = 60.0f;
constexpr double longestSizeSeconds = 0.08;
constexpr double longestAllpassSeconds = 0.005;
constexpr double shortAllpassSeconds = 0.0017;
constexpr std::array<float, 4> combSizeRatios { 0.773f, 0.881f, 0.967f, 1.0f };

// The coprime search reaches at most 17 samples past its start at any common rate; a margin of
// 64 covers it with room to spare, and the search is bounded so it can never walk past the line.
constexpr int longLineMargin = 64;
constexpr int maxCoprimeSteps = longLineMargin - 1;
constexpr int allpassLineMargin = 11;

constexpr float combFeedback = 0.85f;
constexpr float allpassCoefficient = 0.5f;

int roundToSamples (double seconds, double sampleRate) noexcept
{
    return (int) std::round (seconds * sampleRate);
}

bool sharesNoFactor (int candidate, const int* others, int numOthers) noexcept
{
    for (int i = 0; i < numOthers; ++i)
        if (candidate != 0 && others[i] != 0 && std::gcd (candidate, others[i]) != 1)
            return false;
    return true;
}

double usableRate (double sampleRate) noexcept
{
    return sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
}

void processChannel (RoomChannel& channel, float* samples, int numSamples, float wet) noexcept
{
 #if KESTRAVO_SIMD_LANES
    HWY_DYNAMIC_DISPATCH (ProcessRoomChannel) (channel, samples, numSamples, wet);
 #else
    channel.process (samples, numSamples, wet);
 #endif
}
} // namespace

RoomDelays computeRoomDelays (float roomSize, double sampleRate) noexcept
{
    const double sr = usableRate (sampleRate);
    const float sizeMs = roomSize * sizeRangeMs + minSizeMs;

    RoomDelays delays;
    for (int k = 0; k < 4; ++k)
    {
        // The product is formed in float on purpose: it fixes the exact delays at every size.
        const float seconds = sizeMs * combSizeRatios[(size_t) k] * 0.001f;
        int candidate = roundToSamples ((double) seconds, sr);
        for (int step = 0; step < maxCoprimeSteps && ! sharesNoFactor (candidate, delays.combs.data(), k); ++step)
            ++candidate;
        delays.combs[(size_t) k] = candidate;
    }

    delays.allpasses = { roundToSamples (longestAllpassSeconds, sr), roundToSamples (shortAllpassSeconds, sr) };
    return delays;
}

int roomLongLineLength (double sampleRate) noexcept
{
    return (int) std::ceil (usableRate (sampleRate) * longestSizeSeconds) + longLineMargin;
}

int roomAllpassLineLength (double sampleRate) noexcept
{
    return (int) std::ceil (usableRate (sampleRate) * longestAllpassSeconds) + allpassLineMargin;
}

void RoomReverb::prepare (double sampleRate)
{
    rate = usableRate (sampleRate);
    const int longLength = roomLongLineLength (rate);
    const int allpassLength = roomAllpassLineLength (rate);

    for (auto& channel : channels)
    {
        channel.predelay.allocate (longLength);
        for (auto& comb : channel.combs)
        {
            comb.allocate (longLength);
            comb.setCoefficient (combFeedback);
        }
        for (auto& allpass : channel.allpasses)
        {
            allpass.allocate (allpassLength);
            allpass.setCoefficient (allpassCoefficient);
        }
    }

    delayInputs.forget();
    prepared = true;
}

void RoomReverb::reset() noexcept
{
    for (auto& channel : channels)
    {
        channel.predelay.clear();
        for (auto& comb : channel.combs)
            comb.clear();
        for (auto& allpass : channel.allpasses)
            allpass.clear();
    }
}

void RoomReverb::update (float roomSize, float predelayMs, float mixPercent) noexcept
{
    wetMix = mixPercent / 100.0f;

    // Nothing but this and prepare (which forgets the inputs) moves the delays, so unchanged inputs
    // leave them right.
    if (! delayInputs.changed ({ roomSize, predelayMs }))
        return;

    const auto delays = computeRoomDelays (roomSize, rate);
    const int predelay = roundToSamples ((double) predelayMs * 0.001, rate);

    for (auto& channel : channels)
    {
        channel.predelay.setDelay (predelay);
        for (size_t k = 0; k < channel.combs.size(); ++k)
            channel.combs[k].setDelay (delays.combs[k]);
        for (size_t k = 0; k < channel.allpasses.size(); ++k)
            channel.allpasses[k].setDelay (delays.allpasses[k]);
    }
}

void RoomReverb::process (float* left, float* right, int numSamples) noexcept
{
    if (! prepared)
        return;

    processChannel (channels[0], left, numSamples, wetMix);
    if (right != nullptr)
        processChannel (channels[1], right, numSamples, wetMix);
}

RoomDelays RoomReverb::currentDelays() const noexcept
{
    RoomDelays delays;
    for (size_t k = 0; k < delays.combs.size(); ++k)
        delays.combs[k] = channels[0].combs[k].delay();
    for (size_t k = 0; k < delays.allpasses.size(); ++k)
        delays.allpasses[k] = channels[0].allpasses[k].delay();
    return delays;
}

int RoomReverb::predelaySamples() const noexcept
{
    return channels[0].predelay.delay();
}
} // namespace kv
#endif
