#pragma once

#include "common/RawParameters.h"
#include "engine/Hit.h"
#include "engine/TomVoice.h"
#include "engine/VoiceSettings.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kv::test
{
struct RenderedVoice
{
    std::vector<float> left, right, send;
};

// Renders a voice until it ends (or maxSamples), in runs whose lengths cycle through `runs`, the
// way the block frame cuts blocks at strikes.
inline RenderedVoice renderUntilSilent (TomVoice& voice, int maxSamples, std::initializer_list<int> runs = { 512 })
{
    RenderedVoice out;
    out.left.assign ((size_t) maxSamples, 0.0f);
    out.right.assign ((size_t) maxSamples, 0.0f);
    out.send.assign ((size_t) maxSamples, 0.0f);

    int position = 0;
    auto run = runs.begin();
    int rendered = 0;
    while (voice.isActive() && position < maxSamples)
    {
        const int length = std::min (*run, maxSamples - position);
        const int ageBefore = voice.getAge();
        renderVoice (voice, out.left.data(), out.right.data(), out.send.data(), position, length);
        rendered += voice.getAge() - ageBefore;
        position += length;
        if (++run == runs.end())
            run = runs.begin();
    }

    out.left.resize ((size_t) rendered);
    out.right.resize ((size_t) rendered);
    out.send.resize ((size_t) rendered);
    return out;
}

// Per-hit values that change nothing: what a strike at full velocity with no flux and no wear
// would carry, apart from the velocity terms.
inline HitParams neutralHit (float pan = 0.0f)
{
    HitParams hit;
    hit.pan = pan;
    hit.hash = 0x1234567887654321ull;
    return hit;
}

// Settings read from a parameter store (defaults unless changed) for a tom, without solo.
inline VoiceSettings settingsFrom (const ParameterStore& store, int tom = 1)
{
    return readVoiceSettings (store.raw(), tom, 0);
}
} // namespace kv::test
