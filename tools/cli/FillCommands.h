#pragma once

#include "tools/cli/ToolCommand.h"

namespace kv::cli
{
// kestravo fills: the twelve fills generated from a phrase seed.
ToolCommand addFillsCommand (CLI::App& tool);

// kestravo export-fill: one fill written as the Standard MIDI File the editor's drag writes.
ToolCommand addExportFillCommand (CLI::App& tool);
} // namespace kv::cli
