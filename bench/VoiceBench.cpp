/*
 * Benchmarks the voice pool on its own, without the processor, in three scenes: nothing sounding,
 * one strike per tom every 1.5 s, and every main and fade voice busy. PoolRig owns the parameter
 * store, the pool, the scratch and send buffers and a prepared stereo sample. Each iteration calls
 * strike for any new hits, then render over the block or over pieces of it, then endBlock, which
 * clears the buffers and advances the sample clock. Each scene is registered as lane and scalar
 * twins at blocks of 64 and 512, and each reports seconds of audio per second of CPU.
 */
#include "SceneRendering.h"
#include "common/EditorLink.h"
#include "common/LoadedSample.h"
#include "common/RawParameters.h"
#include "engine/ScheduledHitBuilder.h"
#include "engine/VoicePool.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double benchRate = 48000.0;
constexpr int maxBlock = 512;

// A voice pool with its scratch and send buffers, driven the way the block frame drives it.
struct PoolRig
{
    explicit PoolRig (bool longRinging)
    {
        if (longRinging)
        {
            // Every layer as long as it can ring, so that nothing ends early and the body glides.
            for (auto slot : { kv::tom1Decay, kv::tom2Decay, kv::tom3Decay })
                store.set (slot, 1500.0f);
            store.set (kv::skinDecay, 1200.0f);
            store.set (kv::stickDecay, 20.0f);
            store.set (kv::bodyPitchTime, 120.0f);
        }

        pool.prepare (benchRate);
        for (auto& channel : scratch)
            channel.assign (maxBlock, 0.0f);
        for (auto& channel : send)
            channel.assign (maxBlock, 0.0f);
        // The pool takes arrays of raw channel pointers, six for scratch and three for send. The
        // vectors are never resized after this, so these pointers stay valid.
        for (size_t i = 0; i < scratch.size(); ++i)
            scratchPointers[i] = scratch[i].data();
        for (size_t i = 0; i < send.size(); ++i)
            sendPointers[i] = send[i].data();

        // A stereo sample for the sample layer to read.
        auto loaded = std::make_shared<kv::LoadedSample>();
        loaded->audio.setSize (2, (int) benchRate);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < loaded->audio.getNumSamples(); ++i)
                loaded->audio.setSample (ch, i, 0.5f * std::sin (0.05f * (float) i) * std::exp (-0.0001f * (float) i));
        loaded->preparedRate = benchRate;
        loaded->detectedPitch = 382.0f;
        kv::interleaveFrames (*loaded); // as the import prepares it
        // Holding the shared pointer keeps the frames alive for the view, which is built from its
        // raw pointer.
        sample = loaded;
        view = kv::SampleView::of (sample.get());
    }

    void strike (int tom, int offset)
    {
        // The position is in quarter notes at two quarters per second, which is 120 bpm. For
        // example, a clock of 24000 with an offset of 0 gives position 1.0.
        timing.position = (double) (clock + offset) / benchRate * 2.0;
        auto hit = kv::makeScheduledHit (kv::tomNotes[(size_t) tom], tom, 0.8f, offset, timing, store.raw(), clock, hitCounter);
        pool.startVoice (hit, store.raw(), 0, sample, view, link);
    }

    void render (int start, int length) { pool.render (start, length, scratchPointers.data(), sendPointers.data()); }

    void endBlock (int blockSize)
    {
        // Only the first blockSize samples are used in a block, so only those are cleared, and the
        // next block starts from silence.
        for (auto& channel : scratch)
            std::fill (channel.begin(), channel.begin() + blockSize, 0.0f);
        for (auto& channel : send)
            std::fill (channel.begin(), channel.begin() + blockSize, 0.0f);
        // The clock counts the samples rendered so far; strike positions, restrikes and steals are
        // all timed from it.
        clock += blockSize;
    }

    kv::ParameterStore store;
    kv::VoicePool pool;
    kv::EditorLink link;
    kv::BlockTiming timing;
    kv::SamplePtr sample;
    kv::SampleView view;
    int64_t clock = 0;
    int32_t hitCounter = 0;
    std::array<std::vector<float>, 2 * kv::numToms> scratch;
    std::array<std::vector<float>, kv::numToms> send;
    std::array<float*, 2 * kv::numToms> scratchPointers {};
    std::array<float*, kv::numToms> sendPointers {};
};

