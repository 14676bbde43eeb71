// Loads the built VST3 bundle through the framework's VST3 hosting code, the way a DAW does, and
// checks what a host sees: identity, parameters, programs, buses, layout rules, MIDI, latency,
// processing and state. With --editor it opens the plug-in's window instead, as a DAW does, and
// checks that (it needs a display). Prints every finding; exits non-zero when any check fails.

#include "EditorWindowCheck.h"
#include "Findings.h"
#include "MessagePump.h"
#include "RandomBlocks.h"
#include "common/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <iostream>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
#include <random>

namespace
{
using kv::hostcheck::Findings;
using kv::hostcheck::processBlocks;
using kv::hostcheck::pumpMessages;

// Compared whole as one string, so both the order and the repetition of its parts must match.
constexpr const char* expectedCategory = "Instrument|Instrument|Drums";
// Taken from the shared parameter table, so the expected count follows the table instead of a
// second, hand-kept number.
constexpr int expectedParameterCount = kv::numParams;

// The VST3 wrapper exposes each parameter under a 31-bit hash of its string ID.
juce::String vst3IdFor (const char* id)
{
    // Masking the sign bit keeps the hash non-negative, and the uint32 cast prints it as plain
    // unsigned decimal text, which is what gets compared with getParameterID.
    return juce::String ((juce::uint32) (juce::String (id).hashCode() & 0x7fffffff));
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const char* id)
{
    // Linear search over every parameter for each lookup. Answers null when the ID is absent or
    // when no parameter exposes a hosted ID.
    const auto wanted = vst3IdFor (id);
    for (auto* p : plugin.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p); withId != nullptr && withId->getParameterID() == wanted)
            return p;
    return nullptr;
}

// Reads only the description scanned from the bundle, so no instance is needed.
void checkIdentity (Findings& f, const juce::PluginDescription& d)
{
    f.equal (d.name, juce::String ("KESTRAVO"), "plug-in name");
    f.equal (d.manufacturerName, juce::String ("Vellumark Works"), "vendor");
    f.equal (d.version, juce::String ("1.0.0"), "version");
    f.equal (d.category, juce::String (expectedCategory), "category string");
    f.check (d.isInstrument, "instrument flag");
    f.equal (d.pluginFormatName, juce::String ("VST3"), "format");
}

void checkParameters (Findings& f, juce::AudioPluginInstance& plugin)
{
    const auto& params = plugin.getParameters();
    const auto& table = kv::parameterTable();

    // Only the bypass parameter is left out; any other extra parameter the wrapper adds would
    // raise the count and fail the check.
    int instrumentParams = 0;
    for (auto* p : params)
        if (p != plugin.getBypassParameter())
            ++instrumentParams;
    f.equal (instrumentParams, expectedParameterCount, "instrument parameter count");

    juce::StringArray extras;
    for (auto* p : params)
        if (p == plugin.getBypassParameter())
            extras.add ("'" + p->getName (64) + "' (bypass)");
    std::cout << "INFO  parameters besides the instrument's own: "
              << (extras.isEmpty() ? juce::String ("none") : extras.joinIntoString (", ")) << '\n';

    int mismatches = 0;
    // Pairs table row i with host parameter i, so a reordering fails even when every ID exists.
    // The loop stops at the shorter list, and a length difference is left to the count check
    // above.
    for (size_t i = 0; i < table.size() && (int) i < params.size(); ++i)
    {
        const auto& row = table[i];
        auto* p = params[(int) i];
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        const bool idOk = hosted != nullptr && hosted->getParameterID() == vst3IdFor (row.id);
        const bool nameOk = p->getName (128) == juce::String (row.name);
        const bool automatable = p->isAutomatable();
        // Each bad index gets its own failing line, and one summary line follows after the loop.
        if (! (idOk && nameOk && automatable))
        {
            ++mismatches;
            f.check (false, juce::String ("parameter ") + juce::String ((int) i) + " " + row.id + ": id/name/automation as a host sees it");
        }
    }
    f.check (mismatches == 0, "every parameter in table order with its ID and name");
}

