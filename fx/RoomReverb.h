#pragma once

#include "fx/CoefficientInputs.h"
#include "fx/DelayLine.h"

#include <algorithm>
#include <array>

namespace kv
{
// Delay lengths of the room, in samples, for one size at one rate.
struct RoomDelays
{
    std::array<int, 4> combs {};
    std::array<int, 2> allpasses {};
};

// Comb delays from the size (0..1 maps to 20..80 ms), each pushed up until it shares no factor
// with the ones before it so their echoes do not pile up; allpass delays fixed at 5 and 1.7 ms.
RoomDelays computeRoomDelays (float roomSize, double sampleRate) noexcept;

// Samples the room's predelay and comb lines hold at a rate: the longest size plus a margin wide
// enough for every delay the coprime search can reach.
int roomLongLineLength (double sampleRate) noexcept;
int roomAllpassLineLength (double sampleRate) noexcept;

// One channel of the room: predelay, four parallel feedback combs and two allpasses in series.
struct RoomChannel
{
    DelayLine predelay;
    std::array<DelayLine, 4> combs;
    std::array<DelayLine, 2> allpasses;

    // Scale of the four combs' sum; a hair below 0.075 on purpose (the room's level is fixed by it).
    static constexpr float combOutputScale = 0.07499998807907104f;

    // Mixes the room into the channel in place. Inline so that each instruction set's compilation
    // of the room vectorises its loops with its own vectors.
    void process (float* samples, int numSamples, float wet) noexcept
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

    // Work buffers for one stretch of a block: the predelayed input and the combs' sum.
    static constexpr int chunkSize = 256;
    std::array<float, chunkSize> delayed {};
    std::array<float, chunkSize> sum {};
};

// A small Schroeder room with the same structure and delays on both channels.
class RoomReverb
{
public:
    // Allocates and clears every line for the rate (message thread only).
    void prepare (double sampleRate);
    void reset() noexcept;

    // Once per block: delays from the size and predelay, wet share from the mix (0..100).
    void update (float roomSize, float predelayMs, float mixPercent) noexcept;

    // Mixes the room into the channel in place; `right` may be null for a mono output.
    void process (float* left, float* right, int numSamples) noexcept;

    // The delays the lines are using now.
    RoomDelays currentDelays() const noexcept;
    int predelaySamples() const noexcept;
    int longLineLength() const noexcept { return channels[0].predelay.length(); }

private:
    std::array<RoomChannel, 2> channels;
    double rate = 0.0;
    float wetMix = 0.0f;
    CoefficientInputs<2> delayInputs;
    bool prepared = false;
};
} // namespace kv
