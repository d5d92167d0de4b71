/*
 * Scores each preset of a snapshot against a parsed prompt, drops those without points, sorts the
 * rest and copies only the best into the result. Until that last step a score refers to its preset
 * by index, which spares copying entries that are later cut.
 */
#include "intent/IntentPresetSearch.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent
{
namespace
{
constexpr float kTypeMatchScore = 3.0f;
constexpr float kCharacterMatchScore = 1.0f;
// Brightness, movement and bass energy are all 0 for a preset never analysed.
constexpr float kAnalysedThreshold = 0.0001f;

// Falls from 1 at an exact match towards 0: a difference of 0.25 gives 1 / 1.25 = 0.8, a
// difference of 1 gives 0.5.
float closeness (float presetValue, float target) noexcept
{
    return 1.0f / (1.0f + std::abs (presetValue - target));
}

// A preset's score and the reasons for it, before the entry itself is copied into a result.
struct Score
{
    std::size_t entryIndex = 0;
    float value = 0.0f;
    juce::StringArray reasons;
};

Score scoreEntry (const OrluneIntentSpec& spec, const juce::String& typeName, const PresetSearchSnapshot::Entry& entry)
{
    Score score;
    for (const auto& tag : entry.tags.type)
        if (tag.equalsIgnoreCase (typeName))
        {
            // There is no break, so a repeated matching tag scores again.
            score.value += kTypeMatchScore;
            score.reasons.add ("type match");
        }

    for (const auto& descriptor : spec.descriptors)
        for (const auto& tag : entry.tags.character)
            if (tag.equalsIgnoreCase (descriptor))
            {
                score.value += kCharacterMatchScore;
                score.reasons.add ("character match: " + descriptor);
            }

    const auto& a = entry.analysis;
    // An analysed preset gains points however far off it is, so it passes the score filter even
    // without a tag match.
    if (a.brightness + a.movement + a.bassEnergy > kAnalysedThreshold)
        score.value += closeness (a.brightness, spec.brightness) + closeness (a.movement, spec.movement) +
                       closeness (a.bassEnergy, spec.bassEnergy);
    return score;
}
} // namespace

std::vector<IntentPresetSearchResult> IntentPresetSearch::findSeeds (const OrluneIntentSpec& spec,
                                                                     const PresetSearchSnapshot& snapshot, int limit)
{
    if (limit <= 0)
        return {};

    const juce::String typeName (soundTypeName (spec.soundType));
    std::vector<Score> scores;
    for (std::size_t i = 0; i < snapshot.entries.size(); ++i)
    {
        auto score = scoreEntry (spec, typeName, snapshot.entries[i]);
        if (score.value > 0.0f)
        {
            score.entryIndex = i;
            scores.push_back (std::move (score));
        }
    }

    // The stable sort is what keeps snapshot order among equal scores.
    std::stable_sort (scores.begin(), scores.end(), [] (const Score& a, const Score& b) { return a.value > b.value; });
    // The cast relies on the early return above; a negative limit would become a huge size.
    scores.resize (std::min (scores.size(), static_cast<std::size_t> (limit)));

    std::vector<IntentPresetSearchResult> results;
    results.reserve (scores.size());
    for (auto& score : scores)
        results.push_back ({snapshot.entries[score.entryIndex], score.value, std::move (score.reasons)});
    return results;
}
} // namespace orlune::intent