void checkDefaults (Findings& f, juce::AudioPluginInstance& plugin)
{
    // Default value and the text the plug-in shows for it, read back through the host interface.
    int mismatches = 0;
    for (const auto& row : kv::parameterTable())
    {
        // A missing parameter counts as a mismatch but gets no line of its own.
        auto* p = findParameter (plugin, row.id);
        if (p == nullptr)
        {
            ++mismatches;
            continue;
        }
        const float normalisedDefault = p->getDefaultValue();
        const float current = p->getValue();
        // The small tolerance absorbs float rounding of the normalised value.
        if (std::abs (normalisedDefault - current) > 1.0e-5f)
        {
            ++mismatches;
            f.check (false, juce::String (row.id) + ": fresh value equals the default");
        }
    }
    f.check (mismatches == 0, "every parameter starts at its default");

    struct TextCase
    {
        const char* id;
        const char* text;
    };
    const TextCase texts[] = {
        { "repeat_mode", "EVOLVE" }, { "tom_1_tune", "98.00" },     { "tom_3_pan", "-0.35" },
        { "skin_level", "-9.00" },   { "phrase_quantize", "1/16" }, { "phrase_zone", "C3" },
        { "timing_mode", "STUDIO" }, { "wear_span", "32" },         { "sample_decay", "3000.00" },
    };
    // Text is asked for at the normalised default, so each case tests the plug-in's value-to-text
    // conversion as well as the default itself.
    for (const auto& c : texts)
        if (auto* p = findParameter (plugin, c.id))
            f.equal (p->getText (p->getDefaultValue(), 64), juce::String (c.text), juce::String ("default text of ") + c.id);
        else
            f.check (false, juce::String ("parameter ") + c.id + " present");

    // Normalised 0 is the bottom of the parameter's range.
    if (auto* level = findParameter (plugin, "tom_1_level"))
        f.equal (level->getText (0.0f, 64), juce::String ("-inf"), "tom_1_level at its minimum reads -inf");
}

// The module's component as the VST3 host holds it.
Steinberg::Vst::IComponent* vst3ComponentOf (juce::AudioPluginInstance& plugin)
{
    // The instance calls this visitor back for its own format. Only a VST3 client sets the
    // pointer, so any other format leaves it null.
    struct Finder : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    Finder finder;
    plugin.getExtensions (finder);
    return finder.component;
}

// The program list a VST3 host reads from the root unit: with no program-change parameter the
// framework's own host does not list it, so it is asked for through the unit interface directly.
void checkPrograms (Findings& f, juce::AudioPluginInstance& plugin)
{
    using namespace Steinberg;
    auto* component = vst3ComponentOf (plugin);
    Vst::IUnitInfo* units = nullptr;
    // Fails when the instance is not VST3 or the component does not answer IUnitInfo. A successful
    // query adds a reference, which the release at the end drops.
    if (component == nullptr || component->queryInterface (Vst::IUnitInfo::iid, (void**) &units) != kResultOk || units == nullptr)
    {
        f.check (false, "the component answers the unit interface");
        return;
    }

    Vst::UnitInfo root {};
    Vst::ProgramListInfo list {};
    Vst::String128 name {};
    // Short-circuits, so each later call runs only if the earlier ones succeeded. The unit at
    // index 0 must name the one and only list.
    const bool listed = units->getUnitInfo (0, root) == kResultOk && units->getProgramListCount() == 1
                        && units->getProgramListInfo (0, list) == kResultOk && root.programListId == list.id;
    f.check (listed, "the root unit has one program list");
    if (listed)
    {
        f.equal ((int) list.programCount, 1, "one program");
        const bool named = units->getProgramName (list.id, 0, name) == kResultOk;
        // String128 holds UTF-16, so it is read through a UTF-16 character pointer up to its
        // terminating zero.
        const auto text = juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name)));
        f.check (named && text.isNotEmpty(), "program 0 has a name ('" + text + "')");
    }
    units->release();
}

