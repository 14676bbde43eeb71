/*
 * Derives three tom tunings from a detected pitch: it keeps the default tunings' ratios with tom 2
 * on the pitch, then applies one shared scale to fit the tune range.
 */
#include "plugin/AutoTune.h"

#include "common/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace kv
{
std::optional<TomTunings> autoTuneTunings (float detectedPitch) noexcept
{
    if (! std::isfinite (detectedPitch) || detectedPitch <= 0.0f)
        return std::nullopt;

    // The default tunings give the toms' intervals; the tune range bounds the result.
    const auto lowDefault = (double) parameterRow (tom1Tune).defaultValue;
    const auto midDefault = (double) parameterRow (tom2Tune).defaultValue;
    const auto highDefault = (double) parameterRow (tom3Tune).defaultValue;
    const auto lowestTune = (double) parameterRow (tom1Tune).minValue;
    const auto highestTune = (double) parameterRow (tom3Tune).maxValue;

    const auto mid = (double) detectedPitch;
    const auto low = mid * lowDefault / midDefault;
    const auto high = mid * highDefault / midDefault;
    // With defaults of 100, 150 and 200 and a pitch of 60, low is 40; a floor of 50 gives a scale
    // of 1.25 and tunings of 50, 75 and 100.
    const auto scale = low < lowestTune ? lowestTune / low : std::min (highestTune / high, 1.0);

    return TomTunings { (float) (low * scale), (float) (mid * scale), (float) (high * scale) };
}
} // namespace kv
