#pragma once

#include "tools/cli/ToolCommand.h"

namespace kv::cli
{
// kestravo render: a MIDI file played through the instrument into WAV files.
ToolCommand addRenderCommand (CLI::App& tool);
} // namespace kv::cli
