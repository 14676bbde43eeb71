#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kv::test
{
// Points the user's home (and with it the application-data folder, where the preset library
// lives) at a fresh temporary folder for the lifetime of the object, so tests never see or touch
// the real one. The previous setting comes back afterwards.
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome() : home (juce::File::createTempFile ("kestravo-home"))
    {
        home.createDirectory();
        if (const char* previous = std::getenv (variable))
            previousValue = previous;
        setVariable (home.getFullPathName().toRawUTF8());
    }

    ~ScopedTemporaryHome()
    {
        if (previousValue)
            setVariable (previousValue->c_str());
        else
            clearVariable();
        home.deleteRecursively();
    }

    ScopedTemporaryHome (const ScopedTemporaryHome&) = delete;
    ScopedTemporaryHome& operator= (const ScopedTemporaryHome&) = delete;

    const juce::File& folder() const noexcept { return home; }

private:
#if JUCE_WINDOWS
    static constexpr const char* variable = "APPDATA";
    static void setVariable (const char* value)
    {
        _putenv_s (variable, value);
    }
    static void clearVariable()
    {
        _putenv_s (variable, "");
    }
#else
    static constexpr const char* variable = "HOME";
    static void setVariable (const char* value)
    {
        ::setenv (variable, value, 1);
    }
    static void clearVariable()
    {
        ::unsetenv (variable);
    }
#endif

    juce::File home;
    std::optional<std::string> previousValue;
};
} // namespace kv::test
