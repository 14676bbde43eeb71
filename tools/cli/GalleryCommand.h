#pragma once

#include "tools/cli/ToolCommand.h"

namespace kv::cli
{
// kestravo gallery --out DIR: every control of the editor kit as PNG files, drawn without a window.
ToolCommand addGalleryCommand (CLI::App& tool);
} // namespace kv::cli
