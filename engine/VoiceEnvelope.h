#pragma once

namespace kv
{
struct VoiceLaneBank;

// A layer's amplitude: a linear attack to full level, then an exponential decay that reaches the
// silence floor (-60 dB) over the decay time and ends once the level has dropped below -120 dB.
class VoiceEnvelope
{
public:
    // The lane renderer copies the running state in and out.
    friend struct VoiceLaneBank;

    void start (float attackMs, float decayMs, double sampleRate) noexcept;

    // The gain for the next sample; 0 once done.
    float next() noexcept
    {
        if (done)
            return 0.0f;

        if (attacking)
        {
            level += attackIncrement;
            if (level >= 1.0f)
            {
                level = 1.0f;
                attacking = false;
            }
            return level;
        }

        const float output = level;
        level *= decayMultiplier;
        if (level < endLevel)
        {
            level = 0.0f;
            done = true;
        }
        return output;
    }

    bool isDone() const noexcept { return done; }
    float getLevel() const noexcept { return level; }
    float getDecayMultiplier() const noexcept { return decayMultiplier; }

private:
    static constexpr float endLevel = 0.000001f;

    float level = 0.0f;
    float attackIncrement = 0.0f;
    float decayMultiplier = 0.0f;
    bool attacking = false;
    bool done = true;
};
} // namespace kv
