#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// True only for a JSON object. JUCE's var::isObject() is also true for arrays, which
// readers of outside JSON must tell apart. Any thread.
inline bool isJsonObject (const juce::var& value)
{
    return value.getDynamicObject() != nullptr;
}

// Deepest nesting of arrays and objects parseJsonWithinDepth accepts.
inline constexpr int kMaxJsonNesting = 64;

// Parses JSON text from outside (a preset, a state property). JUCE's parser recurses once
// per nesting level, so text nested deeper than kMaxJsonNesting is refused before it is
// parsed. Refused or invalid text gives a void var, like JSON::parse. Any thread.
juce::var parseJsonWithinDepth (const juce::String& text);
} // namespace orlune
