#pragma once

#include <juce_core/juce_core.h>

namespace orlune::online
{
// Lenient readers of the JSON the Community library and its packages carry. A value
// that is not an object behaves as an object without members. Any thread.

// The text of a string, integer, floating-point or boolean member ("1"/"0"); empty
// for anything else. Not trimmed.
juce::String getStr (const juce::var& object, const juce::Identifier& key);

// The elements of an array member as strings: strings as they are, objects by the
// first non-empty of "slug", "name", "label" (skipped when all are empty), nulls
// skipped, other values as text. Empty when the member is not an array.
juce::StringArray getStrArray (const juce::var& object, const juce::Identifier& key);
} // namespace orlune::online
