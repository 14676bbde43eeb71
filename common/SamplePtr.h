#pragma once

#include <memory>

namespace kv
{
struct LoadedSample;

// How the message thread and the voices share the user's sample: the audio thread only copies and
// drops these references and never frees one (the shell keeps replaced samples until then).
using SamplePtr = std::shared_ptr<const LoadedSample>;
} // namespace kv
