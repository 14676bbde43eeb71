#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace kv
{
// Writes a file through a temporary sibling that replaces `target` only once `write` has succeeded
// and the data is flushed, so a failure never leaves half a file and never damages the old one.
// `staging` names the temporary file when the default name would be seen by someone (a folder
// scan); empty for the framework's default. The target's folder must exist.
bool writeFileSafely (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write, const juce::File& staging = {});
} // namespace kv
