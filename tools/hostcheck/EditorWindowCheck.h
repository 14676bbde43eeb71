#pragma once

#include "Findings.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kv::hostcheck
{
// Opens the instance's editor the way a DAW does (the framework's VST3 view in a top-level window
// on the desktop) and checks its size and that the host cannot resize it; then opens and closes it
// again and again while another thread processes audio. Needs a display.
void checkEditorWindow (Findings& f, juce::AudioPluginInstance& plugin);
} // namespace kv::hostcheck
