#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace orlune
{
// The sounds of recent loads, oldest first, at most `maxEntries` of them. A load that repeats
// the newest entry's sound (equivalent trees) is not recorded again. Message thread only.
class PresetHistory
{
public:
    struct Entry
    {
        juce::ValueTree state; // a deep copy
        juce::String name;
    };

    explicit PresetHistory (int maxEntriesToKeep) : maxEntries (maxEntriesToKeep) {}

    // Records a deep copy of `state` with `name`; an invalid tree records nothing.
    void push (const juce::ValueTree& state, juce::String name);

    const std::vector<Entry>& getEntries() const noexcept { return entries; }
    int getMaxEntries() const noexcept { return maxEntries; }

private:
    std::vector<Entry> entries;
    int maxEntries;
};
} // namespace orlune
