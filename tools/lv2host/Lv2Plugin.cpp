/*
 * Hosts one LV2 plug-in through lilv. load creates a world holding only the given bundle and
 * instantiates its single plug-in with URID mapping, block-length options and bounded block
 * length. It then connects the ports to buffers this object owns and activates the plug-in. Each
 * run rebuilds the input atom sequence from scratch (queued parameter sets, then an optional
 * transport position, then MIDI), resets the output buffer's capacity, and runs the instance.
 */
#include "Lv2Plugin.h"

#include <cmath>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/time/time.h>

namespace lv2host
{
namespace
{
// Each atom port buffer is this many bytes, held as uint64_t so that the atoms inside stay 8-byte
// aligned.
constexpr size_t eventBufferBytes = 64 * 1024;

// A lilv node that frees itself.
struct Node
{
    Node (LilvWorld* world, const char* uri) : node (lilv_new_uri (world, uri)) {}
    ~Node() { lilv_node_free (node); }
    Node (const Node&) = delete;
    Node& operator= (const Node&) = delete;
    LilvNode* node;
};
} // namespace

LV2_URID UridTable::map (const char* uri)
{
    // IDs start at 1 because 0 is not a valid URID. A URI seen before returns its old ID without
    // growing the list; for example, the third new URI gets 3.
    const auto [it, added] = ids.emplace (uri, (LV2_URID) uris.size() + 1);
    if (added)
        uris.emplace_back (uri);
    return it->second;
}

const char* UridTable::unmap (LV2_URID urid) const
{
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

Lv2Plugin::~Lv2Plugin()
{
    // Deactivates only if activate ran, and does so before the instance is freed.
    if (instance != nullptr)
    {
        if (active)
            lilv_instance_deactivate (instance);
        lilv_instance_free (instance);
    }
    if (world != nullptr)
        lilv_world_free (world);
}

bool Lv2Plugin::load (const std::string& bundlePath, double sampleRate, int maxBlock, std::string& error)
{
    world = lilv_world_new();
    // The file URI must end in a slash for lilv to take it as a bundle directory.
    const auto directory = bundlePath.back() == '/' ? bundlePath : bundlePath + "/";
    auto* bundle = lilv_new_file_uri (world, nullptr, directory.c_str());
    lilv_world_load_bundle (world, bundle);
    lilv_node_free (bundle);

    // Only this bundle was loaded: its plug-in is the one there is.
    const auto* plugins = lilv_world_get_all_plugins (world);
    if (lilv_plugins_size (plugins) != 1)
    {
        error = "expected one plug-in in " + bundlePath + ", found " + std::to_string (lilv_plugins_size (plugins));
        return false;
    }
    const auto* plugin = lilv_plugins_get (plugins, lilv_plugins_begin (plugins));
    pluginUri = lilv_node_as_uri (lilv_plugin_get_uri (plugin));

    const int32_t blockLength = maxBlock;
    // Maximum and nominal block length both point at the same local int, and the zero entry ends
    // the list. These arrays all live on load's stack for the instantiate call.
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), urids.map (LV2_ATOM__Int), &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), urids.map (LV2_ATOM__Int),
          &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &urids.mapFeature };
    const LV2_Feature unmapFeature { LV2_URID__unmap, &urids.unmapFeature };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    // Promises the plug-in that no run exceeds maxBlock, which every caller of run must keep.
    const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

    instance = lilv_plugin_instantiate (plugin, sampleRate, features);
    if (instance == nullptr)
    {
        error = "the plug-in in " + bundlePath + " did not instantiate";
        return false;
    }

    const Node audioPort (world, LV2_CORE__AudioPort), controlPort (world, LV2_CORE__ControlPort), atomPort (world, LV2_ATOM__AtomPort),
        inputPort (world, LV2_CORE__InputPort), reportsLatency (world, LV2_CORE__reportsLatency),
        freeWheeling (world, LV2_CORE__freeWheeling), designation (world, LV2_CORE__designation),
        connectionOptional (world, LV2_CORE__connectionOptional);

    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    // One float per port, indexed by port number, sized before any port is connected so that later
    // connections never see the vector move.
    controls.assign (numPorts, 0.0f);
    eventIn.assign (eventBufferBytes / sizeof (uint64_t), 0);
    eventOut.assign (eventBufferBytes / sizeof (uint64_t), 0);
    for (uint32_t p = 0; p < numPorts; ++p)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, p);
        const bool input = lilv_port_is_a (plugin, port, inputPort.node);
        if (lilv_port_is_a (plugin, port, audioPort.node))
        {
            if (input)
            {
                error = "an instrument with an audio input is not what this host plays";
                return false;
            }
            audioOut.emplace_back ((size_t) maxBlock, 0.0f);
            lilv_instance_connect_port (instance, p, audioOut.back().data());
        }
        else if (lilv_port_is_a (plugin, port, atomPort.node))
        {
            // All atom inputs share eventIn, and all atom outputs share eventOut.
            lilv_instance_connect_port (instance, p, input ? eventIn.data() : eventOut.data());
        }
        else if (lilv_port_is_a (plugin, port, controlPort.node))
        {
            if (input)
            {
                LilvNode* value = nullptr;
                lilv_port_get_range (plugin, port, &value, nullptr, nullptr);
                controls[p] = value != nullptr ? lilv_node_as_float (value) : 0.0f;
                lilv_node_free (value);
                // Applied after the default, so a free-wheeling port always starts at 1.
                if (auto* role = lilv_port_get (plugin, port, designation.node))
                {
                    if (lilv_node_equals (role, freeWheeling.node))
                        controls[p] = 1.0f; // an export, as fast as it goes
                    lilv_node_free (role);
                }
                lilv_instance_connect_port (instance, p, &controls[p]);
            }
            else
            {
                // The latency output writes into latency; any other control output lands in its
                // own slot of controls.
                lilv_instance_connect_port (instance, p,
                                            lilv_port_has_property (plugin, port, reportsLatency.node) ? &latency : &controls[p]);
            }
        }
        else if (! lilv_port_has_property (plugin, port, connectionOptional.node))
        {
            // Reached only for a port that is neither audio, atom nor control and is not marked
            // connection-optional; optional ones stay unconnected.
            error = "a port of a kind this host does not know";
            return false;
        }
    }

    // The forge maps through the same table that the plug-in was given, so the types it writes
    // match the plug-in's own IDs.
    lv2_atom_forge_init (&forge, &urids.mapFeature);
    lilv_instance_activate (instance);
    active = true;
    return true;
}

