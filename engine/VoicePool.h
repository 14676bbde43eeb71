#pragma once

#include "common/EditorLink.h"
#include "common/RawParameters.h"
#include "common/SamplePtr.h"
#include "engine/Hit.h"
#include "engine/SampleView.h"
#include "engine/TomVoice.h"
#include "engine/VoiceLanes.h"

#include <array>
#include <memory>

namespace kv
{
constexpr int numMainVoices = 24;
constexpr int numFadeVoices = 8;

// The 24 main voices and the 8 fade voices, with their tom indices and sample references.
class VoicePool
{
public:
    static constexpr int freeVoice = -1;

    VoicePool();

    // Gives every voice the rate, clears its running state, marks every voice free and lets go of
    // the samples the voices held.
    void prepare (double sampleRate);

    // Starts a voice for a due hit: picks or steals one (handing a stolen sound to a fade voice),
    // applies the solo mask, publishes the hit's deviations into `link`. Returns the main voice used.
    int startVoice (const ScheduledHit& hit, const RawParameters& params, int32_t soloMask, const SamplePtr& sample, const SampleView& view,
                    EditorLink& link) noexcept;

    // Adds every sounding voice into the tom scratch channels (six: left and right per tom) and the
    // sympathy send channels (three, main voices only; `send` may be null) over [start, start + length).
    // Returns how many voices were rendered (0: nothing was written).
    int render (int start, int length, float* const* tomScratch, float* const* send) noexcept;

    // Position 0..1 of the furthest-advanced sample among the main voices, or -1.
    float samplePlayhead() const noexcept;

    // Main and fade voices currently sounding.
    int numActiveVoices() const noexcept;

    // Between ranges rendered in lanes a voice keeps its age, whether it sounds and its fade gain
    // up to date; the rest of its running state stays in the lanes until something needs it.
    const TomVoice& mainVoice (int index) const noexcept { return main[(size_t) index].voice; }
    const TomVoice& fadeVoice (int index) const noexcept { return fade[(size_t) index].voice; }
    int mainVoiceTom (int index) const noexcept { return main[(size_t) index].tom; }
    int fadeVoiceTom (int index) const noexcept { return fade[(size_t) index].tom; }
    const SamplePtr& mainVoiceSample (int index) const noexcept { return main[(size_t) index].sample; }
    const SamplePtr& fadeVoiceSample (int index) const noexcept { return fade[(size_t) index].sample; }

private:
    struct Slot
    {
        TomVoice voice;
        int tom = freeVoice;
        SamplePtr sample;     // keeps the sample the voice reads alive
        uint32_t version = 0; // changes whenever the voice changes outside the lanes
        int lane = -1;        // the lane that holds the voice's running state, or -1: the voice has it
    };

    // Copies a voice's running state back from its lane, if the lane has it.
    void bringBack (Slot& slot) noexcept;

    int renderScalar (int start, int length, float* const* tomScratch, float* const* send) noexcept;
    // The sounding voices in the order the scalar path adds them into the channels: main voices,
    // then fade voices, each in index order.
    struct RenderingOrder
    {
        std::array<Slot*, numMainVoices + numFadeVoices> slots;
        int count = 0;
        int mains = 0; // the first `mains` are main voices
    };
    void collectSounding (RenderingOrder& order) noexcept;
    int renderInLanes (int start, int length, float* const* tomScratch, float* const* send, const RenderingOrder& order) noexcept;
    int chooseMainVoice (int tom) const noexcept;
    int chooseFadeVoice() const noexcept;

    std::array<Slot, numMainVoices> main;
    std::array<Slot, numFadeVoices> fade;

    // The sounding voices side by side while they render (see VoiceLanes.h), which slot each lane
    // came from and in which version: a voice that keeps its lane is not copied in again.
    std::unique_ptr<VoiceLaneBank> lanes;
    std::array<Slot*, numMainVoices + numFadeVoices> laneSlots {};
    std::array<uint32_t, numMainVoices + numFadeVoices> laneVersions {};
    bool lanesHoldVoices = false; // false once the voices have rendered without the lanes

    // At least as many as the voices sounding: counted by every range rendered, raised by every start.
    int mostSounding = 0;
};
} // namespace kv
