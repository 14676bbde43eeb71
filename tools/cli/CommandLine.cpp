/*
 * Builds every subcommand on one CLI11 App and turns a word list into an exit code. run parses
 * first, then handles help and version requests (exit 0), parse errors, words no option took, and
 * the help subcommand. Last it runs the chosen command's callback, whose UsageError is caught as
 * well. Every refusal goes through refuse, which prints the message, the usage of the chosen
 * command or of the whole tool, and a pointer to --help, then returns 2.
 */
#include "tools/cli/CommandLine.h"

#include "tools/cli/AnalyseCommand.h"
#include "tools/cli/ConsoleOutput.h"
#include "tools/cli/FillCommands.h"
#include "tools/cli/GalleryCommand.h"
#include "tools/cli/ParamsCommand.h"
#include "tools/cli/PresetsCommand.h"
#include "tools/cli/RenderCommand.h"
#include "tools/cli/SnapshotCommand.h"
#include "tools/cli/UsageError.h"
#include "tools/cli/UsageFormatter.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <optional>

namespace kv::cli
{
namespace
{
constexpr const char* toolName = "kestravo";
// The exit code for refused words; a command that runs returns its own code.
constexpr int badArguments = 2;

bool looksLikeOption (const std::string& word)
{
    // "-5" and "-.5" are values (a negative number given where none was expected), not options.
    return word.size() > 1 && word[0] == '-' && ! (std::isdigit ((unsigned char) word[1]) != 0 || word[1] == '.');
}

// The tool's commands on one CLI11 application. CLI11 splits the words, writes the help and
// finds what does not fit the definitions; the words nobody takes and the refusals of the commands
// are reported here, in the tool's own terms and always with the usage of the command concerned.
class ToolCommandLine
{
public:
    ToolCommandLine()
    {
        // The same shared formatter later writes the usage in refuse and the help in
        // printHelpTopic.
        tool.formatter (formatter);
        tool.set_help_flag ("-h,--help", "print this help and exit");
        tool.set_version_flag ("--version", std::string (toolName) + " " + KESTRAVO_VERSION, "print the version and exit");
        tool.allow_extras(); // inherited by every command: stray words are reported by strayWord()

        // Each add function registers its subcommand on tool and returns the definition with its
        // run callback; run matches the parsed subcommand against these.
        commands = { addParamsCommand (tool),  addPresetsCommand (tool), addFillsCommand (tool),   addExportFillCommand (tool),
                     addAnalyseCommand (tool), addRenderCommand (tool),  addGalleryCommand (tool), addSnapshotCommand (tool) };
        // Added outside `commands`, so choosing it reaches printHelpTopic rather than a run
        // callback.
        helpCommand = tool.add_subcommand ("help", "print this help, or the help of one command");
        helpCommand->add_option ("COMMAND", helpTopic, "the command to explain")->type_name ("");
        for (auto* command : tool.get_subcommands ({}))
            command->group ("Commands"); // the tool's word for them, as in its usage line

        // Exactly one command is required. Giving none raises the RequiredError that explain turns
        // into a stray-word report or a list of command names.
        tool.require_subcommand (1);
        tool.footer ("Run '" + std::string (toolName) + " COMMAND --help' for the options of a command.");
    }

    int run (std::vector<std::string> words)
    {
        std::reverse (words.begin(), words.end()); // CLI11 takes the words last first
        try
        {
            tool.parse (words);
        }
        catch (const CLI::CallForHelp&)
        {
            printLine (juce::String (tool.help()).trimEnd()); // the help of the command it was asked of
            return 0;
        }
        catch (const CLI::CallForVersion& version)
        {
            printLine (version.what());
            return 0;
        }
        catch (const CLI::ParseError& error)
        {
            // explain rewords the error first, then refuse adds the usage.
            return refuse (explain (error));
        }

        // Because extras are allowed, unmatched words pass parsing and are caught here instead.
        if (const auto stray = strayWord())
            return refuse (describeStrayWord (*stray));

        auto* chosen = chosenCommand();
        if (chosen == helpCommand)
            return printHelpTopic();

        try
        {
            // A UsageError thrown by a command (such as a bad --rate) is reported with the usage
            // and exit 2; any other result is the command's own exit code.
            for (const auto& command : commands)
                if (command.definition == chosen)
                    return command.run();
        }
        catch (const UsageError& error)
        {
            return refuse (error.what());
        }
        jassertfalse; // require_subcommand lets nothing else through
        return badArguments;
    }

private:
    CLI::App* chosenCommand() const
    {
        const auto parsed = tool.get_subcommands();
        // With exactly one subcommand required, this is the chosen command, or nullptr when
        // parsing stopped before one matched.
        return parsed.empty() ? nullptr : parsed.front();
    }