void Lv2Plugin::writeReport (const TransportReport& report)
{
    // Bar and beat within the bar come from the absolute beat; for example, beat 9.5 in 4/4 gives
    // bar 2 and barBeat 1.5.
    const double bar = std::floor (report.beat / report.beatsPerBar);
    LV2_Atom_Forge_Frame object;
    // Stamped at frame 0, the start of the block.
    lv2_atom_forge_frame_time (&forge, 0);
    lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_TIME__Position));
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__frame));
    lv2_atom_forge_long (&forge, report.frame);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__speed));
    lv2_atom_forge_float (&forge, report.rolling ? 1.0f : 0.0f);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__bar));
    lv2_atom_forge_long (&forge, (int64_t) bar);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__barBeat));
    lv2_atom_forge_float (&forge, (float) (report.beat - bar * report.beatsPerBar));
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beat));
    lv2_atom_forge_double (&forge, report.beat);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beatUnit));
    lv2_atom_forge_int (&forge, 4);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beatsPerBar));
    lv2_atom_forge_float (&forge, (float) report.beatsPerBar);
    lv2_atom_forge_key (&forge, urids.map (LV2_TIME__beatsPerMinute));
    lv2_atom_forge_float (&forge, (float) report.bpm); // the format carries tempo in single precision
    lv2_atom_forge_pop (&forge, &object);
}

void Lv2Plugin::writeParameters()
{
    // The framework names a parameter by the plug-in's URI, a colon and the parameter's ID.
    for (const auto& [id, value] : pendingParameters)
    {
        LV2_Atom_Forge_Frame object;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &object, 0, urids.map (LV2_PATCH__Set));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__property));
        // For example, parameter tom_1_tune of a plug-in with URI U is sent as the property
        // U:tom_1_tune.
        lv2_atom_forge_urid (&forge, urids.map ((pluginUri + ":" + id).c_str()));
        lv2_atom_forge_key (&forge, urids.map (LV2_PATCH__value));
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &object);
    }
    // Cleared after writing, so each queued value goes out in exactly one run.
    pendingParameters.clear();
}

void Lv2Plugin::run (int numSamples, const TransportReport* report, const std::vector<Midi>& midi)
{
    // The forge writes from the start of eventIn on every run, replacing the previous block's
    // sequence.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (eventIn.data()), eventBufferBytes);
    LV2_Atom_Forge_Frame sequence;
    // Parameters and the transport position go first at frame 0. MIDI follows in the order given,
    // so callers must pass events sorted by offset.
    lv2_atom_forge_sequence_head (&forge, &sequence, 0);
    writeParameters();
    if (report != nullptr)
        writeReport (*report);
    for (const auto& event : midi)
    {
        lv2_atom_forge_frame_time (&forge, event.offset);
        lv2_atom_forge_atom (&forge, (uint32_t) event.bytes.size(), urids.map (LV2_MIDI__MidiEvent));
        lv2_atom_forge_write (&forge, event.bytes.data(), (uint32_t) event.bytes.size());
    }
    lv2_atom_forge_pop (&forge, &sequence);

    // The plug-in may write its events up to this size.
    auto* out = reinterpret_cast<LV2_Atom*> (eventOut.data());
    // Reset on every run, because a plug-in that writes output replaces this header with its own
    // sequence.
    out->size = (uint32_t) (eventBufferBytes - sizeof (LV2_Atom));
    out->type = urids.map (LV2_ATOM__Chunk);

    lilv_instance_run (instance, (uint32_t) numSamples);
}
} // namespace lv2host
