#pragma once

#include "plugin/AudioByteSource.h"
#include "plugin/AudioFileKind.h"

namespace kv
{
// Checks what a WAV or AIFF header declares against the bytes that are really there, from the
// chunk headers alone. libsndfile quietly shortens a data chunk that runs past the end of the file
// and reads widths such as 12 bits as the next whole byte; the instrument refuses such files
// instead, as it always has, since they are damaged or not what they claim. Returns why the file
// is refused, or nothing when the header is plausible (or the kind is not WAV or AIFF).
juce::String checkPcmHeader (AudioByteSource& source, AudioFileKind kind);
} // namespace kv
