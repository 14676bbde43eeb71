#pragma once

#include "common/RawParameters.h"

#include <cstdint>

namespace kv
{
// The parameter values a voice reads when it starts, for the struck tom, with the solo mask
// already applied to the levels. Nothing in a voice reads a parameter after its start.
struct VoiceSettings
{
    // The struck tom.
    float tuneHz = 0.0f;
    float decayMs = 0.0f;
    float levelDb = 0.0f;
    float pan = 0.0f;

    float pitchSemitones = 0.0f;

    float bodyDetuneSemitones = 0.0f;
    float bodyShape = 0.0f;
    float bodyPitchEnvSemitones = 0.0f;
    float bodyPitchTimeMs = 0.0f;
    float bodyAttackMs = 0.0f;
    float bodyLevelDb = 0.0f;

    float skinTone = 0.0f;
    float skinAttackMs = 0.0f;
    float skinDecayMs = 0.0f;
    float skinLevelDb = 0.0f;

    float stickSnap = 0.0f;
    float stickDecayMs = 0.0f;
    float stickLevelDb = 0.0f;

    float sampleStartMs = 0.0f;
    float samplePitchSemitones = 0.0f;
    float sampleTone = 0.0f;
    float sampleAttackMs = 0.0f;
    float sampleDecayMs = 0.0f;
    float sampleLevelDb = 0.0f;
    bool sampleReverse = false;
    bool sampleFollowTune = false;
    float sampleReferenceTuneHz = 0.0f; // tom 2's tune: the reference for a sample without a detected pitch
};

// Reads the settings for a strike of `tom` (0..2). A solo that leaves the tom or a layer out
// lowers its level by 60 dB, which silences it unless per-hit level pushes it back above the floor.
VoiceSettings readVoiceSettings (const RawParameters& params, int tom, int32_t soloMask) noexcept;
} // namespace kv
