/*
 * Builds the fixed settings for one tom strike. It copies the struck tom's tune, decay, level and
 * pan, plus the shared body, skin, stick and sample parameters. It then lowers the level of a tom
 * or layer left out of an active solo by soloCutDb.
 */
#include "engine/VoiceSettings.h"

#include "common/Decibels.h"
#include "common/EditorLink.h"

#include <algorithm>

namespace kv
{
namespace
{
// A soloed-out part at 0 dB lands exactly on the silence floor.
constexpr float soloCutDb = -silenceFloorDb;
} // namespace

VoiceSettings readVoiceSettings (const RawParameters& params, int tom, int32_t soloMask) noexcept
{
    // An out-of-range tom is pinned to the nearest valid one (e.g. -1 reads tom 0), so per-tom
    // lookups stay inside the tom parameters.
    const int t = std::clamp (tom, 0, numToms - 1);

    VoiceSettings s;
    s.tuneHz = params[tomTune (t)];
    s.decayMs = params[tomDecay (t)];
    s.levelDb = params[tomLevel (t)];
    s.pan = params[tomPan (t)];

    s.pitchSemitones = params[pitch];

    s.bodyDetuneSemitones = params[bodyDetune];
    s.bodyShape = params[bodyShape];
    s.bodyPitchEnvSemitones = params[bodyPitchEnv];
    s.bodyPitchTimeMs = params[bodyPitchTime];
    s.bodyAttackMs = params[bodyAttack];
    s.bodyLevelDb = params[bodyLevel];

    s.skinTone = params[skinTone];
    s.skinAttackMs = params[skinAttack];
    s.skinDecayMs = params[skinDecay];
    s.skinLevelDb = params[skinLevel];

    s.stickSnap = params[stickSnap];
    s.stickDecayMs = params[stickDecay];
    s.stickLevelDb = params[stickLevel];

    s.sampleStartMs = params[sampleStart];
    s.samplePitchSemitones = params[samplePitch];
    s.sampleTone = params[sampleTone];
    s.sampleAttackMs = params[sampleAttack];
    s.sampleDecayMs = params[sampleDecay];
    s.sampleLevelDb = params[sampleLevel];
    s.sampleReverse = params.isOn (sampleReverse);
    s.sampleFollowTune = params.isOn (sampleFollowTune);
    // Read from tom 2 whichever tom is struck.
    s.sampleReferenceTuneHz = params[tom2Tune];

    // Only while some tom is soloed: a tom whose own bit is clear is cut. For example, t = 1 tests
    // soloTom1 << 1.
    if ((soloMask & soloTomBits) != 0 && (soloMask & (soloTom1 << t)) == 0)
        s.levelDb -= soloCutDb;

    // Independent of the tom solo: with any layer soloed, each layer whose bit is clear is cut.
    if ((soloMask & soloLayerBits) != 0)
    {
        const auto cutUnlessSoloed = [soloMask] (float& levelDb, int32_t bit)
        {
            if ((soloMask & bit) == 0)
                levelDb -= soloCutDb;
        };

        cutUnlessSoloed (s.bodyLevelDb, soloBody);
        cutUnlessSoloed (s.skinLevelDb, soloSkin);
        cutUnlessSoloed (s.stickLevelDb, soloStick);
        cutUnlessSoloed (s.sampleLevelDb, soloSample);
    }
    return s;
}
} // namespace kv
