#pragma once

#include "engine/VoiceLanes.h"

#include <benchmark/benchmark.h>

#include <string>

// Runs a scene with its voices side by side in lanes, or voice by voice, and names the
// instruction set the voices used in the benchmark's label.
struct SceneRendering
{
    SceneRendering (benchmark::State& state, kv::VoiceRendering rendering)
    {
        kv::setVoiceRendering (rendering);
        // The pool renders a few voices (a quarter of the lane width or fewer) scalar even then.
        const int width = kv::activeLaneWidth();
        const bool lanes = rendering == kv::VoiceRendering::lanes && width > 1;
        state.SetLabel (lanes ? std::string (kv::activeLaneTargetName()) + " x" + std::to_string (width) : std::string ("scalar"));
    }
    ~SceneRendering() { kv::setVoiceRendering (kv::VoiceRendering::lanes); }

    SceneRendering (const SceneRendering&) = delete;
    SceneRendering& operator= (const SceneRendering&) = delete;
};

// A scene function (state, rendering) as two benchmarks: `name` in lanes and `name_Scalar`, the
// same scene voice by voice, each at blocks of 64 and 512 samples.
#define KESTRAVO_SCENE_TWINS(name, scene)            \
 static void name (benchmark::State& state)          \
 {                                                   \
  scene (state, kv::VoiceRendering::lanes);          \
 }                                                   \
 static void name##_Scalar (benchmark::State& state) \
 {                                                   \
  scene (state, kv::VoiceRendering::scalar);         \
 }                                                   \
 BENCHMARK (name)->Arg (64)->Arg (512);              \
 BENCHMARK (name##_Scalar)->Arg (64)->Arg (512)
