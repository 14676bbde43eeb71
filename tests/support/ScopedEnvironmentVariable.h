/*
 * Sets one environment variable for a scope and puts it back on destruction: the constructor
 * records the old value, or its absence, before writing, and the destructor writes it back or
 * removes the variable.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace kv::test
{
// Sets an environment variable for the lifetime of the object; the previous value (or its
// absence) comes back afterwards.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const std::string& value) : name (variableName)
    {
        // A null from getenv leaves previousValue empty, which later means remove rather than
        // restore.
        if (const char* previous = std::getenv (name))
            previousValue = previous;
        set (value.c_str());
    }

    ~ScopedEnvironmentVariable()
    {
        if (previousValue)
            set (previousValue->c_str());
        else
            clear();
    }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
#if defined(_WIN32)
    void set (const char* value)
    {
        _putenv_s (name, value);
    }
    void clear()
    {
        _putenv_s (name, "");
    }
#else
    void set (const char* value)
    {
        ::setenv (name, value, 1);
    }
    void clear()
    {
        ::unsetenv (name);
    }
#endif

    // Only the pointer is kept, so the caller's string must outlive this object.
    const char* name;
    std::optional<std::string> previousValue;
};
} // namespace kv::test
