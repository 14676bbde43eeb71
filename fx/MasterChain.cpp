#include "fx/MasterChain.h"

namespace kv
{
void MasterChain::prepare (double) {}
void MasterChain::reset() noexcept {}
void MasterChain::updateCoefficients (const RawParameters&) noexcept {}
void MasterChain::process (float*, float*, int) noexcept {}
} // namespace kv
