#include "engine/PitchGlide.h"

#include "common/Pitch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv
{
void PitchGlide::start (float depthSemitones, float timeSeconds, double sampleRate) noexcept
{
    const double octaves = (double) depthSemitones / (double) semitonesPerOctave;
    ratio = semitonesToRatio ((double) depthSemitones);

    // A glide time that is not positive has no glide to run.
    settled = ! (timeSeconds > 0.0f);
    decayPerSample = settled ? 0.0 : std::exp (-1.0 / (sampleRate * (double) timeSeconds));
    a = -std::numbers::ln2 * (1.0 - decayPerSample) * octaves;
}

void PitchGlide::render (float* ratios, int n) noexcept
{
    // Locals, so that the two running products stay independent of each other.
    double r = ratio;
    double x = a;
    int i = 0;

    for (; i < n && ! settled; ++i)
    {
        const auto result = (float) r;

        // e^a - 1 to degree 5: a stays below about 0.05 at rates of 44.1 kHz and up (shortest glide,
        // deepest bend), where the first term left out is below 2e-11.
        const double growth = x * (1.0 + x * (1.0 / 2 + x * (1.0 / 6 + x * (1.0 / 24 + x * (1.0 / 120)))));
        r += r * growth;
        x *= decayPerSample;

        settled = result == 1.0f;
        ratios[i] = result;
    }

    std::fill (ratios + i, ratios + n, 1.0f);
    ratio = r;
    a = x;
}
} // namespace kv
