// A host's calls and the deferred task on two threads, as the framework's VST3 wrapper on Linux
// runs them before an editor opens: a host thread prepares at changing rates and saves and
// restores states that carry a sample, the message thread (here the test's own) runs the deferred
// task as soon as it is posted, and an audio thread plays whenever the processor is prepared. Built with ThreadSanitizer, this is where a
// race between them shows.

#include "common/Latency.h"
#include "common/ParameterTable.h"

#include "support/AudioFixtures.h"
#include "support/HostCalls.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using kv::test::prepareAsHost;
using kv::test::saveState;
using kv::test::setParameter;

constexpr std::array<double, 3> hostRates { 44100.0, 48000.0, 96000.0 };
constexpr int maxBlock = 512;
constexpr int audioBlock = 256;
constexpr auto runTime = std::chrono::milliseconds (1500);

// A state with an embedded one-second tone and the given timing mode.
juce::MemoryBlock stateWithSample (bool live)
{
    KestravoAudioProcessor source;
    prepareAsHost (source, 48000.0, maxBlock);
    setParameter (source, kv::parameterRow (kv::timingMode).id, live ? 1.0f : 0.0f);
    source.publishSample (kv::test::makeLoadedSample (kv::test::makeTone (220.0, 48000.0, 48000), 48000.0));
    return saveState (source);
}

// Plays blocks with a strike on every tom now and then, while the host keeps the processor
// prepared. The host holds `activation` while it prepares: like a real host's wrapper, it never
// prepares while a block runs.
void playWhilePrepared (KestravoAudioProcessor& processor, std::mutex& activation, const std::atomic<bool>& stop)
{
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), maxBlock);
    juce::MidiBuffer midi;
    for (int block = 0; ! stop.load(); ++block)
    {
        midi.clear();
        if (block % 8 == 0)
            for (int note : { 36, 38, 40 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

        const std::scoped_lock active (activation);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), audioBlock);
        processor.processBlock (view, midi);
    }
}

// The host's side: restores, saves and prepares at rotating rates for a while, then says it is
// done. Returns the rate it prepared last.
double hostCalls (KestravoAudioProcessor& p, const juce::MemoryBlock& state, std::mutex& activation,
                  std::vector<std::weak_ptr<const kv::LoadedSample>>& seenSamples, std::atomic<bool>& done)
{
    double lastRate = 0.0;
    const auto end = std::chrono::steady_clock::now() + runTime;
    for (size_t round = 0; round < hostRates.size() || std::chrono::steady_clock::now() < end; ++round)
    {
        p.setStateInformation (state.getData(), (int) state.getSize());
        if (seenSamples.size() < seenSamples.capacity())
            seenSamples.emplace_back (p.getCurrentSample());
        saveState (p);

        // Prepared last in every round, so the final word is a prepare racing the deferred task.
        lastRate = hostRates[round % hostRates.size()];
        const std::scoped_lock active (activation);
        prepareAsHost (p, lastRate, maxBlock);
    }
    done.store (true);
    return lastRate;
}
} // namespace

class ConcurrentHostCalls : public ::testing::TestWithParam<bool>
{};

TEST_P (ConcurrentHostCalls, PreparingAndRestoringBesideTheDeferredTaskEndsConsistent)
{
    const bool live = GetParam();
    const auto state = stateWithSample (live);

    auto processor = std::make_unique<KestravoAudioProcessor>();
    auto& p = *processor;
    prepareAsHost (p, hostRates[0], maxBlock);

    std::mutex activation;
    std::atomic<bool> stop { false };
    std::vector<std::weak_ptr<const kv::LoadedSample>> seenSamples;
    seenSamples.reserve (4096);
    double lastRate = 0.0;

    std::atomic<bool> hostDone { false };
    std::thread audio ([&] { playWhilePrepared (p, activation, stop); });
    std::thread host ([&] { lastRate = hostCalls (p, state, activation, seenSamples, hostDone); });

    while (! hostDone.load())
    {
        p.runDeferredTaskNow();
        std::this_thread::yield();
    }

    host.join();
    stop.store (true);
    audio.join();

    EXPECT_EQ (p.getLatencySamples(), kv::latencyFor (lastRate, live)) << "last prepared at " << lastRate;
    auto sample = p.getCurrentSample();
    ASSERT_NE (sample, nullptr);
    EXPECT_DOUBLE_EQ (sample->preparedRate, lastRate);

    // Every sample published on the way is released with the processor: none leaked, none freed
    // twice (the sanitizer builds would say).
    seenSamples.emplace_back (sample);
    sample.reset();
    processor.reset();
    for (const auto& seen : seenSamples)
        EXPECT_TRUE (seen.expired());
}

INSTANTIATE_TEST_SUITE_P (TimingModes, ConcurrentHostCalls, ::testing::Values (false, true),
                          [] (const auto& mode) { return std::string (mode.param ? "Live" : "Studio"); });
