#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace orlune::test
{
// Sets (or, with nullptr, unsets) an environment variable for one scope and then puts back
// what was there before, unset included.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* variableName, const char* value)
        : name (variableName)
    {
        if (const char* old = std::getenv (name.c_str()))
            previous = old;

        if (value == nullptr)
            ::unsetenv (name.c_str());
        else
            ::setenv (name.c_str(), value, 1);
    }

    ~ScopedEnvironmentVariable()
    {
        if (previous)
            ::setenv (name.c_str(), previous->c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};
} // namespace orlune::test
