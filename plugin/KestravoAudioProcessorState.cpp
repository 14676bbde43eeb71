// Saving and restoring the instance: the parameter tree's XML with the phrase locks and the
// sample (embedded or by path) as attributes of its root, in the framework's binary wrapper.

#include "common/NumberText.h"
#include "common/UntrustedXml.h"
#include "plugin/KestravoAudioProcessor.h"
#include "plugin/PhraseLocksText.h"
#include "plugin/SampleEmbedding.h"
#include "plugin/SampleImport.h"
#include "presets/KvPresetManager.h"

namespace
{
const juce::Identifier phraseLocksAttribute { "phraseLocks" };
const juce::Identifier sampleDataAttribute { "sampleData" };
const juce::Identifier samplePathAttribute { "samplePath" };
const juce::Identifier paramElement { "PARAM" };
const juce::Identifier valueAttribute { "value" };

// The framework's binary wrapper: magic "VC2!", a 32-bit little-endian text length, the XML text
// and a terminating zero. The text taken is the shorter of what the length claims and what is
// there; it is parsed with the guards for outside input.
constexpr juce::uint32 stateMagic = 0x21324356;
constexpr size_t stateHeaderBytes = 8;

std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= (int) stateHeaderBytes)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return {};

    const auto claimed = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (claimed <= 0)
        return {};

    auto length = std::min ((size_t) claimed, (size_t) sizeInBytes - stateHeaderBytes);
    std::string_view text { bytes + stateHeaderBytes, length };
    while (! text.empty() && text.back() == '\0')
        text.remove_suffix (1);

    return kv::parseUntrustedXml (text);
}

// A parameter whose saved value is not a finite number takes its default, as if it were missing;
// nothing that is not a number may reach the engine.
void dropUnreadableValues (juce::ValueTree& state)
{
    for (int i = state.getNumChildren(); --i >= 0;)
    {
        const auto child = state.getChild (i);
        if (child.hasType (paramElement) && ! kv::parseFiniteNumber (child.getProperty (valueAttribute).toString()))
            state.removeChild (i, nullptr);
    }
}
} // namespace

void KestravoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Under the lock: a restore on another thread must not be seen half done, and computing the
    // sample's embedded text fills a cache.
    const ControlLock lock (controlLock);
    auto state = parameters.copyState();

    if (const auto locks = kv::formatPhraseLocks (fillBanks.getPhraseLocks()); locks.isNotEmpty())
        state.setProperty (phraseLocksAttribute, locks, nullptr);
    else
        state.removeProperty (phraseLocksAttribute, nullptr);

    // Exactly the attributes that describe the current sample are written: a restored state's
    // attributes for an earlier sample must not bring that sample back. A sample with no file of
    // its own is always embedded, so switching embedding off can never lose it.
    state.removeProperty (sampleDataAttribute, nullptr);
    state.removeProperty (samplePathAttribute, nullptr);
    if (const auto sample = currentSample.load())
    {
        if (raw.isOn (kv::sampleEmbed) || sample->sourcePath.isEmpty())
            state.setProperty (sampleDataAttribute, kv::embeddedTextOf (*sample), nullptr);
        else
            state.setProperty (samplePathAttribute, sample->sourcePath, nullptr);
    }

    presetManager->addPresetIdentityTo (state);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void KestravoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool KestravoAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    const ControlLock lock (controlLock);
    const auto xml = readStateXml (data, sizeInBytes);
    const bool readable = xml != nullptr && xml->hasTagName (parameters.state.getType());
    if (readable)
    {
        auto state = juce::ValueTree::fromXml (*xml);
        dropUnreadableValues (state);
        parameters.replaceState (state);

        restorePhraseLocks (state);
        presetManager->restorePresetIdentityFrom (state);
        restoreSample (state);
    }

    triggerAsyncUpdate();
    return readable;
}

void KestravoAudioProcessor::restorePhraseLocks (const juce::ValueTree& state)
{
    // Restoring also forgets the seed the fills came from, so the deferred task rebuilds them with
    // these locks even when the phrase seed itself did not change.
    fillBanks.restorePhraseLocks (kv::parsePhraseLocks (state.getProperty (phraseLocksAttribute).toString()));
}

void KestravoAudioProcessor::restoreSample (const juce::ValueTree& state)
{
    clearSample();

    // Embedded audio wins and never retunes (the saved tunings are the user's); a path is loaded
    // as if the user had chosen the file, auto-tune included. Embedded data that does not decode
    // leaves the slot empty rather than falling back to a path.
    if (state.hasProperty (sampleDataAttribute))
    {
        if (auto sample = kv::decodeEmbeddedSample (state.getProperty (sampleDataAttribute).toString(), kv::preparationRate (preparedRate)))
            publishSample (std::move (sample));
        return;
    }

    if (const auto path = state.getProperty (samplePathAttribute).toString(); juce::File::isAbsolutePath (path))
        loadSample (juce::File (path));
}
