#pragma once

#include <cstdint>
#include <lilv/lilv.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lv2host
{
// The host's symbol table: URIs to the small numbers plug-ins exchange instead.
class UridTable
{
public:
    LV2_URID map (const char* uri);
    const char* unmap (LV2_URID urid) const;

    LV2_URID_Map mapFeature { this, [] (LV2_URID_Map_Handle self, const char* uri) { return static_cast<UridTable*> (self)->map (uri); } };
    LV2_URID_Unmap unmapFeature { this,
                                  [] (LV2_URID_Unmap_Handle self, LV2_URID urid) { return static_cast<UridTable*> (self)->unmap (urid); } };

private:
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

// What the song's transport says in a block where it changes (as an LV2 host sends it).
struct TransportReport
{
    int64_t frame;
    double beat; // quarter notes from the song's start
    double bpm;
    int beatsPerBar;
    bool rolling;
};

// One instance of the plug-in in a bundle, loaded through lilv, its ports connected as a DAW
// connects an instrument: every audio output, the event input (MIDI and transport) and output,
// each control input at its default, the latency output. Processing is offline (free-wheeling).
class Lv2Plugin
{
public:
    ~Lv2Plugin();

    // Loads the bundle at `bundlePath` and instantiates its plug-in; false with `error` set when it cannot.
    bool load (const std::string& bundlePath, double sampleRate, int maxBlock, std::string& error);

    // Runs one block: the transport report (if any) and the MIDI events go in at their offsets.
    struct Midi
    {
        int offset;
        std::vector<uint8_t> bytes;
    };
    void run (int numSamples, const TransportReport* report, const std::vector<Midi>& midi);

    // Sets a parameter (by its ID, in its own units) as a host restoring a session does, with the
    // next block. Takes effect in the plug-in's next block.
    void setParameter (const std::string& id, float value) { pendingParameters.emplace_back (id, value); }

    int numAudioOutputs() const { return (int) audioOut.size(); }
    const float* audioOutput (int index) const { return audioOut[(size_t) index].data(); }
    int reportedLatency() const { return (int) latency; }

private:
    void writeReport (const TransportReport& report);
    void writeParameters();

    UridTable urids;
    LilvWorld* world = nullptr;
    LilvInstance* instance = nullptr;
    std::vector<std::vector<float>> audioOut;
    std::vector<float> controls; // one value per port; the control ports read and write theirs
    std::vector<uint64_t> eventIn, eventOut;
    float latency = 0.0f;
    LV2_Atom_Forge forge {};
    bool active = false;
    std::string pluginUri;
    std::vector<std::pair<std::string, float>> pendingParameters;
};
} // namespace lv2host
