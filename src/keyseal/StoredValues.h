#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Reading numbers out of lock-tree properties. The tree comes from presets and host
// state, so every conversion is defined for any var: after an XML round trip numbers
// arrive as strings, and a hand-edited file may hold anything.
namespace ORLUNE::KeySeal::StoredValues
{
// The var as an integer, like juce::var's own conversion, except that doubles and 64-bit
// integers outside the int range saturate and a NaN gives the lowest int.
int toInt (const juce::var& v) noexcept;

// The var converted to double, then to float; doubles beyond the float range become
// infinities.
float toFloat (const juce::var& v) noexcept;

// A native index: an int, a 64-bit int that fits, or a string of an optional minus sign
// and decimal digits only that fits. Anything else (double, bool, void, other text) is none.
std::optional<int> readNativeIndex (const juce::var& v);
} // namespace ORLUNE::KeySeal::StoredValues
