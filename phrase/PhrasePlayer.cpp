#include "phrase/PhrasePlayer.h"

namespace kv
{
int PhrasePlayer::zoneBaseNote (const RawParameters& params) noexcept
{
    static constexpr int bases[] = { 24, 48, 60, 72, 84 };
    const int index = params.asInt (phraseZone);
    return bases[index < 0 ? 0 : (index > 4 ? 4 : index)];
}

void PhrasePlayer::reset() noexcept {}
void PhrasePlayer::beginBlock (const BlockTiming&) noexcept {}
void PhrasePlayer::noteOn (int, float, int, const BlockTiming&) noexcept {}
void PhrasePlayer::noteOff (int, int, const BlockTiming&) noexcept {}
void PhrasePlayer::advance (int, const BlockTiming&, StrikeTarget&) noexcept {}
void PhrasePlayer::publish (EditorLink&) const noexcept {}
} // namespace kv
