#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace kv
{
// The bytes of an audio file as the decoder reads them: random access by position, of a length
// fixed when the source was opened.
class AudioByteSource
{
public:
    virtual ~AudioByteSource() = default;

    virtual std::int64_t size() const noexcept = 0;

    // Copies up to `count` bytes from `position` on; returns how many were copied (0 past the end
    // or on a read error).
    virtual std::int64_t readAt (std::int64_t position, void* destination, std::int64_t count) noexcept = 0;
};

// Bytes in memory; the block must outlive the source.
std::unique_ptr<AudioByteSource> makeMemoryByteSource (const juce::MemoryBlock& bytes);

// A regular file, opened for reading. Anything else (a folder, a FIFO, a device) is refused
// before it is opened, since opening a FIFO for reading waits for a writer that may never come;
// the check is repeated on the open descriptor, so a file swapped in between is refused too.
// Empty, with the reason in `error`, when the file cannot be used.
std::unique_ptr<AudioByteSource> openRegularFile (const juce::File& file, juce::String& error);
} // namespace kv
