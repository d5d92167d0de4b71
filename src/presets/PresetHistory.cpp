/*
 * Appends a deep copy of each sound unless it matches the newest entry, then trims from the front:
 * with a limit of 3, a fourth push erases entry 0.
 */
#include "presets/PresetHistory.h"

namespace orlune
{
void PresetHistory::push (const juce::ValueTree& state, juce::String name)
{
    if (!state.isValid())
        return;

    auto copy = state.createCopy();
    if (!entries.empty() && entries.back().state.isEquivalentTo (copy))
        return;

    entries.push_back ({std::move (copy), std::move (name)});

    const auto limit = (size_t)std::max (0, maxEntries);
    if (entries.size() > limit)
        entries.erase (entries.begin(), entries.end() - (std::ptrdiff_t)limit);
}
} // namespace orlune