void checkBuses (Findings& f, juce::AudioPluginInstance& plugin)
{
    f.equal (plugin.getBusCount (true), 0, "no audio input bus");
    f.equal (plugin.getBusCount (false), 4, "four output buses");

    const char* names[] = { "Output", "LOW", "MID", "HIGH" };
    // Capped at 4 so that names[] is not overrun if the plug-in reports more buses.
    for (int bus = 0; bus < juce::jmin (4, plugin.getBusCount (false)); ++bus)
    {
        auto* b = plugin.getBus (false, bus);
        f.equal (b->getName(), juce::String (names[bus]), "bus " + juce::String (bus) + " name");
        f.check (b->getCurrentLayout() == juce::AudioChannelSet::stereo(), juce::String ("bus ") + names[bus] + " is stereo");
        f.check (b->isEnabled(), juce::String ("bus ") + names[bus] + " is enabled by default");
    }

    // Copies the current layout and replaces a single output bus, so each query differs from the
    // defaults in one bus only.
    auto layoutWith = [&plugin] (int bus, const juce::AudioChannelSet& set)
    {
        auto layout = plugin.getBusesLayout();
        layout.outputBuses.getReference (bus) = set;
        return layout;
    };

    f.check (plugin.checkBusesLayoutSupported (plugin.getBusesLayout()), "default layout accepted");
    f.check (plugin.checkBusesLayoutSupported (layoutWith (0, juce::AudioChannelSet::mono())), "mono main output accepted");
    f.check (! plugin.checkBusesLayoutSupported (layoutWith (0, juce::AudioChannelSet::createLCR())), "3-channel main output refused");
    f.check (plugin.checkBusesLayoutSupported (layoutWith (2, juce::AudioChannelSet::disabled())), "disabled MID bus accepted");
    f.check (! plugin.checkBusesLayoutSupported (layoutWith (3, juce::AudioChannelSet::mono())), "mono HIGH bus refused");
}

bool waitForLatency (juce::AudioPluginInstance& plugin, int expected)
{
    // Polls up to 100 times with 20 ms of message pumping each, about two seconds at most, because
    // latency changes reach the host through the message loop.
    for (int i = 0; i < 100 && plugin.getLatencySamples() != expected; ++i)
        pumpMessages (20);
    return plugin.getLatencySamples() == expected;
}

void checkLatencyAndProcessing (Findings& f, juce::AudioPluginInstance& plugin)
{
    f.check (plugin.acceptsMidi(), "accepts MIDI input");
    f.check (! plugin.producesMidi(), "produces no MIDI output");

    plugin.prepareToPlay (48000.0, 512);
    const bool studio48 = waitForLatency (plugin, 576);
    f.check (studio48, "STUDIO latency at 48 kHz is 576 samples (got " + juce::String (plugin.getLatencySamples()) + ")");

    // A fixed seed sends the same blocks on every run, so a failure can be reproduced.
    std::mt19937 random (20261213);
    bool finite = true;
    processBlocks (plugin, 3000, 512, random, finite);
    f.check (finite, "3000 blocks of random MIDI and sizes at 48 kHz: every sample finite");
    plugin.releaseResources();

    // Prepared again at another rate and block size, to check that the latency follows the rate.
    plugin.prepareToPlay (44100.0, 256);
    const bool studio44 = waitForLatency (plugin, 529);
    f.check (studio44, "STUDIO latency at 44.1 kHz is 529 samples (got " + juce::String (plugin.getLatencySamples()) + ")");

    if (auto* timing = findParameter (plugin, "timing_mode"))
    {
        // Normalised 1 is the LIVE setting according to the check below. The four blocks run
        // before waiting because the change is only expected after a block has been processed.
        timing->setValueNotifyingHost (1.0f);
        processBlocks (plugin, 4, 256, random, finite);
        const bool live = waitForLatency (plugin, 0);
        f.check (live, "LIVE latency is 0 once the next block has run (got " + juce::String (plugin.getLatencySamples()) + ")");
        // finite is never reset, so this check also fails if any earlier block in this function
        // produced a non-finite sample.
        processBlocks (plugin, 2000, 256, random, finite);
        f.check (finite, "2000 more blocks in LIVE at 44.1 kHz: every sample finite");
        // Set back to 0 so that checkState saves and compares the default timing mode.
        timing->setValueNotifyingHost (0.0f);
    }
    else
    {
        f.check (false, "timing_mode reachable");
    }
    plugin.releaseResources();
}

