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
      presetManager (std::make_unique<kv::KvPresetManager> (*this, parameters)),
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
    triggerAsyncUpdate();
    frame.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    updateReportedLatency (sampleRate);
    prepareSampleForRate (sampleRate);
}

void KestravoAudioProcessor::releaseResources() {}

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
const juce::String KestravoAudioProcessor::getProgramName (int)
{
    return {};
}
void KestravoAudioProcessor::changeProgramName (int, const juce::String&) {}

int KestravoAudioProcessor::newPhraseSeed (juce::Random& random)
{
    return kv::newPhraseSeed (fillBanks, *parameters.getParameter (kv::parameterRow (kv::phraseSeed).id), random);
}

bool KestravoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return kv::isSupportedLayout (layouts);
}

void KestravoAudioProcessor::handleAsyncUpdate()
{
    const double rate = getSampleRate();
    updateReportedLatency (rate > 0.0 ? rate : kv::fallbackSampleRate);
    regenerateFillsIfSeedChanged();
    releaseRetiredSamples();
}

bool KestravoAudioProcessor::loadSample (const juce::File& file)
{
    auto sample = kv::loadSampleFile (file, kv::preparationRate (getSampleRate()));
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
    auto previous = currentSample.exchange (sample);
    if (previous != nullptr)
        retiredSamples.push_back (std::move (previous));
    releaseRetiredSamples();
}

void KestravoAudioProcessor::releaseRetiredSamples()
{
    // Only this list still refers to a sample whose use count is 1: no voice and no block holds it.
    std::erase_if (retiredSamples, [] (const kv::SamplePtr& sample) { return sample.use_count() == 1; });
}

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
