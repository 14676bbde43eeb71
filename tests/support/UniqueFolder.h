#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <random>
#include <system_error>

namespace kv::test
{
// A new, empty folder under the system's temporary folder that no other process holds. Tests run in
// parallel processes: a name checked first and created afterwards can be taken by two of them at
// once, and one's clean-up then deletes the other's files. Creating a folder fails if the name
// exists, so the folder that gets created belongs to this caller alone.
inline juce::File createUniqueFolder (const juce::String& prefix)
{
    const auto parent = juce::File::getSpecialLocation (juce::File::tempDirectory);
    parent.createDirectory();

    std::random_device entropy;
    for (;;)
    {
        const auto name = prefix + "-" + juce::String::toHexString ((juce::int64) ((std::uint64_t) entropy() << 32 | entropy()));
        const auto candidate = parent.getChildFile (name);
        std::error_code error;
        if (std::filesystem::create_directory (std::filesystem::path (candidate.getFullPathName().toStdString()), error))
            return candidate;
        if (error)
            return candidate; // the parent cannot take folders: callers see the failure when they write
    }
}
} // namespace kv::test
