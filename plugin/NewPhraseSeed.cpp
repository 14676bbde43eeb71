/*
 * Picks a new phrase seed and applies it: it redraws until the seed differs from the current one,
 * then sets the parameter in one gesture and rebuilds the fills.
 */
#include "plugin/NewPhraseSeed.h"

#include "phrase/FillBanks.h"

namespace kv
{
int drawNewPhraseSeed (int current, juce::Random& random)
{
    int seed = current;
    while (seed == current)
        seed = random.nextInt (FillBanks::maxPhraseSeed() + 1);
    return seed;
}

int newPhraseSeed (FillBanks& banks, juce::RangedAudioParameter& seedParameter, juce::Random& random)
{
    const int seed = drawNewPhraseSeed (banks.currentPhraseSeed(), random);

    seedParameter.beginChangeGesture();
    seedParameter.setValueNotifyingHost (seedParameter.convertTo0to1 ((float) seed));
    seedParameter.endChangeGesture();

    banks.regenerateFills();
    return seed;
}
} // namespace kv
