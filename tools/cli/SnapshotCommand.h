#pragma once

#include "tools/cli/ToolCommand.h"

namespace kv::cli
{
// kestravo snapshot --out FILE.png: the whole editor drawn into a PNG, without a window.
ToolCommand addSnapshotCommand (CLI::App& tool);
} // namespace kv::cli
