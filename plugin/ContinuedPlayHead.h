#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kv
{
// The host's play head as the block frame should see it, for hosts that report the song position
// only in blocks where their transport changes (a start, a stop, a locate, a new tempo) and say
// nothing in the blocks between. The last report is carried forward: while the host plays, its
// position, sample time and seconds advance by the blocks processed since the report, at the
// reported tempo; while it is stopped, the report stays as it was. A block that brings a report
// passes it on unchanged, so a host that reports every block is seen exactly as it reports.
//
// Audio thread only; no allocation.
class ContinuedPlayHead : public juce::AudioPlayHead
{
public:
    // At the start of every block, before the frame reads the position: takes the host's report
    // for this block, if any. `sampleRate` converts samples to time; `numSamples` is this block's
    // length, by which the next block lies further on.
    void beginBlock (const juce::AudioPlayHead* host, int numSamples, double sampleRate) noexcept;

    juce::Optional<PositionInfo> getPosition() const override { return current; }

private:
    static PositionInfo advanced (PositionInfo report, juce::int64 samples, double sampleRate) noexcept;

    juce::Optional<PositionInfo> lastReport;
    juce::int64 samplesSinceReport = 0; // from the first sample of the reporting block to this block's
    int previousBlockLength = 0;
    juce::Optional<PositionInfo> current;
};
} // namespace kv
