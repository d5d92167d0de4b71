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
} // namespace orlune
