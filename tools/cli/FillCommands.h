#pragma once

#include <juce_core/juce_core.h>

namespace kv::cli
{
// kestravo fills [--seed N] [--json]
int runFillsCommand (const juce::StringArray& args);

// kestravo export-fill INDEX [--seed N] [--tempo BPM] [--swing PCT] [--dynamics PCT] [-o FILE]
int runExportFillCommand (const juce::StringArray& args);
} // namespace kv::cli
