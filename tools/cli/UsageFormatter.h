#pragma once

#include <CLI/CLI.hpp>

namespace kv::cli
{
// Writes the usage line of a command with every option spelled out ("[--seed N] [--json]")
// rather than a bare "[OPTIONS]", wrapped to the terminal's customary width. The help shows it
// and so do the error messages, both generated from the command's definition.
class UsageFormatter : public CLI::Formatter
{
public:
    std::string make_usage (const CLI::App* app, std::string name) const override;
};
} // namespace kv::cli
