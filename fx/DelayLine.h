#pragma once

#include <vector>

namespace kv
{
// A circular float buffer of fixed length with one write position, used as a plain delay, a
// feedback comb or an allpass. Its storage is sized on the message thread; the audio thread only
// reads, writes and moves the delay, which can never point outside the buffer.
class DelayLine
{
public:
    // Allocates and zeroes the buffer (message thread only).
    void allocate (int numSamples);

    // Zeroes the buffer and rewinds the write position without touching the allocation.
    void clear() noexcept;

    int length() const noexcept { return size; }

    // Kept within 0 .. length - 1, so every read stays inside the buffer whatever is asked for.
    void setDelay (int samples) noexcept;
    int delay() const noexcept { return delaySamples; }

    void setCoefficient (float newCoefficient) noexcept { coefficient = newCoefficient; }

    // Writes the input, then reads it back `delay` samples later (a delay of 0 returns the input).
    float processPlainDelay (float input) noexcept
    {
        push (input);
        return readBack (delaySamples + 1);
    }

    // Feedback comb without damping: returns the delayed sample and feeds it back with the input.
    float processComb (float input) noexcept
    {
        const float delayed = readBack (delaySamples);
        push (delayed * coefficient + input);
        return delayed;
    }

    // Schroeder allpass whose feed-forward path takes the stage input times the coefficient.
    float processAllpass (float input) noexcept
    {
        const float delayed = readBack (delaySamples);
        push (delayed * coefficient + input);
        return delayed - coefficient * input;
    }

private:
    // The sample written `samplesAgo` pushes before the current write position (0 .. length).
    float readBack (int samplesAgo) const noexcept
    {
        int index = writeIndex - samplesAgo;
        if (index < 0)
            index += size;
        return data[index];
    }

    void push (float x) noexcept
    {
        data[writeIndex] = x;
        if (++writeIndex == size)
            writeIndex = 0;
    }

    std::vector<float> buffer;
    float* data = nullptr;
    int size = 0;
    int writeIndex = 0;
    int delaySamples = 0;
    float coefficient = 0.0f;
};
} // namespace kv
