#pragma once

#include <algorithm>
#include <vector>

namespace kv
{
// A circular float buffer of fixed length with one write position, used as a plain delay, a
// feedback comb or an allpass. Its storage is sized on the message thread; the audio thread only
// reads, writes and moves the delay, which can never point outside the buffer.
//
// Blocks are worked through in runs in which neither the read nor the write position wraps, so
// the inner loops are plain array loops; the result is the same as stepping sample by sample.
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

    // output[i] = input delayed by `delay` samples (a delay of 0 copies the input).
    void processPlainDelay (const float* input, float* output, int numSamples) noexcept
    {
        forEachRun (numSamples,
                    [input, output] (float* write, const float* read, int offset, int count) noexcept
                    {
            for (int j = 0; j < count; ++j)
            {
                write[j] = input[offset + j];
                output[offset + j] = read[j];
            }
        });
    }

    // Feedback comb without damping; its output is added to `sum` (or written, for the first comb).
    void processComb (const float* input, float* sum, int numSamples, bool addToSum) noexcept
    {
        const float feedback = coefficient;
        forEachRun (numSamples,
                    [input, sum, feedback, addToSum] (float* write, const float* read, int offset, int count) noexcept
                    {
            for (int j = 0; j < count; ++j)
            {
                const float delayed = read[j];
                write[j] = delayed * feedback + input[offset + j];
                sum[offset + j] = addToSum ? sum[offset + j] + delayed : delayed;
            }
        });
    }

    // Schroeder allpass, in place, whose feed-forward path takes the stage input times the coefficient.
    void processAllpass (float* samples, int numSamples) noexcept
    {
        const float g = coefficient;
        forEachRun (numSamples,
                    [samples, g] (float* write, const float* read, int offset, int count) noexcept
                    {
            for (int j = 0; j < count; ++j)
            {
                const float input = samples[offset + j];
                const float delayed = read[j];
                write[j] = delayed * g + input;
                samples[offset + j] = delayed - g * input;
            }
        });
    }

private:
    // Calls step (write, read, offset, count) for stretches of the block in which the write
    // position and the position `delay` samples behind it both run without wrapping.
    template <typename Step>
    void forEachRun (int numSamples, Step&& step) noexcept
    {
        if (size == 0)
            return;

        for (int done = 0; done < numSamples;)
        {
            int readIndex = writeIndex - delaySamples;
            if (readIndex < 0)
                readIndex += size;

            const int count = std::min ({ numSamples - done, size - writeIndex, size - readIndex });
            step (data + writeIndex, data + readIndex, done, count);

            done += count;
            writeIndex += count;
            if (writeIndex == size)
                writeIndex = 0;
        }
    }

    std::vector<float> buffer;
    float* data = nullptr;
    int size = 0;
    int writeIndex = 0;
    int delaySamples = 0;
    float coefficient = 0.0f;
};
} // namespace kv
