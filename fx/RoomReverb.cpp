#include "fx/RoomReverb.h"

#include "common/BlockTiming.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kv
{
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
// Scale of the four combs' sum; a hair below 0.075 on purpose (the room's level is fixed by it).
constexpr float combOutputScale = 0.07499998807907104f;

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

    channels[0].process (left, numSamples, wetMix);
    if (right != nullptr)
        channels[1].process (right, numSamples, wetMix);
}

void RoomReverb::Channel::process (float* samples, int numSamples, float wet) noexcept
{
    const float dryGain = 1.0f - wet;

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        float* dry = samples + start;
        const int count = std::min (chunkSize, numSamples - start);

        predelay.processPlainDelay (dry, delayed.data(), count);
        for (size_t k = 0; k < combs.size(); ++k)
            combs[k].processComb (delayed.data(), sum.data(), count, k > 0);

        for (int i = 0; i < count; ++i)
            sum[(size_t) i] *= combOutputScale;

        for (auto& allpass : allpasses)
            allpass.processAllpass (sum.data(), count);

        for (int i = 0; i < count; ++i)
            dry[i] = dryGain * dry[i] + wet * sum[(size_t) i];
    }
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
