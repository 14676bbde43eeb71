// A small LV2 host: plays a Standard MIDI File through an instrument bundle the way a DAW exports
// a track, and writes the main output (the first two audio outputs) as a 32-bit float WAV file.
// Like a DAW it tells the transport only when it changes (the start, a new tempo or meter), and it
// compensates the latency the plug-in reports, exactly as `kestravo render` does, so the two
// renders of one file can be compared sample for sample (--compare).
//
// Plain C++ on lilv and the LV2 headers, sharing no code with the instrument or its framework: a
// host of its own, as the hosts the instrument meets are.

#include "FloatWav.h"
#include "Lv2Plugin.h"
#include "MidiSong.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
struct Arguments
{
    std::string bundle, midi, out, compare;
    double rate = 48000.0;
    int block = 512;
    double tail = 3.0;
    double tolerance = 0.0;
    std::vector<std::pair<std::string, float>> settings; // --set ID=VALUE, in the parameter's own units
};

int usage()
{
    std::fprintf (stderr,
                  "usage: kestravo-lv2host BUNDLE.lv2 --midi IN.mid --out OUT.wav [--rate HZ] [--block N] [--tail SECONDS]\n"
                  "                        [--compare REFERENCE.wav [--tolerance LINEAR]]\n");
    return 2;
}

bool parse (int argc, char** argv, Arguments& args)
{
    if (argc < 2)
        return false;
    args.bundle = argv[1];
    for (int i = 2; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--midi")
            args.midi = value;
        else if (option == "--out")
            args.out = value;
        else if (option == "--compare")
            args.compare = value;
        else if (option == "--rate")
            args.rate = std::atof (value.c_str());
        else if (option == "--block")
            args.block = std::atoi (value.c_str());
        else if (option == "--tail")
            args.tail = std::atof (value.c_str());
        else if (option == "--tolerance")
            args.tolerance = std::atof (value.c_str());
        else if (const auto equals = value.find ('='); option == "--set" && equals != std::string::npos && equals > 0)
            args.settings.emplace_back (value.substr (0, equals), (float) std::atof (value.c_str() + equals + 1));
        else
            return false;
    }
    return argc % 2 == 0 && ! args.midi.empty() && ! args.out.empty() && args.rate > 0.0 && args.block > 0 && args.tail >= 0.0;
}

lv2host::TransportReport reportAt (const lv2host::MidiSong& song, int64_t sample, double rate)
{
    const auto position = song.positionAt ((double) sample / rate);
    return { sample, position.quarters, position.bpm, position.beatsPerBar, true };
}

// Sets the parameters before the song starts, as a DAW restoring a session does, and waits until the
// latency the plug-in reports has settled: an instrument may recompute it on its own thread after
// a parameter change, and the song's compensation must use the final value.
void settle (lv2host::Lv2Plugin& plugin, const std::vector<std::pair<std::string, float>>& settings)
{
    constexpr int quietPolls = 20, maxPolls = 500;
    constexpr auto pollInterval = std::chrono::milliseconds (10);

    for (const auto& [id, value] : settings)
        plugin.setParameter (id, value);
    plugin.run (0, nullptr, {});

    int unchanged = 0, latency = plugin.reportedLatency();
    for (int poll = 0; poll < maxPolls && unchanged < quietPolls; ++poll)
    {
        std::this_thread::sleep_for (pollInterval);
        plugin.run (0, nullptr, {});
        unchanged = plugin.reportedLatency() == latency ? unchanged + 1 : 0;
        latency = plugin.reportedLatency();
    }
}