void reportRealtime (benchmark::State& state, int blockSize)
{
    const double seconds = (double) state.iterations() * blockSize / benchRate;
    state.counters["realtime_x"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}

void idle (benchmark::State& state, kv::VoiceRendering rendering)
{
    const SceneRendering voices (state, rendering);
    const int blockSize = (int) state.range (0);
    PoolRig rig (false);

    for (auto _ : state)
    {
        rig.render (0, blockSize);
        benchmark::DoNotOptimize (rig.scratch[0].data());
        rig.endBlock (blockSize);
    }
    reportRealtime (state, blockSize);
}

// One strike on each tom every 1.5 s, just longer than the longest default voice rings (1.44 s):
// three voices, one per tom, sounding from strike to end.
void oneStrikePerTom (benchmark::State& state, kv::VoiceRendering rendering)
{
    const SceneRendering voices (state, rendering);
    const int blockSize = (int) state.range (0);
    const int64_t restrikeEvery = (int64_t) (benchRate * 1.5);
    PoolRig rig (false);

    for (auto _ : state)
    {
        // The clock steps by blockSize, so exactly one block start in each 72000-sample period
        // falls within its first blockSize samples. For example, at 512 the blocks starting at 0
        // and at 72192 (remainder 192) restrike.
        if (rig.clock % restrikeEvery < blockSize)
            for (int tom = 0; tom < kv::numToms; ++tom)
                rig.strike (tom, 0);

        rig.render (0, blockSize);
        benchmark::DoNotOptimize (rig.scratch[0].data());
        rig.endBlock (blockSize);
    }
    reportRealtime (state, blockSize);
}

// All 24 main voices ringing with every layer, and 8 of them stolen every 128 samples, so that
// the 8 fade voices (3 ms each) are always busy too.
void fullPolyphony (benchmark::State& state, kv::VoiceRendering rendering)
{
    const SceneRendering voices (state, rendering);
    const int blockSize = (int) state.range (0);
    constexpr int stealPeriod = 128;
    PoolRig rig (true);

    // Fills every main voice before timing starts, cycling through toms 0, 1 and 2.
    for (int v = 0; v < kv::numMainVoices; ++v)
        rig.strike (v % kv::numToms, 0);

    int tom = 0;
    for (auto _ : state)
    {
        // Splits the block into 128-sample pieces so that steals can land mid-block, at the start
        // offset of each piece; a 64-sample block is a single piece.
        for (int start = 0; start < blockSize; start += stealPeriod)
        {
            const int length = std::min (stealPeriod, blockSize - start);
            // With blocks of 512, every piece starts on a multiple of 128. With blocks of 64, only
            // every other block does: for example, a clock of 64 gives a remainder of 64 and
            // strikes nothing.
            if ((rig.clock + start) % stealPeriod == 0)
                for (int s = 0; s < kv::numFadeVoices; ++s, tom = (tom + 1) % kv::numToms)
                    rig.strike (tom, start);

            rig.render (start, length);
        }
        benchmark::DoNotOptimize (rig.scratch[0].data());
        rig.endBlock (blockSize);
    }

    // Read once after the loop, so it shows how many voices were still active when the scene
    // ended.
    state.counters["voices"] = (double) rig.pool.numActiveVoices();
    reportRealtime (state, blockSize);
}
} // namespace

KESTRAVO_SCENE_TWINS (VoicePool_Idle, idle);
KESTRAVO_SCENE_TWINS (VoicePool_OneStrikePerTom, oneStrikePerTom);
KESTRAVO_SCENE_TWINS (VoicePool_FullPolyphony, fullPolyphony);
