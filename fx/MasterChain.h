#pragma once

#include "common/RawParameters.h"
#include "fx/CoefficientInputs.h"
#include "fx/Drive.h"
#include "fx/PresencePeak.h"
#include "fx/RoomReverb.h"
#include "fx/TiltEq.h"
#include "fx/TransientShaper.h"

namespace kv
{
// The main mix's chain: drive, transient shaper, tilt EQ, presence peak, room, output gain.
// A stage whose parameters sit at their neutral value is skipped and keeps its state, so neutral
// settings pass the mix through untouched.
class MasterChain
{
public:
    // Sizes and clears the delay lines and computes the rate-dependent coefficients.
    void prepare (double sampleRate);
    void reset() noexcept;

    // Reads the parameters once per block; each stage works its coefficients out again only when
    // the values it reads have changed since it last did (or it was prepared since).
    void updateCoefficients (const RawParameters& params) noexcept;

    // Processes the main mix in place; `right` is null for a mono main output.
    void process (float* left, float* right, int numSamples) noexcept;

    const Drive& getDrive() const noexcept { return driveStage; }
    const RoomReverb& getRoom() const noexcept { return roomStage; }

private:
    void processTiltAndPresence (float* left, float* right, int numSamples) noexcept;

    Drive driveStage;
    TransientShaper transientStage;
    TiltEq tiltStage;
    PresencePeak presenceStage;
    RoomReverb roomStage;
    float outputGain = 1.0f;
    CoefficientInputs<1> outputInputs;

    bool driveOn = false;
    bool transientOn = false;
    bool tiltOn = false;
    bool presenceOn = false;
    bool roomOn = false;
    bool outputOn = false;
};
} // namespace kv
