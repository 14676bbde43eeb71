#pragma once

namespace kv
{
// What the info bar shows when the mouse is over nothing with a text of its own.
inline constexpr const char* editorTitle = "KESTRAVO - VELLUMARK SHAPING TOM SYNTHESIZER";
} // namespace kv
