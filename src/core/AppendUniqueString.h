#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// Appends the trimmed value unless it is empty or the list already holds it, ignoring case.
// Any thread (on a list the caller owns).
void appendUniqueString (juce::StringArray& list, const juce::String& value);
} // namespace orlune
