#pragma once

#include "presets/PresetInfo.h"
#include "presets/QuerySpec.h"

#include <vector>

namespace orlune
{
// Answers the browser's and the preset manager's questions about the preset index:
// which entries match a source, a search text and tag filters, in which order, and
// which presets sound most like a given one. Reads the index's entry list in place
// (PresetIndex::getEntries), without copying or locking it; results are copies.
// Message thread only.
class PresetQueryEngine
{
public:
    explicit PresetQueryEngine (const std::vector<PresetInfo>& indexEntries) : entries (indexEntries) {}

    // The matching entries in the requested order.
    std::vector<PresetInfo> query (const QuerySpec& spec) const;

    // At most `limit` entries ranked by likeness to `reference`, most alike first; the
    // reference itself (same state file) is never among them.
    std::vector<PresetInfo> similarTo (const PresetInfo& reference, int limit) const;

    // True when `filter` is empty or shares a whole tag with `entryTags`, ignoring case.
    static bool anyTagMatch (const std::vector<juce::String>& entryTags, const std::vector<juce::String>& filter);

    // The Installed source's filter: `needle` (trimmed, lower case) empty or inside the
    // entry's name, author, description, pack id or one of its tags, ignoring case; and each
    // `wanted` tag among the entry's tags in any category (trimmed, ignoring case).
    static bool matchesTextAndAllTags (const PresetInfo& entry, const juce::String& needle,
                                       const std::vector<juce::String>& wanted);

    // |A ∩ B| / |A ∪ B| of the lower-cased sets; 0 when either list is empty.
    static float jaccardSimilarity (const std::vector<juce::String>& a, const std::vector<juce::String>& b);

    // Sorts `results` in place by `sort` (not stable).
    static void applySort (std::vector<PresetInfo>& results, QuerySort sort);

private:
    const std::vector<PresetInfo>& entries;
};
} // namespace orlune
