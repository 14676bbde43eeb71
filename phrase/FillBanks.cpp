#include "phrase/FillBanks.h"

#include "common/ParameterTable.h"
#include "phrase/FillGenerator.h"

namespace kv
{
FillBanks::FillBanks (const RawParameters& parameters) noexcept : params (parameters)
{
    for (auto& lock : locks)
        lock.store (unlocked);
    maxPhraseSeed(); // reads the table here, before the audio thread asks
}

void FillBanks::regenerateFills() noexcept
{
    const int seed = currentPhraseSeed();
    if (seed == generatedFrom.load())
        return;

    generatedFrom.store (seed);

    // Never the bank a playing fill may read, nor the one a fill starting now would claim.
    const int written = lastWritten.load();
    const int inUse = bankInUse.load();
    int target = 0;
    while (target == written || target == inUse)
        ++target;

    for (int i = 0; i < numFills; ++i)
    {
        const int32_t lock = locks[(size_t) i].load();
        generateFill ((uint32_t) (lock >= 0 ? lock : seed), i, banks[(size_t) target][(size_t) i]);
    }

    lastWritten.store (target);
}

void FillBanks::setPhraseLock (int index, bool locked) noexcept
{
    if (! isFillIndex (index))
        return;

    locks[(size_t) index].store (locked ? currentPhraseSeed() : unlocked);
    updateMask();
    forgetGeneratedSeed();
    regenerateFills();
}

bool FillBanks::togglePhraseLock (int index) noexcept
{
    if (! isFillIndex (index))
        return false;

    setPhraseLock (index, ! isPhraseLocked (index));
    return true;
}

void FillBanks::restorePhraseLocks (const std::array<int32_t, numFills>& seeds) noexcept
{
    for (size_t i = 0; i < seeds.size(); ++i)
        locks[i].store (seeds[i] >= 0 ? seeds[i] : unlocked);

    updateMask();
    forgetGeneratedSeed();
}

int32_t FillBanks::getPhraseLock (int index) const noexcept
{
    return isFillIndex (index) ? locks[(size_t) index].load() : unlocked;
}

std::array<int32_t, numFills> FillBanks::getPhraseLocks() const noexcept
{
    std::array<int32_t, numFills> result {};
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = locks[i].load();
    return result;
}

int FillBanks::getPhraseSeed (int index) const noexcept
{
    if (! isFillIndex (index))
        return 0;

    const int32_t lock = locks[(size_t) index].load();
    return lock >= 0 ? lock : currentPhraseSeed();
}

int FillBanks::maxPhraseSeed() noexcept
{
    static const int maximum = (int) parameterRow (phraseSeed).maxValue;
    return maximum;
}

int FillBanks::currentPhraseSeed() const noexcept
{
    const float value = params[phraseSeed];
    if (! (value >= 0.0f)) // also catches NaN
        return 0;
    const int maximum = maxPhraseSeed();
    return value >= (float) maximum ? maximum : (int) value;
}

int FillBanks::claimBankForNewFill() noexcept
{
    // A regeneration picks its target from the claim it reads. When the last-written index is
    // unchanged after the claim is published, every later regeneration sees the claim and keeps
    // off this bank; when it changed, a regeneration completed meanwhile: claim the newer bank.
    for (;;)
    {
        const int bank = lastWritten.load();
        bankInUse.store (bank);
        if (lastWritten.load() == bank)
            return bank;
    }
}

void FillBanks::updateMask() noexcept
{
    int32_t bits = 0;
    for (int i = 0; i < numFills; ++i)
        if (locks[(size_t) i].load() >= 0)
            bits |= 1 << i;
    mask.store (bits, std::memory_order_relaxed);
}
} // namespace kv
