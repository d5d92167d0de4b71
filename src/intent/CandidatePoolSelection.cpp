/*
 * Chooses candidates greedily, one per round, until the target count is met or the pool runs out.
 * In each round scoreAgainst rates the entries not yet taken against those already selected, so
 * ratings are recomputed as the selection grows. Parameter lists and value maps are extracted once
 * up front and kept in vectors parallel to the pool and to the selection; their indexes must stay
 * aligned.
 */
#include "intent/CandidatePoolSelection.h"

#include "intent/CandidateSetDiversity.h"

#include <algorithm>

namespace orlune::intent
{
namespace
{
constexpr float kNearDuplicateSimilarity = 0.9f;
constexpr float kNearDuplicatePenalty = 0.65f;
constexpr float kFirstPickBonus = 0.5f;

// Shared entries of `a` found in `b`, over the size of their union; two empty lists count as
// identical. Exact, case-sensitive comparison.
float listSimilarity (const juce::StringArray& a, const juce::StringArray& b)
{
    // With three entries in `a` and three in `b`, two of them shared, this gives 2 / (3 - 2 + 3) =
    // 0.5. The counts are of list entries, so the result is a true set ratio only when neither
    // list repeats a text.
    const auto shared = (int)std::count_if (a.begin(), a.end(), [&] (const juce::String& s) { return b.contains (s); });
    const int denominator = a.size() - shared + b.size();
    return denominator == 0 ? 1.0f : (float)shared / (float)denominator;
}

struct Scored
{
    float score = 0.0f;
    bool nearDuplicate = false;
};

Scored scoreAgainst (const PoolCandidate& entry, const juce::StringArray& entryParams, const FinalValueMap& entryValues,
                     const juce::Array<OrluneCandidateReport>& selected, const std::vector<juce::StringArray>& selectedParams,
                     const std::vector<FinalValueMap>& selectedValues)
{
    // The bonus is the same for each entry, so the first round is decided by the pool score alone.
    if (selected.isEmpty())
        return {entry.score + kFirstPickBonus, false};

    float largestParamSimilarity = 0.0f, smallestPlanDistance = 1.0f, smallestFamilyDistance = 1.0f,
          smallestValueDistance = 1.0f;
    for (int j = 0; j < selected.size(); ++j)
    {
        const auto& other = selected.getReference (j);
        largestParamSimilarity = std::max (largestParamSimilarity, listSimilarity (entryParams, selectedParams[(size_t)j]));
        const float familySimilarity = listSimilarity (entry.report.candidatePlan.primaryParamFamilies,
                                                       other.candidatePlan.primaryParamFamilies);
        smallestFamilyDistance = std::min (smallestFamilyDistance, 1.0f - familySimilarity);
        smallestPlanDistance = std::min (smallestPlanDistance, candidatePlanDistance (entry.report, other));
        smallestValueDistance = std::min (smallestValueDistance, finalValueDistance (entryValues, selectedValues[(size_t)j]));
    }

    // Strictly greater: 9 shared of a union of 10 is not a near duplicate, 19 of 20 is.
    const bool nearDuplicate = largestParamSimilarity > kNearDuplicateSimilarity;
    // Each distance starts at 1 and can only shrink, so the bonuses add at most 0.5, less than the
    // penalty of 0.65. One close neighbour among the selected is enough to lower a term.
    return {entry.score + 0.2f * smallestPlanDistance + 0.2f * smallestFamilyDistance + 0.1f * smallestValueDistance -
                (nearDuplicate ? kNearDuplicatePenalty : 0.0f),
            nearDuplicate};
}

void markAsBestEffortFallback (OrluneCandidateReport& report)
{
    auto& diversity = report.diversity;
    diversity.bestEffortAccepted = true;
    // A count of 2 or more is kept; a lower one becomes 1.
    if (diversity.mutationPasses < 2)
        diversity.mutationPasses = 1;
    diversity.mutationReason = "pool_selection_near_param_jaccard_fallback";
    report.validationWarnings.add ("R2 pool selector accepted this candidate as a best-effort fallback after all remaining "
                                   "exact-signature-unique candidates exceeded the parameter-Jaccard target.");
}
} // namespace

CandidateSelection selectFromPool (const std::vector<PoolCandidate>& pool, int targetCount)
{
    CandidateSelection selection;
    std::vector<bool> taken (pool.size(), false);
    std::vector<juce::StringArray> poolParams;
    std::vector<FinalValueMap> poolValues;
    for (const auto& entry : pool)
    {
        poolParams.push_back (paramIdsFromReport (entry.report));
        poolValues.push_back (finalValueMapFromReport (entry.report));
    }
    std::vector<juce::StringArray> selectedParams;
    std::vector<FinalValueMap> selectedValues;

    while (selection.candidates.size() < targetCount && selection.candidates.size() < (int)pool.size())
    {
        int best = -1;
        Scored bestScore{-1000.0f, false};
        for (size_t i = 0; i < pool.size(); ++i)
        {
            if (taken[i])
                continue;
            const auto scored =
                scoreAgainst (pool[i], poolParams[i], poolValues[i], selection.reports, selectedParams, selectedValues);
            // On equal scores the earlier pool entry wins, which keeps the choice dependent on
            // pool order. A score that is not above -1000 is never picked, and a round without a
            // pick ends the loop.
            if (scored.score > bestScore.score)
            {
                best = (int)i;
                bestScore = scored;
            }
        }
        if (best < 0)
            break;

        taken[(size_t)best] = true;
        // A copy, so that the fallback marks land in the published report and not in the pool.
        auto report = pool[(size_t)best].report;
        if (bestScore.nearDuplicate)
            markAsBestEffortFallback (report);
        selection.candidates.add (pool[(size_t)best].candidate);
        selection.reports.add (std::move (report));
        // Must grow together with the reports, because scoreAgainst indexes both vectors by report
        // position.
        selectedParams.push_back (poolParams[(size_t)best]);
        selectedValues.push_back (poolValues[(size_t)best]);
    }
    return selection;
}
} // namespace orlune::intent
