#include "plugin/ContinuedPlayHead.h"

namespace kv
{
void ContinuedPlayHead::beginBlock (const juce::AudioPlayHead* host, int numSamples, double sampleRate) noexcept
{
    const auto report = host != nullptr ? host->getPosition() : juce::Optional<PositionInfo> {};

    if (report.hasValue())
    {
        lastReport = report;
        samplesSinceReport = 0;
        current = report;
    }
    else if (host == nullptr || ! lastReport.hasValue() || sampleRate <= 0.0)
    {
        // No host transport at all, nothing reported yet, or no clock to advance by.
        lastReport = {};
        current = {};
    }
    else
    {
        if (lastReport->getIsPlaying())
            samplesSinceReport += previousBlockLength;
        current = advanced (*lastReport, samplesSinceReport, sampleRate);
    }

    previousBlockLength = numSamples;
}

juce::AudioPlayHead::PositionInfo ContinuedPlayHead::advanced (PositionInfo report, juce::int64 samples, double sampleRate) noexcept
{
    if (samples == 0)
        return report;

    // The position is always worked out from the report, never step by step, so that rounding does
    // not pile up over a long song and a block gets the value a host reporting it would compute.
    if (const auto ppq = report.getPpqPosition(); ppq.hasValue())
    {
        const auto bpm = report.getBpm();
        if (bpm.hasValue() && *bpm > 0.0)
            report.setPpqPosition (*ppq + (double) samples / sampleRate * *bpm / 60.0);
        else
            report.setPpqPosition ({}); // a position with no tempo to move at is no position
    }
    if (const auto time = report.getTimeInSamples(); time.hasValue())
        report.setTimeInSamples (*time + samples);
    if (const auto seconds = report.getTimeInSeconds(); seconds.hasValue())
        report.setTimeInSeconds (*seconds + (double) samples / sampleRate);

    // Neither the bar count nor the last bar's start can be moved on without knowing where in its
    // bar the report fell, and a stale one would be wrong; the host's clock time is of the report.
    report.setBarCount ({});
    report.setPpqPositionOfLastBarStart ({});
    report.setHostTimeNs ({});
    return report;
}
} // namespace kv