    std::string nameOf (const CLI::App* command) const
    {
        // With no command chosen the name is the tool's own, so messages read "kestravo: ...".
        return command == nullptr || command == &tool ? std::string (toolName) : std::string (toolName) + " " + command->get_name();
    }

    std::optional<std::string> strayWord() const
    {
        // Recursing collects leftovers of the subcommands too. A bare "--" separator is not
        // treated as stray.
        for (const auto& word : tool.remaining (true))
            if (word != "--")
                return word;
        return std::nullopt;
    }

    juce::String describeStrayWord (const std::string& word) const
    {
        // Option shape is tested before the command, so "-x" given before any command reads as an
        // unknown option rather than an unknown command.
        if (looksLikeOption (word))
            return "unknown option " + juce::String (word);
        if (chosenCommand() == nullptr)
            return "unknown command '" + juce::String (word) + "'";
        return "unexpected argument '" + juce::String (word) + "'";
    }

    juce::String explain (const CLI::ParseError& error) const
    {
        auto* command = chosenCommand();
        // No command matched: a stray word is reported first (likely a misspelt command);
        // otherwise the known command names are listed.
        if (command == nullptr && dynamic_cast<const CLI::RequiredError*> (&error) != nullptr)
        {
            if (const auto stray = strayWord())
                return describeStrayWord (*stray);

            juce::StringArray names;
            for (const auto* sub : tool.get_subcommands ({}))
                names.add (sub->get_name());
            return "which command? " + names.joinIntoString (", ");
        }

        // CLI11 words a missing value as "--seed: 1 required N missing".
        if (command != nullptr && dynamic_cast<const CLI::ArgumentMismatch*> (&error) != nullptr)
        {
            const std::string message = error.what();
            // The option name is the text before the first colon, e.g. "--seed". A count of 0
            // means it never got a value; otherwise it appeared too often.
            const auto* option = command->get_option_no_throw (message.substr (0, message.find (':')));
            if (option != nullptr && option->count() == 0)
                return juce::String (option->get_name()) + " needs a value";
            if (option != nullptr)
                return juce::String (option->get_name()) + " is given more than once";
        }
        return error.what();
    }

    int printHelpTopic() const
    {
        // Bare "help" prints the tool's help, and "help NAME" prints that command's help under
        // "kestravo NAME".
        if (helpTopic.empty())
        {
            printLine (juce::String (formatter->make_help (&tool, toolName, CLI::AppFormatMode::Normal)).trimEnd());
            return 0;
        }

        for (const auto* command : tool.get_subcommands ({}))
        {
            if (command->get_name() == helpTopic)
            {
                printLine (juce::String (formatter->make_help (command, nameOf (command), CLI::AppFormatMode::Normal)).trimEnd());
                return 0;
            }
        }
        return refuse ("unknown command '" + juce::String (helpTopic) + "'");
    }

    int refuse (const juce::String& message) const
    {
        // After "help" with an unknown name, the chosen command is help itself, so the usage
        // printed is help's.
        const auto* command = chosenCommand();
        const auto name = nameOf (command);
        printError (juce::String (name) + ": " + message);
        printError (juce::String (formatter->make_usage (command != nullptr ? command : &tool, name)).trimEnd());
        printError ("Run '" + juce::String (name) + " --help' for more information.");
        return badArguments;
    }

    CLI::App tool {
        "The instrument from the command line: its parameters, presets and fills, the analysis of a sample, "
        "offline rendering.",
        toolName
    };
    // Held by shared pointer because the App keeps the formatter it is given, and this class calls
    // it directly as well.
    std::shared_ptr<UsageFormatter> formatter = std::make_shared<UsageFormatter>();
    std::vector<ToolCommand> commands;
    CLI::App* helpCommand = nullptr;
    std::string helpTopic;
};
} // namespace

int runCommandLine (const std::vector<std::string>& words)
{
    // A fresh instance per call, so no parse results carry over between calls.
    ToolCommandLine commandLine;
    return commandLine.run (words);
}
} // namespace kv::cli
