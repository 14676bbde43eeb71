#pragma once

#include "support/UniqueFolder.h"

#include <juce_core/juce_core.h>

namespace kv::test
{
// A folder of its own under the temporary folder, removed with everything in it.
class ScratchFolder
{
public:
    ScratchFolder() = default;

    ~ScratchFolder() { location.deleteRecursively(); }

    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    const juce::File& folder() const noexcept { return location; }

    juce::File file (const juce::String& name) const { return location.getChildFile (name); }

    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        auto target = file (name);
        if (bytes.isEmpty())
            target.create(); // writing no data would delete the file instead
        else
            target.replaceWithData (bytes.getData(), bytes.getSize());
        return target;
    }

private:
    juce::File location = createUniqueFolder ("kestravo-test");
};
} // namespace kv::test
