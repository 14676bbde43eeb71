/*
 * Provides byte sources over memory or regular files behind one contract: readAt copies from an
 * absolute position, never reads past a length fixed at creation, and returns 0 for bad arguments
 * or past the end. openRegularFile checks the path with std::filesystem before opening. On POSIX
 * it checks the descriptor again after opening, so only a regular file becomes a FileByteSource;
 * on Windows a JUCE FileInputStream does the reading. Each file source owns its handle or stream
 * and releases it when destroyed.
 */
#include "plugin/AudioByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace kv
{
namespace
{
class MemoryByteSource final : public AudioByteSource
{
public:
    explicit MemoryByteSource (const juce::MemoryBlock& bytes)
        : data (static_cast<const char*> (bytes.getData())), length ((std::int64_t) bytes.getSize())
    {
    }

    std::int64_t size() const noexcept override { return length; }

    // Example: with length 10, position 8 and count 5, two bytes are copied and 2 is returned.
    std::int64_t readAt (std::int64_t position, void* destination, std::int64_t count) noexcept override
    {
        if (position < 0 || position >= length || count <= 0)
            return 0;

        const auto available = std::min (count, length - position);
        std::memcpy (destination, data + position, (size_t) available);
        return available;
    }

private:
    const char* data;
    std::int64_t length;
};

#if JUCE_WINDOWS
// Windows has no FIFOs among regular paths (pipes live under \\.\pipe\), so the framework's
// file stream serves once the path is known to be a regular file.
class FileByteSource final : public AudioByteSource
{
public:
    FileByteSource (std::unique_ptr<juce::FileInputStream> streamToOwn, std::int64_t fileSize)
        : stream (std::move (streamToOwn)), length (fileSize)
    {
    }

    std::int64_t size() const noexcept override { return length; }

    std::int64_t readAt (std::int64_t position, void* destination, std::int64_t count) noexcept override
    {
        // A failed seek counts as nothing read.
        if (position < 0 || position >= length || count <= 0 || ! stream->setPosition (position))
            return 0;

        // The cap exists because FileInputStream::read takes an int count, so one call may return
        // fewer bytes than asked for even when more remain.
        const auto wanted = (int) std::min ({ count, length - position, (std::int64_t) std::numeric_limits<int>::max() });
        // A negative result from the stream is reported as 0.
        return std::max (0, stream->read (destination, wanted));
    }

private:
    std::unique_ptr<juce::FileInputStream> stream;
    std::int64_t length; // as it was when opened, so a file that grows meanwhile cannot stretch a read
};
#else
class FileByteSource final : public AudioByteSource
{
public:
    // Takes ownership of the descriptor; copying is deleted below so that two objects never close
    // the same descriptor.
    FileByteSource (int descriptorToOwn, std::int64_t fileSize) : descriptor (descriptorToOwn), length (fileSize) {}
    ~FileByteSource() override { ::close (descriptor); }

    FileByteSource (const FileByteSource&) = delete;
    FileByteSource& operator= (const FileByteSource&) = delete;

    std::int64_t size() const noexcept override { return length; }

    std::int64_t readAt (std::int64_t position, void* destination, std::int64_t count) noexcept override
    {
        if (position < 0 || position >= length || count <= 0)
            return 0;

        auto* bytes = static_cast<char*> (destination);
        const auto wanted = std::min (count, length - position);
        std::int64_t done = 0;
        while (done < wanted)
        {
            // pread reads at an absolute offset and moves no shared file position. It may return
            // fewer bytes than asked, so the loop continues. EINTR is retried, while 0 (a file now
            // shorter than its recorded length) or an error stops the loop and returns what was
            // copied.
            const auto got = ::pread (descriptor, bytes + done, (size_t) (wanted - done), (off_t) (position + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        return done;
    }

private:
    int descriptor;
    std::int64_t length; // as it was when opened, so a file that grows meanwhile cannot stretch a read
};
#endif
} // namespace

std::unique_ptr<AudioByteSource> makeMemoryByteSource (const juce::MemoryBlock& bytes)
{
    return std::make_unique<MemoryByteSource> (bytes);
}

std::unique_ptr<AudioByteSource> openRegularFile (const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();
    // Errors are not inspected: a status that cannot be read does not count as existing, so it is
    // reported as no such file.
    std::error_code ignored;
#if JUCE_WINDOWS
    // The wide-character path keeps non-ASCII names intact on Windows.
    const std::filesystem::path nativePath (path.toWideCharPointer());
#else
    const std::filesystem::path nativePath (path.toStdString());
#endif
    const auto status = std::filesystem::status (nativePath, ignored);
    if (! std::filesystem::exists (status))
    {
        error = "no such file: " + path;
        return {};
    }
    if (! std::filesystem::is_regular_file (status))
    {
        error = "not a regular file: " + path;
        return {};
    }

#if JUCE_WINDOWS
    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
    {
        error = "cannot open " + path + ": " + stream->getStatus().getErrorMessage();
        return {};
    }
    const auto length = stream->getTotalLength();
    return std::make_unique<FileByteSource> (std::move (stream), length);
#else
    // Non-blocking, in case a FIFO took the file's place since the check above.
    const int descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
    {
        error = "cannot open " + path + ": " + juce::String (std::strerror (errno));
        return {};
    }

    struct stat opened
    {};
    // fstat looks at what was actually opened. Since no source owns the descriptor yet, it is
    // closed here before returning.
    if (::fstat (descriptor, &opened) != 0 || ! S_ISREG (opened.st_mode))
    {
        ::close (descriptor);
        error = "not a regular file: " + path;
        return {};
    }

    // The size comes from the opened descriptor at this moment; later growth of the file is not
    // seen.
    return std::make_unique<FileByteSource> (descriptor, (std::int64_t) opened.st_size);
#endif
}
} // namespace kv
