#include "engine/VoiceEnvelope.h"

#include "common/Decibels.h"

namespace kv
{
void VoiceEnvelope::start (float attackMs, float decayMs, double sampleRate) noexcept
{
    // A negative attack offset can outweigh the attack time: the layer then starts at full level.
    if (attackMs > 0.0f)
    {
        level = 0.0f;
        attacking = true;
        attackIncrement = 1.0f / (float) ((double) attackMs * 0.001 * sampleRate);
    }
    else
    {
        level = 1.0f;
        attacking = false;
        attackIncrement = 0.0f;
    }

    // Down to the silence floor over the decay time. A decay that is not positive ends the layer
    // after its first sample instead of letting the level grow.
    const double decaySamples = (double) decayMs * 0.001 * sampleRate;
    decayMultiplier = decaySamples > 0.0 ? decayToFloorMultiplier (decaySamples) : 0.0f;
    done = false;
}
} // namespace kv
