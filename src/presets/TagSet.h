#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace orlune
{
// The five ordered tag lists of a preset, or of a browser query's tag filter.
struct TagSet
{
    std::vector<juce::String> type;      // sound-type tags
    std::vector<juce::String> genre;     // genre tags
    std::vector<juce::String> character; // character or timbre tags
    std::vector<juce::String> engine;    // synthesis engines used
    std::vector<juce::String> freeform;  // any other tags

    // All tags in one list: type, genre, character, engine, freeform; duplicates kept.
    std::vector<juce::String> flattenAll() const;

    bool operator== (const TagSet&) const = default;
};
} // namespace orlune
