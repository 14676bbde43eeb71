/*
 * Replaces CLI11's usage line with one that lists each option. It is built from the command's
 * definition and wrapped at lineWidth, aligned under the command's name.
 */
#include "tools/cli/UsageFormatter.h"

namespace kv::cli
{
namespace
{
constexpr std::size_t lineWidth = 100;

// A required --midi with type name IN.mid gives "--midi IN.mid", and an optional flag gives
// "[--json]"; flags expect no items, so they get no type name.
std::string describeOption (const CLI::Option& option)
{
    auto word = option.get_positional() ? option.get_name (true) : option.get_name();
    const bool takesValue = option.get_items_expected_max() != 0;
    if (takesValue && ! option.get_positional())
        word += " " + option.get_type_name();
    if (! option.get_required())
        word = "[" + word + "]";
    if (takesValue && option.get_expected_max() > 1)
        word += "...";
    return word;
}

std::vector<std::string> usageWords (const CLI::App& app)
{
    std::vector<std::string> words;

    // Positionals first: they are what a command is about ("export-fill INDEX").
    for (const auto* positional : app.get_options ([] (const CLI::Option* o) { return o->get_positional(); }))
        words.push_back (describeOption (*positional));

    // Every command takes -h; listing it on each usage line would only be noise.
    for (const auto* option : app.get_options ([] (const CLI::Option* o) { return o->nonpositional(); }))
        if (option != app.get_help_ptr())
            words.push_back (describeOption (*option));

    if (! app.get_subcommands ([] (const CLI::App* sub) { return ! sub->get_name().empty(); }).empty())
        words.push_back ("COMMAND [OPTIONS]");

    return words;
}
} // namespace

std::string UsageFormatter::make_usage (const CLI::App* app, std::string name) const
{
    const auto prefix = get_label ("Usage") + ": " + name;
    const std::string indent (prefix.size() + 1, ' ');

    std::string text = prefix;
    std::size_t lineStart = 0;
    for (const auto& word : usageWords (*app))
    {
        // A new line starts when the current line plus " word" would exceed the limit, but only if
        // the line holds more than the indent. So the first word after the prefix, and a word too
        // long for any line, never leave a line empty. Continuation lines get prefix.size()
        // spaces: with "Usage: kestravo render" (22 characters), each word after a break starts in
        // column 23, as the first did.
        if (text.size() - lineStart + 1 + word.size() > lineWidth && text.size() - lineStart > indent.size())
        {
            text += "\n";
            lineStart = text.size();
            text += indent.substr (1);
        }
        text += " " + word;
    }
    return text + "\n";
}
} // namespace kv::cli