// Plays the song; the main output after latency compensation, or empty on failure.
std::optional<lv2host::FloatAudio> play (const Arguments& args, const lv2host::MidiSong& song)
{
    lv2host::Lv2Plugin plugin;
    std::string error;
    if (! plugin.load (args.bundle, args.rate, args.block, error))
    {
        std::fprintf (stderr, "kestravo-lv2host: %s\n", error.c_str());
        return std::nullopt;
    }
    if (plugin.numAudioOutputs() < 2)
    {
        std::fprintf (stderr, "kestravo-lv2host: the plug-in has no stereo main output\n");
        return std::nullopt;
    }

    if (! args.settings.empty())
        settle (plugin, args.settings);

    const auto songLength = (int64_t) std::ceil ((song.lengthSeconds() + args.tail) * args.rate);
    lv2host::FloatAudio main { 2, args.rate, {} };
    std::optional<lv2host::TransportReport> lastReport;
    size_t nextEvent = 0;
    int64_t latency = -1; // known once the plug-in has run a block

    for (int64_t start = 0; latency < 0 || start < songLength + latency; start += args.block)
    {
        const int n = (int) (latency < 0 ? args.block : std::min<int64_t> (args.block, songLength + latency - start));

        std::vector<lv2host::Lv2Plugin::Midi> midi;
        while (nextEvent < song.events.size())
        {
            const auto at = (int64_t) std::llround (song.events[nextEvent].seconds * args.rate);
            if (at >= start + n)
                break;
            midi.push_back ({ (int) std::max<int64_t> (0, at - start), song.events[nextEvent].bytes });
            ++nextEvent;
        }

        // The transport is told when it starts and whenever its tempo or meter changes; in the
        // blocks between, the plug-in hears nothing of it.
        const auto report = reportAt (song, start, args.rate);
        const bool changed = ! lastReport || report.bpm != lastReport->bpm || report.beatsPerBar != lastReport->beatsPerBar;
        if (changed)
            lastReport = report;
        plugin.run (n, changed ? &report : nullptr, midi);

        if (latency < 0)
            latency = std::max (0, plugin.reportedLatency());

        // What lies inside the latency is dropped; the rest is the song.
        for (int i = (int) std::clamp<int64_t> (latency - start, 0, n); i < n; ++i)
        {
            main.samples.push_back (plugin.audioOutput (0)[i]);
            main.samples.push_back (plugin.audioOutput (1)[i]);
        }
    }
    return main;
}

int compare (const lv2host::FloatAudio& ours, const std::string& referencePath, double tolerance)
{
    const auto reference = lv2host::readFloatWav (referencePath);
    if (! reference)
    {
        std::fprintf (stderr, "kestravo-lv2host: %s is not a 32-bit float WAV file\n", referencePath.c_str());
        return 1;
    }
    if (reference->channels != ours.channels || reference->samples.size() != ours.samples.size())
    {
        std::fprintf (stderr, "kestravo-lv2host: %zu frames of %d channels here, %zu frames of %d in %s\n", ours.frames(), ours.channels,
                      reference->frames(), reference->channels, referencePath.c_str());
        return 1;
    }

    size_t differing = 0;
    double largest = 0.0;
    for (size_t i = 0; i < ours.samples.size(); ++i)
    {
        const double difference = std::fabs ((double) ours.samples[i] - (double) reference->samples[i]);
        if (ours.samples[i] != reference->samples[i])
            ++differing;
        largest = std::max (largest, difference);
    }
    std::printf ("compared %zu frames with %s: %zu samples differ, largest difference %.3g\n", ours.frames(), referencePath.c_str(),
                 differing, largest);
    return largest <= tolerance ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    Arguments args;
    if (! parse (argc, argv, args))
        return usage();

    std::string error;
    const auto song = lv2host::readMidiSong (args.midi, error);
    if (! song)
    {
        std::fprintf (stderr, "kestravo-lv2host: %s\n", error.c_str());
        return 1;
    }

    const auto main = play (args, *song);
    if (! main)
        return 1;
    if (! lv2host::writeFloatWav (args.out, *main))
    {
        std::fprintf (stderr, "kestravo-lv2host: cannot write %s\n", args.out.c_str());
        return 1;
    }
    std::printf ("rendered %zu frames at %.0f Hz -> %s\n", main->frames(), args.rate, args.out.c_str());

    return args.compare.empty() ? 0 : compare (*main, args.compare, args.tolerance);
}
