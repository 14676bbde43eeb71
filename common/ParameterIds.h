#pragma once

#include "common/Toms.h"

namespace kv
{
// Slots of the engine's raw-value table. The order is the order in which the engine takes its
// pointers; the host order (and every ID, name and range) lives in ParameterTable.cpp.
// clang-format off
enum Param : int
{
    tom1Tune, tom2Tune, tom3Tune,
    tom1Decay, tom2Decay, tom3Decay,
    tom1Level, tom2Level, tom3Level,
    tom1Pan, tom2Pan, tom3Pan,
    bodyDetune, bodyShape, bodyPitchEnv, bodyPitchTime, bodyAttack, bodyLevel,
    skinTone, skinAttack, skinDecay, skinLevel,
    stickSnap, stickDecay, stickLevel,
    pitch, velocityCurve, velToTone, velToSkin,
    repeatMode, globalSeed, timingMode,
    sampleStart, samplePitch, sampleTone, sampleAttack, sampleDecay, sampleReverse, sampleLevel,
    sampleAutotune, sampleFollowTune, sampleEmbed,
    sympathyAmount, sympathyThresh, sympathyTone, sympathyDecay,
    flux, fluxPitch, fluxDecay, fluxTone, fluxLevel, fluxAttack, fluxPan, fluxTiming, fluxSkin,
    fluxPitchManual, fluxDecayManual, fluxToneManual, fluxLevelManual,
    fluxAttackManual, fluxPanManual, fluxTimingManual, fluxSkinManual,
    phraseEnable, phraseQuantize, phraseSwing, phraseDynamics, phraseSeed, phraseLoop, phraseZone,
    wear, wearSpan, wearResetOnStop,
    drive, transAttack, transSustain, eqTilt, eqPresenceFreq, eqPresenceGain,
    roomSize, roomPredelay, roomMix, outLevel,
    numParams
};
// clang-format on

static_assert (numParams == 83);

// Per-tom slots: tom t (0..2) of a family starts at the family's first slot.
// clang-format off
constexpr Param tomTune (int tom) noexcept  { return static_cast<Param> (tom1Tune + tom); }
constexpr Param tomDecay (int tom) noexcept { return static_cast<Param> (tom1Decay + tom); }
constexpr Param tomLevel (int tom) noexcept { return static_cast<Param> (tom1Level + tom); }
constexpr Param tomPan (int tom) noexcept   { return static_cast<Param> (tom1Pan + tom); }
// clang-format on
} // namespace kv
