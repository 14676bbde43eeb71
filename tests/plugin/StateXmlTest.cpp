/*
 * Checks that parseUntrustedXml gives the same tree as the framework reader behind xmlOf. It does
 * so for every kind of state the processor writes and for a stored version 1.0.0 state. It also
 * checks that restoreState refuses crafted hostile XML without touching parameters, locks or the
 * loaded sample. State blocks come either from files in the test data folder or from a live
 * processor.
 */
#include "common/UntrustedXml.h"
#include "presets/KvPresetManager.h"

#include "support/AudioFixtures.h"
#include "support/HostCalls.h"
#include "support/HostileXml.h"
#include "support/ScopedTemporaryHome.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace
{
using kv::test::hostileXmlForms;
using kv::test::makeTone;
using kv::test::prepareAsHost;
using kv::test::saveState;
using kv::test::setParameter;
using kv::test::stateBlockOf;
using kv::test::xmlOf;

// The magic word and the length word that come before the XML text.
constexpr size_t stateHeaderBytes = 8;

// The XML text of a state block, without its header and terminating zero.
std::string_view xmlTextOf (const juce::MemoryBlock& block)
{
    // The view points into the block, which must outlive it.
    std::string_view text { static_cast<const char*> (block.getData()), block.getSize() };
    // A block shorter than the header gives an empty view rather than an error.
    text.remove_prefix (std::min (text.size(), stateHeaderBytes));
    // Strips every trailing zero byte, not just one.
    while (! text.empty() && text.back() == '\0')
        text.remove_suffix (1);
    return text;
}

juce::MemoryBlock stateFile (const char* name)
{
    juce::MemoryBlock block;
    // A missing file records a failure but returns an empty block, so the test carries on.
    EXPECT_TRUE (juce::File (KESTRAVO_TEST_DATA_DIR).getChildFile (name).loadFileAsData (block)) << name;
    return block;
}
} // namespace

// Every state the instrument writes, and the oldest one it must still read, gives exactly the tree
// the framework's own reader gives: restoring a project sees no difference.
TEST (StateXml, SavedStatesReadAsTheFrameworkReadsThem)
{
    const kv::test::ScopedTemporaryHome home;
    const kv::test::ScratchFolder folder;
    // The tone is written into the scratch folder so the sample states below can embed it or refer
    // to it by path.
    const auto sampleFile = kv::test::writeWav (folder, "tone.wav", makeTone (145.0, 44100.0, 4 * 44100, 2), 44100.0);

    std::vector<std::pair<const char*, juce::MemoryBlock>> states;
    states.push_back ({ "version 1.0.0", stateFile ("state-1.0.0.kstate") });
    {
        KestravoAudioProcessor p;
        states.push_back ({ "defaults", saveState (p) });

        juce::Random random (12);
        for (auto* parameter : p.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        p.setPhraseLock (0, true);
        p.setPhraseLock (11, true);
        p.getPresetManager().loadPreset (7);
        states.push_back ({ "every parameter moved, locks, a factory preset", saveState (p) });

        // A user preset name with an ampersand, a comma and non-ASCII UTF-8 bytes exercises
        // escaping in the saved XML.
        ASSERT_TRUE (
            p.getPresetManager().saveUserPreset (juce::CharPointer_UTF8 ("Mine & Yours, Gr\xc3\xbc\xc3\x9f"
                                                                         "e")));
        states.push_back ({ "a user preset", saveState (p) });
    }
    {
        KestravoAudioProcessor p;
        prepareAsHost (p, 44100.0);
        ASSERT_TRUE (p.loadSample (sampleFile));
        // With embedding on, the state must carry the sample data; switching it off gives the path
        // form.
        setParameter (p, "sample_embed", 1.0f);
        states.push_back ({ "an embedded sample", saveState (p) });
        ASSERT_TRUE (xmlOf (states.back().second)->hasAttribute ("sampleData"));
        setParameter (p, "sample_embed", 0.0f);
        states.push_back ({ "a sample by its path", saveState (p) });
    }

    for (const auto& [what, block] : states)
    {
        SCOPED_TRACE (what);
        const auto expected = xmlOf (block);
        ASSERT_NE (expected, nullptr);

        const auto actual = kv::parseUntrustedXml (xmlTextOf (block));
        ASSERT_NE (actual, nullptr);
        // false keeps attribute order significant, so the two readers must agree on order as well
        // as content.
        EXPECT_TRUE (actual->isEquivalentTo (expected.get(), false));
    }
}

// A project whose state was crafted to crash the reader restores nothing: parameters, locks and
// the sample stay as they were.
TEST (StateXml, HostileXmlLeavesTheInstanceAsItWas)
{
    const kv::test::ScratchFolder folder;
    KestravoAudioProcessor p;
    prepareAsHost (p, 48000.0);
    setParameter (p, "tom_2_tune", 200.0f);
    p.setPhraseLock (1, true);
    ASSERT_TRUE (p.loadSample (kv::test::writeWav (folder, "tone.wav", makeTone (145.0, 48000.0, 4800), 48000.0)));
    const auto sample = p.getCurrentSample();
    const auto reference = saveState (p);

    std::vector<std::pair<std::string, juce::MemoryBlock>> blocks;
    // Two stored hostile files, plus every form from the shared hostile list wrapped in a state
    // header.
    for (const auto* file : { "hostile/state-xml-nesting-behind-quote.kstate", "hostile/state-xml-nesting-behind-quote-small.kstate" })
        blocks.push_back ({ file, stateFile (file) });
    for (const auto& form : hostileXmlForms())
        blocks.push_back ({ form.what, stateBlockOf (juce::String::fromUTF8 (form.text.data(), (int) form.text.size())) });

    for (const auto& [what, block] : blocks)
    {
        SCOPED_TRACE (what);
        // restoreState must report the refusal, and the saved state and the sample must equal what
        // they were before.
        EXPECT_FALSE (p.restoreState (block.getData(), (int) block.getSize()));
        EXPECT_EQ (saveState (p), reference);
        EXPECT_EQ (p.getCurrentSample(), sample);
    }
}
