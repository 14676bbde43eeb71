#pragma once

#include <array>

namespace kv
{
// The lowest key of the phrase zone for each `phrase_zone` choice (C0, C2, C3, C4, C5): the zone's
// twelve keys start there. The engine and the editor's keybed both read it.
inline constexpr std::array<int, 5> phraseZoneBases { 24, 48, 60, 72, 84 };
} // namespace kv
