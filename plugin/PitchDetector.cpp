#include "plugin/PitchDetector.h"

#include <cmath>
#include <vector>

namespace kv
{
namespace
{
constexpr double analysisSeconds = 0.2;
constexpr double highestPitchHz = 400.0;
constexpr double lowestPitchHz = 40.0;
constexpr double minimumCorrelation = 0.3;

// A shorter period replaces the best one when it correlates at least this well relative to it;
// divisors are tried from the largest down so the shortest such period wins.
constexpr double octaveAcceptance = 0.85;
constexpr int largestDivisor = 8;
constexpr int divisorSearchRadius = 2;

// Normalised autocorrelation of the mono analysis window, every lag compared over the same
// number of frames.
class Autocorrelation
{
public:
    Autocorrelation (std::vector<double> monoFrames, int framesCompared) : x (std::move (monoFrames)), m (framesCompared)
    {
        for (int j = 0; j < m; ++j)
            headEnergy += x[(size_t) j] * x[(size_t) j];
    }

    // Without energy in the compared head no lag can correlate.
    bool isSilent() const noexcept { return headEnergy <= 0.0; }

    // The correlation at a lag, or false when either side of the comparison has no energy.
    bool at (int lag, double& value) const noexcept
    {
        if (isSilent())
            return false;

        double product = 0.0, lagEnergy = 0.0;
        sums (lag, product, lagEnergy);
        if (lagEnergy <= 0.0)
            return false;

        value = product / std::sqrt (lagEnergy * headEnergy);
        return true;
    }

    // The correlation where absence counts as 0.
    double orZero (int lag) const noexcept
    {
        double value = 0.0;
        return at (lag, value) ? value : 0.0;
    }

private:
    void sums (int lag, double& product, double& lagEnergy) const noexcept
    {
        for (int j = 0; j < m; ++j)
        {
            const auto shifted = x[(size_t) (j + lag)];
            product += x[(size_t) j] * shifted;
            lagEnergy += shifted * shifted;
        }
    }

    std::vector<double> x;
    int m;
    double headEnergy = 0.0;
};

std::vector<double> mixToMono (const juce::AudioBuffer<float>& audio, int numFrames)
{
    std::vector<double> mono ((size_t) numFrames, 0.0);
    const int numChannels = audio.getNumChannels();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* data = audio.getReadPointer (ch);
        for (int i = 0; i < numFrames; ++i)
            mono[(size_t) i] += (double) data[i];
    }

    for (auto& value : mono)
        value /= (double) numChannels;

    return mono;
}

double toHz (double sampleRate, double period) noexcept
{
    const auto hz = sampleRate / period;
    return std::isfinite (hz) && hz > 0.0 ? hz : 0.0;
}
} // namespace

float detectPitch (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    if (! std::isfinite (sampleRate) || sampleRate <= 0.0 || audio.getNumChannels() < 1)
        return 0.0f;

    const int n = (int) std::min ((double) audio.getNumSamples(), (double) std::lround (analysisSeconds * sampleRate));
    if (n < 2)
        return 0.0f;

    const int minLag = (int) std::floor (sampleRate / highestPitchHz);
    const int maxLag = (int) std::min ((double) (n - 1), std::ceil (sampleRate / lowestPitchHz));
    if (minLag >= maxLag)
        return 0.0f;

    const int m = n - maxLag;
    if (m < 1)
        return 0.0f;

    const Autocorrelation r (mixToMono (audio, n), m);

    int best = -1;
    double bestValue = 0.0;
    for (int lag = minLag; lag <= maxLag; ++lag)
    {
        double value = 0.0;
        if (r.at (lag, value) && value > bestValue)
        {
            best = lag;
            bestValue = value;
        }
    }

    if (! (best > minLag && best < maxLag && bestValue >= minimumCorrelation))
        return 0.0f;

    int period = best;
    double periodValue = bestValue;
    bool foundByDivisor = false;

    for (int divisor = largestDivisor; divisor >= 2 && ! foundByDivisor; --divisor)
    {
        const int centre = (int) std::lround ((double) best / divisor);
        if (centre < minLag)
            continue;

        int candidate = 0;
        double candidateValue = 0.0;
        for (int lag = std::max (minLag, centre - divisorSearchRadius); lag <= std::min (maxLag, centre + divisorSearchRadius); ++lag)
        {
            const auto value = r.orZero (lag);
            if (lag > 0 && value > candidateValue)
            {
                candidate = lag;
                candidateValue = value;
            }
        }

        if (candidate > 0 && candidateValue >= octaveAcceptance * bestValue)
        {
            period = candidate;
            periodValue = candidateValue;
            foundByDivisor = true;
        }
    }

    // A period at the edge of the search range has no neighbour on one side to refine with.
    if (foundByDivisor && ! (period > minLag && period < maxLag))
        return (float) toHz (sampleRate, period);

    // A neighbour whose window holds no energy reads as 0 rather than as a division by zero.
    const auto before = r.orZero (period - 1);
    const auto after = r.orZero (period + 1);
    const auto curvature = before - 2.0 * periodValue + after;
    const auto refined = curvature != 0.0 ? period + (before - after) / (2.0 * curvature) : (double) period;

    return (float) toHz (sampleRate, refined > 0.0 ? refined : (double) period);
}
} // namespace kv
