/*
 * Keeps rendered tables in a vector ordered by last use: a hit moves to the back, and a full cache
 * drops its front entry.
 */
#include "processor/forge/RenderedDesignCache.h"

#include <algorithm>

namespace ORLUNE
{
std::shared_ptr<const WavetableSet> RenderedDesignCache::find (const juce::String& designJson, int target)
{
    const auto found = std::find_if (entries.begin(), entries.end(),
                                     [&] (const Entry& e) { return e.target == target && e.designJson == designJson; });
    if (found == entries.end())
        return nullptr;
    // Entries 1 2 3 4 with a hit on 2 become 1 3 4 2.
    std::rotate (found, found + 1, entries.end());
    return entries.back().table;
}

void RenderedDesignCache::add (const juce::String& designJson, int target, std::shared_ptr<const WavetableSet> table)
{
    if (table == nullptr)
        return;
    // find has just moved the match to the back, so pop_back removes exactly that entry.
    if (find (designJson, target) != nullptr)
        entries.pop_back();
    else if (entries.size() >= kCapacity)
        entries.erase (entries.begin());
    entries.push_back ({designJson, target, std::move (table)});
}
} // namespace ORLUNE
