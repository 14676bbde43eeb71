#pragma once

#include "tools/cli/ToolCommand.h"

namespace kv::cli
{
// kestravo params: the parameter table as a host sees it.
ToolCommand addParamsCommand (CLI::App& tool);
} // namespace kv::cli
