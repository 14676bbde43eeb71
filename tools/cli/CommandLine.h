#pragma once

#include <string>
#include <vector>

namespace kv::cli
{
// The whole command line of the tool: parses `words` (the arguments after the program's name),
// answers --help and --version, reports bad arguments with the command's usage, and otherwise
// runs the command named. Returns the process exit code: 0 on success, 1 when a command fails,
// 2 for words it cannot accept.
int runCommandLine (const std::vector<std::string>& words);
} // namespace kv::cli
