#pragma once

#include <functional>

namespace CLI
{
class App;
}

namespace kv::cli
{
// One command of the tool: its definition on the command line (name, options, help) and what
// runs it once the words are parsed into the definition. The run returns the exit code and may
// throw UsageError for values it refuses.
struct ToolCommand
{
    CLI::App* definition = nullptr;
    std::function<int()> run;
};
} // namespace kv::cli
