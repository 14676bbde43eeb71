#pragma once

#include "support/ScopedEnvironmentVariable.h"
#include "support/UniqueFolder.h"

#include <juce_core/juce_core.h>

namespace kv::test
{
// Points the system's temporary folder (where the editor writes dragged fills) at a fresh folder of
// its own for the lifetime of the object, so tests see exactly what they wrote. The previous
// setting comes back afterwards.
class ScopedTemporaryFolder
{
public:
    ScopedTemporaryFolder() = default;
    ~ScopedTemporaryFolder() { location.deleteRecursively(); }

    ScopedTemporaryFolder (const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator= (const ScopedTemporaryFolder&) = delete;

    const juce::File& folder() const noexcept { return location; }

    juce::Array<juce::File> files() const { return location.findChildFiles (juce::File::findFilesAndDirectories, true); }

private:
#if JUCE_WINDOWS
    static constexpr const char* variable = "TMP";
#else
    static constexpr const char* variable = "TMPDIR";
#endif

    juce::File location = createUniqueFolder ("kestravo-tmp");
    ScopedEnvironmentVariable setting { variable, location.getFullPathName().toStdString() };
};
} // namespace kv::test
