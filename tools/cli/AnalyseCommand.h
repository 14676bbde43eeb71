#pragma once

#include "tools/cli/ToolCommand.h"

namespace kv::cli
{
// kestravo analyse: what loading a file as the user's sample would find.
ToolCommand addAnalyseCommand (CLI::App& tool);
} // namespace kv::cli
