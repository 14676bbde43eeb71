#include "engine/VoicePool.h"

#include "engine/VoiceSettings.h"

#include <algorithm>

namespace kv
{
namespace
{
// The oldest of the slots that `eligible` accepts (largest age, ties to the highest index), or -1.
template <typename Slots, typename Eligible>
int oldestOf (const Slots& slots, Eligible&& eligible) noexcept
{
    int chosen = -1;
    for (int i = 0; i < (int) slots.size(); ++i)
        if (eligible (slots[(size_t) i]) && (chosen < 0 || slots[(size_t) i].voice.getAge() >= slots[(size_t) chosen].voice.getAge()))
            chosen = i;
    return chosen;
}

template <typename Slots>
int lowestInactive (const Slots& slots) noexcept
{
    for (int i = 0; i < (int) slots.size(); ++i)
        if (! slots[(size_t) i].voice.isActive())
            return i;
    return -1;
}

bool isTom (int tom) noexcept
{
    return tom >= 0 && tom < numToms;
}
} // namespace

static_assert (numMainVoices + numFadeVoices <= VoiceLaneBank::capacity);

VoicePool::VoicePool() : lanes (std::make_unique<VoiceLaneBank>())
{
    // The first call picks the instruction set for the process: here, rather than in a block.
    activeLaneWidth();
}

void VoicePool::prepare (double sampleRate)
{
    const auto clear = [sampleRate] (Slot& slot)
    {
        slot.voice.prepare (sampleRate);
        ++slot.version;
        slot.lane = -1;
        slot.tom = freeVoice;
        slot.sample.reset();
    };

    std::for_each (main.begin(), main.end(), clear);
    std::for_each (fade.begin(), fade.end(), clear);
    mostSounding = 0;
}

int VoicePool::chooseMainVoice (int tom) const noexcept
{
    if (const int unused = lowestInactive (main); unused >= 0)
        return unused;

    if (const int sameTom = oldestOf (main, [tom] (const Slot& s) { return s.tom == tom; }); sameTom >= 0)
        return sameTom;

    return oldestOf (main, [] (const Slot&) { return true; });
}

int VoicePool::chooseFadeVoice() const noexcept
{
    if (const int unused = lowestInactive (fade); unused >= 0)
        return unused;

    return oldestOf (fade, [] (const Slot&) { return true; });
}

int VoicePool::startVoice (const ScheduledHit& hit, const RawParameters& params, int32_t soloMask, const SamplePtr& sample,
                           const SampleView& view, EditorLink& link) noexcept
{
    const int tom = std::clamp ((int) hit.request.tom, 0, numToms - 1);
    const int index = chooseMainVoice (tom);
    auto& slot = main[(size_t) index];

    // A stolen sound is not cut: its copy fades out over a few milliseconds so it does not click.
    if (slot.voice.isActive())
    {
        auto& faded = fade[(size_t) chooseFadeVoice()];
        bringBack (slot);
        faded.voice = slot.voice;
        faded.voice.beginFade();
        ++faded.version;
        faded.lane = -1;
        ++mostSounding;
        faded.tom = slot.tom;
        faded.sample = slot.sample;
    }

    // The start sets every part of the voice's running state: whatever its lane held is stale.
    slot.voice.start (readVoiceSettings (params, tom, soloMask), hit.params, view);
    ++slot.version;
    slot.lane = -1;
    ++mostSounding;
    slot.tom = tom;

    for (size_t d = 0; d < numDeviations; ++d)
        link.lastHitDeviations[d].store (hit.params.deviations[d], std::memory_order_relaxed);

    if (view.present)
        slot.sample = sample;
    else
        slot.sample.reset();

    return index;
}

int VoicePool::render (int start, int length, float* const* tomScratch, float* const* send) noexcept
{
    // A group of lanes costs about as much as a quarter of its width in voices rendered one by one,
    // so a few voices (or none) render faster on their own. Where the best instruction set holds a
    // single float, lanes would be the scalar path again.
    if (getVoiceRendering() == VoiceRendering::lanes && mostSounding > 1)
    {
        const int width = activeLaneWidth();
        if (width > 1 && mostSounding > width / 4)
        {
            RenderingOrder order;
            collectSounding (order);
            if (order.count > width / 4)
                return renderInLanes (start, length, tomScratch, send, order);
        }
    }
    return renderScalar (start, length, tomScratch, send);
}

void VoicePool::collectSounding (RenderingOrder& order) noexcept
{
    const auto add = [&order] (Slot& slot)
    {
        if (isTom (slot.tom) && slot.voice.isActive())
            order.slots[(size_t) order.count++] = &slot;
    };
    std::for_each (main.begin(), main.end(), add);
    order.mains = order.count;
    std::for_each (fade.begin(), fade.end(), add);
}

int VoicePool::renderInLanes (int start, int length, float* const* tomScratch, float* const* send, const RenderingOrder& order) noexcept
{
    if (! lanesHoldVoices)
        laneSlots.fill (nullptr);
    lanesHoldVoices = true;

    // Only main voices excite the other toms.
    const auto sendOf = [&order, send] (int i, size_t tom) { return i < order.mains && send != nullptr ? send[tom] : nullptr; };

    // A voice or two past the last group render faster one by one, after the lanes (still in the
    // scalar path's order).
    const int numLanes = voicesForLanes (order.count);
    for (int i = 0; i < numLanes; ++i)
    {
        auto& slot = *order.slots[(size_t) i];
        auto& lastSlot = laneSlots[(size_t) i];
        const auto t = (size_t) slot.tom;
        // A voice still in the lane it rendered in last time, unchanged since, is there already.
        if (lastSlot == &slot && laneVersions[(size_t) i] == slot.version)
        {
            lanes->route (i, tomScratch[2 * t], tomScratch[2 * t + 1], sendOf (i, t));
            continue;
        }
        // The lane's last voice takes its state back first; so does this voice from the lane it
        // had before (a later one: earlier lanes have passed their voices back already).
        if (lastSlot != nullptr && lastSlot->lane == i)
            bringBack (*lastSlot);
        bringBack (slot);
        lanes->load (i, slot.voice, tomScratch[2 * t], tomScratch[2 * t + 1], sendOf (i, t));
        lastSlot = &slot;
        laneVersions[(size_t) i] = slot.version;
        slot.lane = i;
    }

    // The lanes past the last voice are about to be silenced: their voices (ended, or rendering
    // alone) take their state back.
    for (size_t i = (size_t) numLanes; i < laneSlots.size(); ++i)
        if (laneSlots[i] != nullptr && laneSlots[i]->lane == (int) i)
            bringBack (*laneSlots[i]);
    std::fill (laneSlots.begin() + numLanes, laneSlots.end(), nullptr);

    lanes->numLanes = numLanes;
    renderVoiceLanes (*lanes, start, length);

    // The rest of each voice's state stays in its lane until it is needed outside; a voice that has
    // ended frees its slot.
    mostSounding = 0;
    const auto release = [this] (Slot& slot)
    {
        if (slot.voice.isActive())
            ++mostSounding;
        else
            slot.tom = freeVoice;
    };
    for (int i = 0; i < numLanes; ++i)
    {
        auto& slot = *order.slots[(size_t) i];
        lanes->storeSummary (i, slot.voice);
        release (slot);
    }
    for (int i = numLanes; i < order.count; ++i)
    {
        auto& slot = *order.slots[(size_t) i];
        const auto t = (size_t) slot.tom;
        renderVoice (slot.voice, tomScratch[2 * t], tomScratch[2 * t + 1], sendOf (i, t), start, length);
        release (slot);
    }
    return order.count;
}

void VoicePool::bringBack (Slot& slot) noexcept
{
    if (slot.lane >= 0)
        lanes->store (slot.lane, slot.voice);
    slot.lane = -1;
}

int VoicePool::renderScalar (int start, int length, float* const* tomScratch, float* const* send) noexcept
{
    // The voices move on without the lanes.
    if (lanesHoldVoices)
    {
        std::for_each (main.begin(), main.end(), [this] (Slot& slot) { bringBack (slot); });
        std::for_each (fade.begin(), fade.end(), [this] (Slot& slot) { bringBack (slot); });
    }
    lanesHoldVoices = false;

    int rendered = 0;
    int sounding = 0;
    for (auto& slot : main)
    {
        if (! isTom (slot.tom))
            continue;

        const auto t = (size_t) slot.tom;
        renderVoice (slot.voice, tomScratch[2 * t], tomScratch[2 * t + 1], send != nullptr ? send[t] : nullptr, start, length);
        ++rendered;
        if (! slot.voice.isActive())
            slot.tom = freeVoice;
        else
            ++sounding;
    }

    for (auto& slot : fade)
    {
        if (! isTom (slot.tom))
            continue;

        const auto t = (size_t) slot.tom;
        renderVoice (slot.voice, tomScratch[2 * t], tomScratch[2 * t + 1], nullptr, start, length);
        ++rendered;
        if (! slot.voice.isActive())
            slot.tom = freeVoice;
        else
            ++sounding;
    }
    mostSounding = sounding;
    return rendered;
}

float VoicePool::samplePlayhead() const noexcept
{
    float furthest = -1.0f;
    for (const auto& slot : main)
        if (isTom (slot.tom))
            furthest = std::max (furthest, slot.voice.samplePlayhead());
    return furthest;
}

int VoicePool::numActiveVoices() const noexcept
{
    const auto sounding = [] (const Slot& s) { return s.voice.isActive(); };
    return (int) (std::count_if (main.begin(), main.end(), sounding) + std::count_if (fade.begin(), fade.end(), sounding));
}
} // namespace kv
