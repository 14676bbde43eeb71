#pragma once

#include "common/RawParameters.h"
#include "phrase/FillArchetypes.h"
#include "phrase/FillPattern.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace kv
{
// The generated fills the phrase player reads, and the per-fill phrase locks.
//
// Three banks of twelve patterns: a regeneration (message thread) always writes a bank that is
// neither the last completed one nor the one a playing fill reads, then publishes it. The audio
// thread claims the last completed bank when a fill starts and publishes its claim, so a playing
// fill is never rewritten however often the fills are regenerated while it plays.
class FillBanks
{
public:
    static constexpr int numBanks = 3;
    static constexpr int32_t unlocked = -1;
    static constexpr int32_t noSeed = -1;

    // `params` supplies `phrase_seed` and must outlive the banks. Nothing is generated until the
    // first `regenerateFills`.
    explicit FillBanks (const RawParameters& params) noexcept;

    //==============================================================================
    // Message thread.

    // Refills a spare bank when the phrase seed differs from the one the fills were last
    // generated from; otherwise does nothing.
    void regenerateFills() noexcept;

    // Locks fill `index` to the current phrase seed, or unlocks it, then rebuilds all fills at
    // once. Indices outside 0..11 are ignored.
    void setPhraseLock (int index, bool locked) noexcept;

    // Locks an unlocked fill and unlocks a locked one (the editor's lock control acts on the last
    // played fill). Returns false, changing nothing, when `index` is not a fill.
    bool togglePhraseLock (int index) noexcept;

    // Replaces every lock at once, as a restored state does: negative entries unlock. The mask is
    // recomputed and the generated seed forgotten, so the next regeneration rebuilds everything.
    void restorePhraseLocks (const std::array<int32_t, numFills>& seeds) noexcept;

    // Forces the next `regenerateFills` to rebuild every fill.
    void forgetGeneratedSeed() noexcept { generatedFrom.store (noSeed); }

    //==============================================================================
    // Any thread.

    bool isPhraseLocked (int index) const noexcept { return getPhraseLock (index) >= 0; }

    // The lock seed of a fill, or -1 when it is unlocked or not a fill.
    int32_t getPhraseLock (int index) const noexcept;

    std::array<int32_t, numFills> getPhraseLocks() const noexcept;

    // The seed a fill plays and exports with: its lock, else the current phrase seed; 0 for an
    // index that is not a fill.
    int getPhraseSeed (int index) const noexcept;

    // The largest phrase seed, as the parameter table gives it.
    static int maxPhraseSeed() noexcept;

    // `phrase_seed` truncated to an integer, kept inside 0..maxPhraseSeed().
    int currentPhraseSeed() const noexcept;

    // The phrase seed the banks were last generated from; -1 forces the next regeneration.
    int32_t generatedSeed() const noexcept { return generatedFrom.load(); }

    // True when the phrase seed moved away from the generated one (the block frame asks this
    // once per block and posts a regeneration to the message thread).
    bool needsRegeneration() const noexcept { return currentPhraseSeed() != generatedSeed(); }

    // Bit i set when fill i is locked.
    uint32_t lockMask() const noexcept { return (uint32_t) mask.load (std::memory_order_relaxed); }

    int lastWrittenBank() const noexcept { return lastWritten.load(); }

    //==============================================================================
    // Audio thread.

    // Takes the last completed bank for a fill that starts now and publishes it as in use.
    int claimBankForNewFill() noexcept;

    // Pattern of fill `fill` in bank `bank`; both must be in range.
    const FillPattern& pattern (int bank, int fill) const noexcept { return banks[(size_t) bank][(size_t) fill]; }

private:
    void updateMask() noexcept;

    const RawParameters& params;
    std::array<std::array<FillPattern, numFills>, numBanks> banks {};
    std::array<std::atomic<int32_t>, numFills> locks;
    std::atomic<int32_t> mask { 0 };
    std::atomic<int32_t> generatedFrom { noSeed };
    std::atomic<int32_t> lastWritten { 0 };
    std::atomic<int32_t> bankInUse { 0 };
};
} // namespace kv
