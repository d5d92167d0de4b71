/*
 * Filters, sorts and ranks preset entries, reading the list the engine refers to and returning
 * copies. A query lower-cases its text once, keeps the entries that pass the source, text and tag
 * tests, and then sorts the copies. The likeness ranking gives each other entry a weighted score
 * of shared tags, shared analysis lists and descriptor distance, and copies out only the best
 * ones. The tag helpers and the text-and-tags match are static and need no entry list. Nothing is
 * cached, so each call sees the list as it stands.
 */
#include "presets/PresetQueryEngine.h"

#include "presets/PresetFileIdentity.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_set>

namespace orlune
{
namespace
{
// The needle must already be trimmed and lower-cased, as query() does once for the whole list;
// only the entry's side is lowered here. It matches anywhere inside a text, so "ass" finds a
// preset tagged "Bass".
bool passesText (const PresetInfo& entry, const juce::String& needle)
{
    if (needle.isEmpty())
        return true;

    for (const auto* field : { &entry.name, &entry.author, &entry.packId, &entry.description })
        if (field->toLowerCase().contains (needle))
            return true;

    for (const auto* list : { &entry.tags.type, &entry.tags.genre, &entry.tags.character, &entry.tags.engine,
                              &entry.tags.freeform })
        for (const auto& tag : *list)
            if (tag.toLowerCase().contains (needle))
                return true;

    return false;
}

// Categories are joined by "and", the tags inside one category by "or". With type {Bass, Lead} and
// genre {Techno} in the filter, an entry of type Lead and genre Techno passes, while a Lead
// without that genre fails. An empty category in the filter lets everything through.
bool passesTags (const TagSet& entryTags, const TagSet& filter)
{
    return PresetQueryEngine::anyTagMatch (entryTags.type, filter.type)
           && PresetQueryEngine::anyTagMatch (entryTags.genre, filter.genre)
           && PresetQueryEngine::anyTagMatch (entryTags.character, filter.character)
           && PresetQueryEngine::anyTagMatch (entryTags.engine, filter.engine)
           && PresetQueryEngine::anyTagMatch (entryTags.freeform, filter.freeform);
}

// NaN would break the sort's ordering; it ranks below every number.
double orderableRating (double rating)
{
    return std::isnan (rating) ? -std::numeric_limits<double>::infinity() : rating;
}

float jaccardOfIndices (const std::vector<int>& a, const std::vector<int>& b)
{
    // Two empty lists count as nothing shared rather than as equal, so presets without macro data
    // gain no likeness from it.
    if (a.empty() || b.empty())
        return 0.0f;

    const std::set<int> setA (a.begin(), a.end());
    const std::set<int> setB (b.begin(), b.end());
    int common = 0;
    for (auto value : setA)
        common += static_cast<int> (setB.count (value));

    const int unionSize = static_cast<int> (setA.size() + setB.size()) - common;
    return unionSize > 0 ? static_cast<float> (common) / static_cast<float> (unionSize) : 0.0f;
}

float square (float x) { return x * x; }

// Closeness of the sound descriptors: 0 when neither preset carries an analysis.
float descriptorCloseness (const AnalysisVector& a, const AnalysisVector& b)
{
    // Without this check two presets without an analysis would be at distance 0 and earn the full
    // 5 for data that neither has.
    if (a.isAllDefault() && b.isAllDefault())
        return 0.0f;

    // Squared distance, with the two counts damped to a tenth so that a few extra modulators do
    // not drown the 0.1-sized differences of the other terms.
    const float d = square (a.brightness - b.brightness) + square (a.movement - b.movement)
                    + square (a.noisiness - b.noisiness) + square (a.bassEnergy - b.bassEnergy)
                    + square (a.polyphony - b.polyphony)
                    + 0.1f * (square (static_cast<float> (a.lfoCount - b.lfoCount))
                              + square (static_cast<float> (a.msegCount - b.msegCount)));
    // Falls from 5 at distance 0 towards 0. A brightness gap of 0.3 and two more LFOs give d =
    // 0.09 + 0.1 * 4 = 0.49, so 5 / (1 + 0.7), about 2.94.
    return 5.0f / (1.0f + std::sqrt (d));
}

float similarityScore (const PresetInfo& reference, const PresetInfo& entry)
{
    const auto& r = reference.analysis;
    const auto& e = entry.analysis;

    // The descriptors weigh most: their 2 * 5 = 10 stands against 7.75 for all the other terms
    // together, so a perfect match scores 17.75. A new or heavier term has to keep the sum under
    // the limit of 100 below, or the best matches would tie.
    const float score = 2.0f * PresetQueryEngine::jaccardSimilarity (reference.tags.type, entry.tags.type)
                        + 1.5f * PresetQueryEngine::jaccardSimilarity (reference.tags.genre, entry.tags.genre)
                        + 1.0f * PresetQueryEngine::jaccardSimilarity (reference.tags.character, entry.tags.character)
                        + 1.5f * PresetQueryEngine::jaccardSimilarity (reference.tags.engine, entry.tags.engine)
                        + (r.forgeUsed && e.forgeUsed ? 1.0f : 0.0f)
                        + 0.5f * PresetQueryEngine::jaccardSimilarity (r.wtSets, e.wtSets)
                        + 0.25f * jaccardOfIndices (r.macroUsed, e.macroUsed)
                        + 2.0f * descriptorCloseness (r, e);

    // Ill-formed descriptors (infinities read from a sidecar) can give NaN: rank it as 0.
    return std::isnan (score) ? 0.0f : juce::jlimit (0.0f, 100.0f, score);
}
} // namespace

std::vector<PresetInfo> PresetQueryEngine::query (const QuerySpec& spec) const
{
    const auto needle = spec.text.trim().toLowerCase();

    std::vector<PresetInfo> results;
    results.reserve (entries.size());

    for (const auto& entry : entries)
    {
        if (! spec.allSources && entry.source != spec.source)
            continue;
        if (passesText (entry, needle) && passesTags (entry.tags, spec.tags))
            results.push_back (entry);
    }

    applySort (results, spec.sort);
    return results;
}

bool PresetQueryEngine::anyTagMatch (const std::vector<juce::String>& entryTags, const std::vector<juce::String>& filter)
{
    // An empty filter means no restriction, which is why passesTags can hand over all five
    // categories unconditionally.
    if (filter.empty())
        return true;

    for (const auto& wanted : filter)
    {
        const auto wantedLower = wanted.toLowerCase();
        for (const auto& tag : entryTags)
            if (tag.toLowerCase() == wantedLower)
                return true;
    }
    return false;
}

float PresetQueryEngine::jaccardSimilarity (const std::vector<juce::String>& a, const std::vector<juce::String>& b)
{
    if (a.empty() || b.empty())
        return 0.0f;

    // Sets drop repeats that differ only in case, so a tag listed twice does not count twice.
    const auto lowerSet = [] (const std::vector<juce::String>& list)
    {
        std::unordered_set<std::string> set;
        for (const auto& item : list)
            set.insert (item.toLowerCase().toStdString());
        return set;
    };

    const auto setA = lowerSet (a);
    const auto setB = lowerSet (b);
    int common = 0;
    for (const auto& item : setA)
        common += static_cast<int> (setB.count (item));

    // Shared items are in both sizes, so they are taken off once. {Bass, bass, Dark} against
    // {bass, Lead} gives sets of 2 and 2 with 1 in common: 1 / (2 + 2 - 1), about 0.33.
    const int unionSize = static_cast<int> (setA.size() + setB.size()) - common;
    return unionSize > 0 ? static_cast<float> (common) / static_cast<float> (unionSize) : 0.0f;
}

void PresetQueryEngine::applySort (std::vector<PresetInfo>& results, QuerySort sort)
{
    const auto byName = [] (const PresetInfo& a, const PresetInfo& b) { return a.name.compareIgnoreCase (b.name) < 0; };

    // Switching on the number lets a value without a case fall to the default, which leaves the
    // entries in the order query() collected them. Each comparator must be a strict ordering, as
    // std::sort requires, so equal entries have to compare false both ways.
    switch (static_cast<int> (sort))
    {
        case 0:
        case 5:
            std::sort (results.begin(), results.end(), byName);
            break;
        case 1:
            std::sort (results.begin(), results.end(),
                       [] (const PresetInfo& a, const PresetInfo& b) { return a.name.compareIgnoreCase (b.name) > 0; });
            break;
        case 2:
            std::sort (results.begin(), results.end(),
                       [] (const PresetInfo& a, const PresetInfo& b) { return a.modifiedUtc > b.modifiedUtc; });
            break;
        case 3:
            std::sort (results.begin(), results.end(),
                       [] (const PresetInfo& a, const PresetInfo& b) { return a.usageCount > b.usageCount; });
            break;
        case 4:
            std::sort (results.begin(), results.end(),
                       [] (const PresetInfo& a, const PresetInfo& b)
                       {
                           // Equal ratings fall through to the usage count: of two presets rated
                           // 4, the one used 10 times comes before the one used 3 times. Two NaN
                           // ratings both become minus infinity and so tie as well.
                           const auto ra = orderableRating (a.rating);
                           const auto rb = orderableRating (b.rating);
                           if (ra != rb)
                               return ra > rb;
                           return a.usageCount > b.usageCount;
                       });
            break;
        default:
            break; // index order
    }
}

std::vector<PresetInfo> PresetQueryEngine::similarTo (const PresetInfo& reference, int limit) const
{

    // Ranks pointers so that only the chosen entries are copied. They point into the engine's
    // list, which must not change until the copies below are made.
    std::vector<std::pair<float, const PresetInfo*>> ranked;
    ranked.reserve (entries.size());
    for (const auto& entry : entries)
        if (! isSamePresetFile (entry.stateFile, reference.stateFile))
            ranked.emplace_back (similarityScore (reference, entry), &entry);

    // A negative limit becomes 0 and one beyond the list becomes its length: with 4 candidates, -1
    // gives none and 10 gives 4. Without the clamp the sort's middle iterator could leave the
    // range.
    const auto count = static_cast<size_t> (std::clamp (limit, 0, static_cast<int> (ranked.size())));
    std::partial_sort (ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t> (count), ranked.end(),
                       [] (const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<PresetInfo> results;
    results.reserve (count);
    for (size_t i = 0; i < count; ++i)
        results.push_back (*ranked[i].second);
    return results;
}
bool PresetQueryEngine::matchesTextAndAllTags (const PresetInfo& entry, const juce::String& needle,
                                               const std::vector<juce::String>& wanted)
{
    const auto tags = entry.tags.flattenAll();
    if (needle.isNotEmpty())
    {
        const auto holds = [&needle] (const juce::String& text) { return text.toLowerCase().contains (needle); };
        if (! holds (entry.name) && ! holds (entry.author) && ! holds (entry.description) && ! holds (entry.packId)
            && std::none_of (tags.begin(), tags.end(), holds))
            return false;
    }
    // Stricter than passesTags: each wanted tag must be found, not just one per category, and the
    // category it sits in does not matter.
    for (const auto& w : wanted)
    {
        const auto trimmed = w.trim();
        if (std::none_of (tags.begin(), tags.end(),
                          [&trimmed] (const juce::String& t) { return t.trim().equalsIgnoreCase (trimmed); }))
            return false;
    }
    return true;
}
} // namespace orlune
