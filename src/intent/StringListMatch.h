#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

// Tests of one text against a short list of literals (parameter ids, tags, prefixes).
// Pure functions; any thread.
namespace orlune::intent
{
// The text equals one of the values (case-sensitive).
inline bool isOneOf (const juce::String& text, std::initializer_list<const char*> values)
{
    for (const auto* value : values)
        if (text == value)
            return true;
    return false;
}

// The text starts with one of the prefixes (case-sensitive).
inline bool startsWithAny (const juce::String& text, std::initializer_list<const char*> prefixes)
{
    for (const auto* prefix : prefixes)
        if (text.startsWith (prefix))
            return true;
    return false;
}
} // namespace orlune::intent
