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

// A numeric member as a 32-bit integer (a fraction cut toward zero, saturated at the
// limits); a string member by the leading decimal number of its trimmed text (optional
// sign, then digits), 0 when it begins with none and `fallback` when it is empty;
// `fallback` for anything else.
int getInt (const juce::var& object, const juce::Identifier& key, int fallback);

// The same for 64-bit values, except that empty text gives 0 like any text without a
// number (every caller passes 0 as the fallback).
juce::int64 getInt64 (const juce::var& object, const juce::Identifier& key, juce::int64 fallback);
} // namespace orlune::online
