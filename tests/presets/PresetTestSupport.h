#pragma once

// The shared preset fixture under its earlier names, for the tests that still include it here;
// new tests include "support/PresetFixture.h".
#include "support/PresetFixture.h"

namespace presets_test
{
using kv::test::PresetFixture;
using kv::test::ScopedTemporaryHome;
} // namespace presets_test