void checkState (Findings& f, juce::AudioPluginInstance& source, juce::AudioPluginInstance& target)
{
    struct Change
    {
        const char* id;
        float normalised;
    };
    // Set on the source before saving. tom_2_tune's 0.8 is read back again after the corrupt
    // block.
    const Change changes[] = { { "tom_2_tune", 0.8f },
                               { "repeat_mode", 1.0f },
                               { "phrase_seed", 0.25f },
                               { "sample_embed", 0.0f },
                               { "out_level", 0.1f } };

    for (const auto& c : changes)
        if (auto* p = findParameter (source, c.id))
            p->setValueNotifyingHost (c.normalised);
    // Lets changes posted through the message loop land before the state is read.
    pumpMessages (50);

    juce::MemoryBlock state;
    source.getStateInformation (state);
    // Only a size above 9 bytes is required here; the restore below judges the content.
    f.check (state.getSize() > 9, "state saved through the host interface (" + juce::String ((int) state.getSize()) + " bytes)");

    target.setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages (100);

    int mismatches = 0;
    for (const auto& row : kv::parameterTable())
    {
        auto* a = findParameter (source, row.id);
        auto* b = findParameter (target, row.id);
        // Compared as display text, so values that round to the same text count as equal.
        if (a == nullptr || b == nullptr || a->getCurrentValueAsText() != b->getCurrentValueAsText())
        {
            ++mismatches;
            f.check (false, juce::String ("restored value of ") + row.id);
        }
    }
    f.check (mismatches == 0, "every parameter restored into a second instance");

    // A corrupt block must leave the instance as it was.
    const char garbage[] = "not a state block at all";
    // sizeof includes the terminating zero, so 25 bytes are passed.
    target.setStateInformation (garbage, (int) sizeof (garbage));
    pumpMessages (50);
    // The value must still be within 0.01 of the 0.8 restored from the source.
    if (auto* p = findParameter (target, "tom_2_tune"))
        f.check (std::abs (p->getValue() - 0.8f) < 1.0e-2f, "a corrupt state block leaves the values in place");
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::VST3PluginFormat& format, const juce::PluginDescription& d)
{
    juce::String error;
    // Every instance is created at 48 kHz with 512-sample blocks; checkLatencyAndProcessing
    // prepares its own rates later.
    auto instance = format.createInstanceFromDescription (d, 48000.0, 512, error);
    if (instance == nullptr)
        std::cout << "FAIL  instance created: " << error << '\n';
    return instance;
}
} // namespace

int main (int argc, char* argv[])
{
    // Sets up the framework's message and GUI support for the whole run, so it must outlive every
    // instance created below.
    const juce::ScopedJuceInitialiser_GUI framework;

    // Accepts exactly "PATH" or "--editor PATH"; anything else prints the usage line and exits
    // with 2.
    const bool editorOnly = argc == 3 && juce::String (argv[1]) == "--editor";
    if (argc != 2 && ! editorOnly)
    {
        std::cerr << "usage: kestravo-hostcheck [--editor] PATH/TO/KESTRAVO.vst3\n";
        return 2;
    }

    // A relative path resolves against the working directory, while an absolute path is used as it
    // stands.
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[argc - 1]));
    Findings f;
    f.check (bundle.exists(), "bundle exists: " + bundle.getFullPathName());
    if (! bundle.exists())
        return 1;

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    // More than one class is reported as a failure but the run goes on, testing only the first
    // class.
    f.equal (types.size(), 1, "one plug-in class in the module");
    if (types.isEmpty())
        return 1;

    if (editorOnly)
    {
        if (auto plugin = createInstance (format, *types[0]))
            kv::hostcheck::checkEditorWindow (f, *plugin);
        else
            return 1;
    }
    else
    {
        checkIdentity (f, *types[0]);

        auto plugin = createInstance (format, *types[0]);
        // The second instance only receives the saved state in checkState.
        auto second = createInstance (format, *types[0]);
        if (plugin == nullptr || second == nullptr)
            return 1;

        // Order matters: the default checks need untouched parameters, and checkState changes
        // values, so it runs last.
        checkParameters (f, *plugin);
        checkDefaults (f, *plugin);
        checkPrograms (f, *plugin);
        checkBuses (f, *plugin);
        checkLatencyAndProcessing (f, *plugin);
        checkState (f, *plugin, *second);
    }
    // Drains messages still pending after the instances went out of scope above.
    pumpMessages (50);

    std::cout << (f.failures == 0 ? "host check passed" : "host check FAILED: " + std::to_string (f.failures) + " finding(s)") << '\n';
    // Exits with 0 when nothing failed and 1 otherwise; 2 is kept for bad usage.
    return f.failures == 0 ? 0 : 1;
}
