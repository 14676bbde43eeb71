#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

class KestravoAudioProcessor;

namespace CLI
{
class App;
}

namespace kv::cli
{
// Where a command's instrument starts from: a saved state, then a preset, then a sample, then
// single parameters, in that order.
struct SoundArguments
{
    std::optional<std::string> state, preset, sample;
    std::vector<std::string> settings; // "ID=VALUE", applied in order after the preset
};

// Adds --state, --preset, --sample and --set to a command.
void addSoundOptions (CLI::App& command, SoundArguments& args);

// Applies the arguments to a new instrument; false, with the reason printed after the command's
// name, when one of them cannot be applied.
bool applySoundArguments (KestravoAudioProcessor& processor, const SoundArguments& args, const juce::String& commandName);

// A path as given on the command line, relative to the working folder.
juce::File fileFromArgument (const std::string& path);
} // namespace kv::cli
