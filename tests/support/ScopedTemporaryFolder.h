#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kv::test
{
// Points the system's temporary folder (where the editor writes dragged fills) at a fresh folder of
// its own for the lifetime of the object, so tests see exactly what they wrote. The previous
// setting comes back afterwards.
class ScopedTemporaryFolder
{
public:
    ScopedTemporaryFolder()
        : location (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kestravo-tmp", "", false))
    {
        location.createDirectory();
        if (const char* previous = std::getenv (variable))
            previousValue = previous;
        setVariable (location.getFullPathName().toRawUTF8());
    }

    ~ScopedTemporaryFolder()
    {
        if (previousValue)
            setVariable (previousValue->c_str());
        else
            clearVariable();
        location.deleteRecursively();
    }

    ScopedTemporaryFolder (const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator= (const ScopedTemporaryFolder&) = delete;

    const juce::File& folder() const noexcept { return location; }

    juce::Array<juce::File> files() const { return location.findChildFiles (juce::File::findFilesAndDirectories, true); }

private:
#if JUCE_WINDOWS
    static constexpr const char* variable = "TMP";
    static void setVariable (const char* value)
    {
        _putenv_s (variable, value);
    }
    static void clearVariable()
    {
        _putenv_s (variable, "");
    }
#else
    static constexpr const char* variable = "TMPDIR";
    static void setVariable (const char* value)
    {
        ::setenv (variable, value, 1);
    }
    static void clearVariable()
    {
        ::unsetenv (variable);
    }
#endif

    juce::File location;
    std::optional<std::string> previousValue;
};
} // namespace kv::test
