#include "plugin/KestravoAudioProcessor.h"

#include "common/Latency.h"
#include "plugin/AutoTune.h"
#include "plugin/BusLayout.h"
#include "plugin/NewPhraseSeed.h"
#include "plugin/ParameterLayout.h"
#include "plugin/SampleImport.h"
#include "presets/KvPresetManager.h"

namespace
{
constexpr double tailSeconds = 3.0;
const juce::String programName { "Default" };
const juce::Identifier parameterTreeType { kv::stateRootTag };
} // namespace

juce::AudioProcessor::BusesProperties KestravoAudioProcessor::makeBusesProperties()
{
    BusesProperties buses;
    for (auto* name : kv::outputBusNames)
        buses = buses.withOutput (name, juce::AudioChannelSet::stereo(), true);
    return buses;
}

KestravoAudioProcessor::KestravoAudioProcessor()
    : juce::AudioProcessor (makeBusesProperties()),
      parameters (*this, nullptr, parameterTreeType, kv::makeParameterLayout()),
      presetManager (std::make_unique<kv::KvPresetManager> (*this, parameters, controlLock)),
      frame (raw, editorLink, phrasePlayer)
{
    kv::bindRawParameters (raw, parameters);
    regenerateFillsIfSeedChanged();
}

KestravoAudioProcessor::~KestravoAudioProcessor()
{
    cancelPendingUpdate();
    currentSample.store ({});
    presetManager.reset();
}

const juce::String KestravoAudioProcessor::getName() const
{
    return "KESTRAVO";
}

void KestravoAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const ControlLock lock (controlLock);
    preparedRate = sampleRate;
    triggerAsyncUpdate();
    frame.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    updateReportedLatency (sampleRate);
    prepareSampleForRate (sampleRate);
}

void KestravoAudioProcessor::releaseResources()
{
    // Nothing to free; the lock only orders it after a prepare still running on another thread.
    const ControlLock lock (controlLock);
}

void KestravoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    kv::HostBlock host;
    host.playHead = getPlayHead();
    if (carriesPositionForward)
    {
        continuedPlayHead.beginBlock (host.playHead, buffer.getNumSamples(), getSampleRate());
        host.playHead = &continuedPlayHead;
    }
    host.sample = currentSample.load();
    host.fillSeed = fillBanks.generatedSeed();

    // Each bus's channels follow those of the buses before it in the host's buffer.
    int channel = 0;
    for (int bus = 0; bus < kv::numOutputBuses; ++bus)
    {
        const auto* output = getBus (false, bus);
        const int busChannels = (output != nullptr && output->isEnabled()) ? output->getNumberOfChannels() : 0;
        if (bus == 0)
            host.mainChannels = busChannels;
        else
            host.tomBusChannel[(size_t) (bus - 1)] = busChannels > 0 ? channel : -1;
        channel += busChannels;
    }

    if (frame.process (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), buffer.getNumSamples(), midi, host))
        triggerAsyncUpdate();
}

double KestravoAudioProcessor::getTailLengthSeconds() const
{
    return tailSeconds;
}
bool KestravoAudioProcessor::acceptsMidi() const
{
    return true;
}
bool KestravoAudioProcessor::producesMidi() const
{
    return false;
}
bool KestravoAudioProcessor::isMidiEffect() const
{
    return false;
}

bool KestravoAudioProcessor::hasEditor() const
{
    return true;
}
int KestravoAudioProcessor::getNumPrograms()
{
    return 1;
}
int KestravoAudioProcessor::getCurrentProgram()
{
    return 0;
}
void KestravoAudioProcessor::setCurrentProgram (int) {}
// One program, named because hosts list it (an empty name shows as a blank entry, and
// validators reject it).
const juce::String KestravoAudioProcessor::getProgramName (int)
{
    return programName;
}
void KestravoAudioProcessor::changeProgramName (int, const juce::String&) {}

int KestravoAudioProcessor::newPhraseSeed (juce::Random& random)
{
    const ControlLock lock (controlLock);
    return kv::newPhraseSeed (fillBanks, *parameters.getParameter (kv::parameterRow (kv::phraseSeed).id), random);
}

bool KestravoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return kv::isSupportedLayout (layouts);
}

void KestravoAudioProcessor::setPhraseLock (int index, bool locked)
{
    const ControlLock lock (controlLock);
    fillBanks.setPhraseLock (index, locked);
}

bool KestravoAudioProcessor::togglePhraseLock (int index)
{
    const ControlLock lock (controlLock);
    return fillBanks.togglePhraseLock (index);
}

void KestravoAudioProcessor::handleAsyncUpdate()
{
    // The rate this processor was prepared with, not the host-written one: a prepare running on
    // another thread sets both, and only this one is read under the lock.
    const ControlLock lock (controlLock);
    updateReportedLatency (preparedRate > 0.0 ? preparedRate : kv::fallbackSampleRate);
    regenerateFillsIfSeedChanged();
    releaseRetiredSamples();
}

bool KestravoAudioProcessor::loadSample (const juce::File& file)
{
    // Decoded under the lock, so that a prepare at another rate cannot slip in between decoding
    // and publishing and leave a sample playing at the wrong speed.
    const ControlLock lock (controlLock);
    auto sample = kv::loadSampleFile (file, kv::preparationRate (preparedRate));
    if (sample == nullptr)
        return false;

    if (raw.isOn (kv::sampleAutotune))
        applyAutoTune (sample->detectedPitch);
    publishSample (std::move (sample));
    return true;
}

void KestravoAudioProcessor::applyAutoTune (float detectedPitch)
{
    const auto tunings = kv::autoTuneTunings (detectedPitch);
    if (! tunings)
        return;

    // Through the parameters themselves, so the host hears of the new tunings.
    for (int tom = 0; tom < kv::numToms; ++tom)
    {
        auto* tune = parameters.getParameter (kv::parameterRow (kv::tomTune (tom)).id);
        tune->setValueNotifyingHost (tune->convertTo0to1 ((*tunings)[(size_t) tom]));
    }
}

void KestravoAudioProcessor::prepareSampleForRate (double sampleRate)
{
    // A sample prepared for another rate (or before any rate was known) would play at the wrong
    // speed: it is prepared again from the source frames it keeps.
    const auto sample = currentSample.load();
    if (sample == nullptr || ! kv::needsPreparation (*sample, sampleRate))
        return;

    if (auto prepared = kv::prepareForRate (*sample, sampleRate))
        publishSample (std::move (prepared));
}

void KestravoAudioProcessor::publishSample (kv::SamplePtr sample)
{
    const ControlLock lock (controlLock);
    auto previous = currentSample.exchange (sample);
    if (previous != nullptr)
        retiredSamples.push_back (std::move (previous));
    releaseRetiredSamples();
}

void KestravoAudioProcessor::releaseRetiredSamples()
{
    // Only this list still refers to a sample whose use count is 1: no voice and no block holds it.
    // Called under the lock, so no other thread can add a reference meanwhile: the audio thread
    // only copies the current sample, never a retired one.
    std::erase_if (retiredSamples, [] (const kv::SamplePtr& sample) { return sample.use_count() == 1; });
}

// Under the lock: the check and the set must not interleave with another thread's, and the
// framework's own latency bookkeeping (and the VST3 wrapper's) is plain data.
void KestravoAudioProcessor::updateReportedLatency (double sampleRate)
{
    const int latency = kv::latencyFor (sampleRate, raw.isOn (kv::timingMode));
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void KestravoAudioProcessor::regenerateFillsIfSeedChanged()
{
    fillBanks.regenerateFills();
}
