/*
 * Tests the processor's fixed host-facing answers: its identity, four stereo output buses,
 * accepted bus layouts, editor size, and that corrupt state leaves parameters unchanged. The
 * latency test also follows how the timing mode sets latency and when the processor tells the
 * host. LatencyListener counts only latency-change notices. The harness lets a block run before
 * the deferred task, because that order is what makes a mode switch take effect.
 */
#include "plugin/BusLayout.h"

#include "support/HostCalls.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using kv::test::prepareAsHost;
using kv::test::ProcessorHarness;

namespace
{
// Builds a layout with output buses only, in the given order and with no inputs, to match a
// processor with no input bus.
juce::AudioProcessor::BusesLayout layoutOf (std::initializer_list<juce::AudioChannelSet> outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    for (const auto& set : outputs)
        layout.outputBuses.add (set);
    return layout;
}

// Counts the latency reports the processor sends to its host.
struct LatencyListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    // Only notices flagged latencyChanged are counted, so other change notices cannot inflate the
    // total.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++reports;
    }
    int reports = 0;
};
} // namespace

TEST (ProcessorShell, IdentityAndFixedAnswers)
{
    KestravoAudioProcessor p;
    EXPECT_EQ (p.getName(), "KESTRAVO");
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 3.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "Default"); // hosts list it; an empty name shows as a blank entry
    EXPECT_FALSE (p.supportsDoublePrecisionProcessing());

    ASSERT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 4);
    for (int bus = 0; bus < 4; ++bus)
    {
        EXPECT_EQ (p.getBus (false, bus)->getName(), juce::String (kv::outputBusNames[(size_t) bus]));
        EXPECT_EQ (p.getBus (false, bus)->getCurrentLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE (p.getBus (false, bus)->isEnabled());
    }
}

TEST (ProcessorShell, BusLayoutRules)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
        const char* what;
    };
    // The rules these cases encode: the main bus must be mono or stereo, and each tom bus must be
    // stereo or disabled.
    const Case cases[] = {
        { layoutOf ({ Set::stereo(), Set::stereo(), Set::stereo(), Set::stereo() }), true, "all stereo" },
        { layoutOf ({ Set::mono(), Set::stereo(), Set::stereo(), Set::stereo() }), true, "mono main" },
        { layoutOf ({ Set::createLCR(), Set::stereo(), Set::stereo(), Set::stereo() }), false, "three-channel main" },
        { layoutOf ({ Set::disabled(), Set::stereo(), Set::stereo(), Set::stereo() }), false, "no main" },
        { layoutOf ({ Set::stereo(), Set::disabled(), Set::disabled(), Set::disabled() }), true, "tom outputs off" },
        { layoutOf ({ Set::stereo(), Set::stereo(), Set::mono(), Set::stereo() }), false, "mono tom output" },
        { layoutOf ({ Set::stereo(), Set::stereo(), Set::stereo(), Set::quadraphonic() }), false, "quad tom output" },
    };

    KestravoAudioProcessor p;
    for (const auto& c : cases)
        EXPECT_EQ (p.checkBusesLayoutSupported (c.layout), c.accepted) << c.what;
}

TEST (ProcessorShell, LatencyFollowsTheTimingModeAndIsReportedOnlyOnChange)
{
    KestravoAudioProcessor p;
    LatencyListener listener;
    p.addListener (&listener);

    prepareAsHost (p, 48000.0, 256);
    // 576 samples is 12 ms at 48 kHz (0.012 · 48000).
    EXPECT_EQ (p.getLatencySamples(), 576);
    EXPECT_EQ (listener.reports, 1);

    // Same rate again, or a rate that rounds to the same value: the host is left alone.
    prepareAsHost (p, 48000.0, 512);
    // 0.012 · 48000.02 is about 576.0002, which rounds to the same 576, so no report should
    // follow.
    prepareAsHost (p, 48000.02, 512);
    // Runs any pending deferred work, so a late latency report would be counted before the check.
    p.runDeferredTaskNow();
    EXPECT_EQ (listener.reports, 1);

    prepareAsHost (p, 44100.0, 512);
    // 0.012 · 44100 = 529.2, rounded to 529; the latency changed, so exactly one more report
    // arrives.
    EXPECT_EQ (p.getLatencySamples(), 529);
    EXPECT_EQ (listener.reports, 2);

    // LIVE takes effect once a block has seen the switch and the deferred task has run.
    ProcessorHarness h (44100.0, 512);
    h.set ("timing_mode", 1.0f);
    // Setting the parameter alone does not change latency; the old value holds until a block has
    // run.
    EXPECT_EQ (h.processor.getLatencySamples(), 529);
    h.process (64);
    h.processor.runDeferredTaskNow();
    EXPECT_EQ (h.processor.getLatencySamples(), 0);

    // The listener is destroyed before the processor, so it is removed first to keep the processor
    // from holding a dangling pointer.
    p.removeListener (&listener);
}

TEST (ProcessorShell, EditorIsAFixedSizeWindow)
{
    KestravoAudioProcessor p;
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 940);
    EXPECT_FALSE (editor->isResizable());
}

TEST (ProcessorShell, CorruptStateLeavesParametersInPlace)
{
    KestravoAudioProcessor p;
    kv::test::setParameter (p, "tom_2_tune", 200.0f);

    const char garbage[] = "VC2!garbage";
    // Neither a malformed buffer nor a null, zero-length one may overwrite the value set just
    // before.
    p.setStateInformation (garbage, (int) sizeof (garbage));
    p.setStateInformation (nullptr, 0);
    EXPECT_FLOAT_EQ (p.getRawParameters()[kv::tom2Tune], 200.0f);
}
