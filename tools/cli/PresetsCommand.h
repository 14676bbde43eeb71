#pragma once

#include "tools/cli/ToolCommand.h"

namespace kv::cli
{
// kestravo presets: the factory presets and the user's presets with their indices.
ToolCommand addPresetsCommand (CLI::App& tool);
} // namespace kv::cli
