#pragma once

#include "fx/CoefficientInputs.h"
#include "fx/DelayLine.h"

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

// A small Schroeder room: predelay, four parallel feedback combs and two allpasses in series,
// with the same structure and delays on both channels.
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
    struct Channel
    {
        DelayLine predelay;
        std::array<DelayLine, 4> combs;
        std::array<DelayLine, 2> allpasses;

        void process (float* samples, int numSamples, float wet) noexcept;

        // Work buffers for one stretch of a block: the predelayed input and the combs' sum.
        static constexpr int chunkSize = 256;
        std::array<float, chunkSize> delayed {};
        std::array<float, chunkSize> sum {};
    };

    std::array<Channel, 2> channels;
    double rate = 0.0;
    float wetMix = 0.0f;
    CoefficientInputs<2> delayInputs;
    bool prepared = false;
};
} // namespace kv
