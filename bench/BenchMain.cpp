/*
 * Starts the benchmark program: sets up the JUCE framework, optionally narrows the voice lanes to
 * the one instruction set named by an environment variable, then hands the remaining command-line
 * arguments to Google Benchmark and runs every registered benchmark.
 */
#include "engine/VoiceLanes.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

int main (int argc, char** argv)
{
    // Kept alive for the whole run, so the components, images and fonts the benchmarks build have
    // an initialised framework.
    juce::ScopedJuceInitialiser_GUI framework;

    // KESTRAVO_LANE_TARGET=AVX2 (say) renders the lanes with that instruction set instead of the best.
    if (const char* wanted = std::getenv ("KESTRAVO_LANE_TARGET"); wanted != nullptr && *wanted != 0)
    {
        bool found = false;
        for (const auto& target : kv::supportedLaneTargets())
            if (std::strcmp (target.name, wanted) == 0)
            {
                kv::restrictLaneTarget (target.id);
                found = true;
            }
        // A name that matches no supported target ends the run with status 1 instead of quietly
        // measuring the default one.
        if (! found)
        {
            std::cerr << "KESTRAVO_LANE_TARGET: " << wanted << " is not available here\n";
            return 1;
        }
    }
    ::benchmark::Initialize (&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
