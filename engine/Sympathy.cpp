#include "engine/Sympathy.h"

namespace kv
{
void Sympathy::prepare (double) {}
void Sympathy::reset() noexcept {}
void Sympathy::beginBlock (const RawParameters&) noexcept {}
bool Sympathy::isActive() const noexcept { return false; }
void Sympathy::process (const float* const*, float* const*, int) noexcept {}
void Sympathy::updateMeters (std::array<std::atomic<float>, 3>&) noexcept {}
} // namespace kv
