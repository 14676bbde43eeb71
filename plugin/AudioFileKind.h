#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <span>

namespace kv
{
// The kinds of audio file the sample import reads. libsndfile knows many more formats; bytes that
// do not start like one of these are refused before any of its parsers sees them, so only these
// five parsers ever meet outside data.
enum class AudioFileKind
{
    wav,
    aiff,
    flac,
    oggVorbis,
    mpeg
};

// Every kind, in the order bytes of unknown kind are offered to them.
inline constexpr AudioFileKind allAudioFileKinds[] = { AudioFileKind::wav, AudioFileKind::aiff, AudioFileKind::flac,
                                                       AudioFileKind::oggVorbis, AudioFileKind::mpeg };

// How many leading bytes `startsLike` looks at.
constexpr size_t audioFileHeadBytes = 12;

// The kind a file name's ending claims, in any letter case; none for other endings.
std::optional<AudioFileKind> audioFileKindForName (const juce::String& fileName);

// The name reports give the kind ("WAV file", "FLAC file" …).
juce::String audioFileKindName (AudioFileKind kind);

// True when the first bytes look like the kind: its magic number, or for MPEG audio, which has
// none, an ID3 tag or a frame header (otherwise any bytes pass for a few frames of noise).
bool startsLike (AudioFileKind kind, std::span<const std::uint8_t> head) noexcept;

// True when libsndfile's format word (container and encoding) is one this kind is read as.
bool isReadAs (AudioFileKind kind, int sndfileFormat) noexcept;
} // namespace kv
