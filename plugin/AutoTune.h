#pragma once

#include "common/ParameterIds.h"

#include <array>
#include <optional>

namespace kv
{
// Tom tunings in Hz, tom 1 to tom 3.
using TomTunings = std::array<float, numToms>;

// The tunings automatic retuning gives the three toms for a sample's detected pitch: the default
// tunings scaled so that tom 2 sits on the pitch, then scaled together into the tune range (the low
// tom lifted to its floor, or the high tom brought down to its ceiling). Nothing when the pitch is
// not positive, so a sample without a pitch never retunes.
std::optional<TomTunings> autoTuneTunings (float detectedPitch) noexcept;
} // namespace kv
