#pragma once

#include "support/ScopedEnvironmentVariable.h"
#include "support/UniqueFolder.h"

#include <juce_core/juce_core.h>

namespace kv::test
{
// Points the user's home (and with it the application-data folder, where the preset library
// lives) at a fresh temporary folder for the lifetime of the object, so tests never see or touch
// the real one. The previous setting comes back afterwards.
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome() = default;
    ~ScopedTemporaryHome() { home.deleteRecursively(); }

    ScopedTemporaryHome (const ScopedTemporaryHome&) = delete;
    ScopedTemporaryHome& operator= (const ScopedTemporaryHome&) = delete;

    const juce::File& folder() const noexcept { return home; }

private:
#if JUCE_WINDOWS
    static constexpr const char* variable = "APPDATA";
#else
    static constexpr const char* variable = "HOME";
#endif

    juce::File home = createUniqueFolder ("kestravo-home");
    ScopedEnvironmentVariable setting { variable, home.getFullPathName().toStdString() };
};
} // namespace kv::test
