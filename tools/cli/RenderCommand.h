#pragma once

#include <juce_core/juce_core.h>

namespace kv::cli
{
// kestravo render --midi IN.mid --out OUT.wav [options]
int runRenderCommand (const juce::StringArray& args);
} // namespace kv::cli
