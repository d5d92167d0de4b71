/*
 * Reduces each candidate report to digests of its plan, its changed parameter ids and its final
 * values, then scores how far the candidates in a set lie from one another. The ids and values are
 * both read from the compile report's change lines, while the plan distance reads the plan itself.
 * The set pass needs two sweeps: the first fingerprints every report and counts equal signatures,
 * and the second compares each pair. Only then can it write the averages into every report and
 * judge each one against the targets. Distances run from 0 for alike to 1, whereas the Jaccard
 * index runs the other way, with 1 for equal lists.
 */
#include "intent/CandidateSetDiversity.h"

#include "core/OneLineJson.h"
#include "core/Sha256Text.h"
#include "intent/CandidatePlanDistance.h"
#include "intent/CandidateReportJson.h"
#include "intent/FilterCorePlan.h"
#include "intent/OrluneCandidateReport.h"
#include "intent/compiler/ParameterChangeLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orlune::intent
{
namespace
{
// The set targets every candidate set is measured against, besides each plan's own
// adaptive parameter-overlap target.
constexpr double kMinFamilyDistance = 0.18;
constexpr double kMinPlanDistance = 0.2;
constexpr double kMinFinalValueDistance = 0.02;

const char* const kBestEffortWarning = "3.4 bounded mutation gate accepted a best-effort four-candidate set in warning "
                                       "mode; R4 pool selection remains deferred.";

double clamp01 (double x)
{
    return x < 0.0 ? 0.0 : std::min (x, 1.0);
}

// Shared entries over the union, exact comparison; 1 for two empty lists.
double jaccardIndex (const juce::StringArray& a, const juce::StringArray& b)
{
    // The union size is right only when neither list repeats an entry, which paramIdsFromReport
    // ensures for ids. For x,y,z against y,z,w, two entries are shared, the union is 3 + 3 - 2 = 4
    // and the index is 0.5.
    int common = 0;
    for (const auto& entry : a)
        if (b.contains (entry))
            ++common;
    const int unionSize = a.size() + b.size() - common;
    return unionSize < 1 ? 1.0 : static_cast<double> (common) / unionSize;
}

// Takes both plans by value so that canonicalizing them leaves the reports, and with them the plan
// hash, untouched.
double filterTerm (VelmiraFilterCorePlan a, VelmiraFilterCorePlan b)
{
    canonicalizeFilterCorePlan (a);
    canonicalizeFilterCorePlan (b);
    if (!a.enabled && !b.enabled)
        return 0.0;

    double sum = 0.0;
    if (a.enabled != b.enabled)
        sum += 0.15;
    if (a.filterA.active != b.filterA.active)
        sum += 0.02;
    if (a.filterB.active != b.filterB.active)
        sum += 0.03;
    if (a.enabled && b.enabled)
    {
        if (!a.routing.equalsIgnoreCase (b.routing))
            sum += 0.1;
        if (a.link != b.link)
            sum += 0.1;
        // A balance gap of 1 already earns the full 0.05, while the halved keytrack gap has to
        // reach 2 for its full 0.02.
        sum += 0.05 * std::min (1.0, std::abs (static_cast<double> (a.balance) - b.balance));
        sum += 0.02 * clamp01 (0.5 * std::abs (static_cast<double> (a.keytrack) - b.keytrack));
    }
    // Stage details count only when both plans use the stage; a stage active in just one of them
    // has already been charged by the active checks above.
    if (a.filterA.active && b.filterA.active)
    {
        if (!a.filterA.role.equalsIgnoreCase (b.filterA.role))
            sum += 0.08;
        if (!a.filterA.model.equalsIgnoreCase (b.filterA.model))
            sum += 0.1;
        sum += 0.03 * stageControlDistance (a.filterA, b.filterA, false, false);
    }
    if (a.filterB.active && b.filterB.active)
    {
        if (!a.filterB.role.equalsIgnoreCase (b.filterB.role))
            sum += 0.12;
        if (!a.filterB.model.equalsIgnoreCase (b.filterB.model))
            sum += 0.15;
        // Either plan being linked, or having the band window topology, sets the flag for both, so
        // swapping the plans does not change these arguments.
        sum += 0.05 * stageControlDistance (a.filterB, b.filterB, a.link || b.link,
                                            isLinkedBandWindowTopology (a) || isLinkedBandWindowTopology (b));
    }
    return clamp01 (sum);
}

// Compares the macros by their roles, their routes and the depths of the routes both plans have.
// The three weights add up to 1.
double performanceTerm (const VelmiraPerformancePlan& a, const VelmiraPerformancePlan& b)
{
    PerformanceRouteKeys keysA, keysB;
    collectPerformanceRouteKeys (a.macros.begin(), a.macros.size(), keysA);
    collectPerformanceRouteKeys (b.macros.begin(), b.macros.size(), keysB);

    double depthSum = 0.0;
    int common = 0;
    for (const auto& [key, depthA] : keysA.depths)
    {
        const auto found = keysB.depths.find (key);
        if (found == keysB.depths.end())
            continue;
        const float depthB = found->second;
        // Opposite signs count as a full difference whatever the depths, with zero taken as
        // positive. With equal signs, a magnitude gap of 0.7 or more is full, so depths 0.2 and
        // 0.55 give 0.35 / 0.7 = 0.5.
        depthSum += (depthA < 0.0f) != (depthB < 0.0f)
                        ? 1.0
                        : std::min (1.0, std::abs (std::abs (static_cast<double> (depthA)) - std::abs (depthB)) / 0.7);
        ++common;
    }
    // Without a shared route the depth part is 0, and the difference shows in the route distance
    // instead.
    const double depthDistance = common > 0 ? depthSum / common : 0.0;
    const double raw = 0.35 * jaccardDistance (keysA.roles, keysB.roles) + 0.45 * jaccardDistance (keysA.routes, keysB.routes)
                       + 0.2 * depthDistance;
    // This 0.45 and the 0.55 given to the filter term in candidatePlanDistance keep their sum
    // within 1.
    return 0.45 * clamp01 (raw);
}

// Takes the ids and values ready made so that the set pass can reuse the same lists for its pair
// comparisons.
void fingerprintWith (OrluneCandidateReport& report, const juce::StringArray& ids, const FinalValueMap& values)
{
    auto& diversity = report.diversity;
    diversity.candidatePlanHash = hashCandidatePlan (report.candidatePlan);
    diversity.paramSetHash = sha256String (ids.joinIntoString ("|"));
    diversity.finalValueSignatureHash = hashFinalSignature (values);
    diversity.deduplicatedWriteCount = ids.size();
}
} // namespace

juce::StringArray paramIdsFromReport (const OrluneCandidateReport& report)
{
    juce::StringArray ids;
    for (const auto& line : report.compile.parameterChanges)
        if (const auto id = changeLineParamId (line); id.isNotEmpty())
            ids.addIfNotAlreadyThere (id);
    // Sorting makes the joined text, and so the parameter set hash, independent of the order in
    // which the changes were made.
    ids.sort (false);
    return ids;
}

FinalValueMap finalValueMapFromReport (const OrluneCandidateReport& report)
{
    FinalValueMap values;
    for (const auto& line : report.compile.parameterChanges)
    {
        const auto id = changeLineParamId (line);
        const auto value = finalValueFromChange (line);
        // A later line for the same id replaces the earlier value. A line with an id but no value
        // is skipped here yet still counts in paramIdsFromReport, so the map can hold fewer ids
        // than that list.
        if (id.isNotEmpty() && value.isNotEmpty())
            values[id] = value;
    }
    return values;
}

juce::String hashCandidatePlan (const VelmiraCandidatePlan& plan)
{
    return sha256String (toOneLineJson (candidatePlanToVar (plan)));
}

juce::String finalSignatureText (const FinalValueMap& values)
{
    juce::String text;
    // Fixed decimals make "0.5" and "0.50" sign alike, and 0.123456 and 0.123457 both become
    // 0.12346, so differences that small count as duplicates.
    for (const auto& [id, value] : values)
        text << id << "=" << juce::String (value.getDoubleValue(), 5) << ";";
    return text;
}

juce::String hashFinalSignature (const FinalValueMap& values)
{
    return sha256String (finalSignatureText (values));
}

void fingerprintCandidate (OrluneCandidateReport& report)
{
    fingerprintWith (report, paramIdsFromReport (report), finalValueMapFromReport (report));
}

float candidatePlanDistance (const OrluneCandidateReport& a, const OrluneCandidateReport& b)
{
    const auto& planA = a.candidatePlan;
    const auto& planB = b.candidatePlan;
    // The family weights here and below add up to 1, with the variation axis the heaviest at 0.3.
    // Changing one means rebalancing the others, or the clamp starts hiding differences.
    double family = 0.18 * (1.0 - jaccardIndex (planA.bodyOverlays, planB.bodyOverlays));
    if (a.variationAxis != b.variationAxis)
        family += 0.3;
    if (planA.fxPlan.delayStyle != planB.fxPlan.delayStyle)
        family += 0.11;
    if (planA.fxPlan.reverbStyle != planB.fxPlan.reverbStyle)
        family += 0.11;
    if (planA.fxPlan.modulationStyle != planB.fxPlan.modulationStyle)
        family += 0.08;
    if (planA.modPlan.routeFamily != planB.modPlan.routeFamily)
        family += 0.15;
    if (planA.textureFamily != planB.textureFamily)
        family += 0.07;
    family = clamp01 (family);

    // Filter and macro differences close at most a quarter of the gap the family terms leave.
    const double structure = 0.55 * filterTerm (planA.filterCorePlan, planB.filterCorePlan)
                             + performanceTerm (planA.performancePlan, planB.performancePlan);
    // If only the axis differs and structure is 0.4, the result is 0.3 + 0.7 * 0.25 * 0.4 = 0.37.
    // With equal families, structure alone cannot exceed 0.25.
    return static_cast<float> (clamp01 (family + (1.0 - family) * 0.25 * structure));
}

float finalValueDistance (const FinalValueMap& a, const FinalValueMap& b)
{
    double sum = 0.0;
    int unionSize = 0;
    for (const auto& [id, text] : a)
    {
        ++unionSize;
        const auto other = b.find (id);
        if (other == b.end())
        {
            sum += 1.0;
            continue;
        }
        const double x = text.getDoubleValue();
        const double y = other->second.getDoubleValue();
        // The added 1 avoids dividing by zero and softens gaps between small values: 0 against 1
        // gives 0.5, about the same as 100 against 200. Values of opposite sign can pass 1, as -10
        // against 10 gives 20 / 11, hence the cap.
        sum += std::min (1.0, std::abs (x - y) / (std::max (std::abs (x), std::abs (y)) + 1.0));
    }
    // Shared ids were counted in the first loop, so this one adds only those that b alone has.
    for (const auto& entry : b)
        if (a.find (entry.first) == a.end())
        {
            ++unionSize;
            sum += 1.0;
        }
    return unionSize > 0 ? static_cast<float> (sum / unionSize) : 0.0f;
}

void applyCandidateSetDiversity (juce::Array<OrluneCandidateReport>& reports)
{
    const int count = reports.size();
    if (count == 0)
        return;

    std::vector<juce::StringArray> ids;
    std::vector<FinalValueMap> values;
    std::map<juce::String, int> signatureCounts;
    ids.reserve (static_cast<size_t> (count));
    values.reserve (static_cast<size_t> (count));
    for (auto& report : reports)
    {
        ids.push_back (paramIdsFromReport (report));
        values.push_back (finalValueMapFromReport (report));
        fingerprintWith (report, ids.back(), values.back());
        // The count includes the report itself, so 1 means a unique signature and 2 or more a
        // duplicate.
        ++signatureCounts[report.diversity.finalValueSignatureHash];
    }

    double sumJaccard = 0.0, maxJaccard = 0.0, sumFamilyGap = 0.0, sumPlan = 0.0, sumValue = 0.0;
    int pairs = 0;
    // Visits each unordered pair once, so four candidates make six pairs.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
        {
            const auto& a = reports.getReference (i);
            const auto& b = reports.getReference (j);
            const double jaccard = jaccardIndex (ids[(size_t) i], ids[(size_t) j]);
            sumJaccard += jaccard;
            maxJaccard = std::max (maxJaccard, jaccard);
            sumFamilyGap += 1.0 - jaccardIndex (a.candidatePlan.primaryParamFamilies, b.candidatePlan.primaryParamFamilies);
            sumPlan += candidatePlanDistance (a, b);
            sumValue += finalValueDistance (values[(size_t) i], values[(size_t) j]);
            ++pairs;
        }
    // A single candidate has no pairs and all means stay 0, which is below the family and plan
    // minimums, so it takes the best-effort path.
    const double meanJaccard = pairs > 0 ? sumJaccard / pairs : 0.0;
    const double meanFamilyGap = pairs > 0 ? sumFamilyGap / pairs : 0.0;
    const double meanPlan = pairs > 0 ? sumPlan / pairs : 0.0;
    const double meanValue = pairs > 0 ? sumValue / pairs : 0.0;

    for (auto& report : reports)
    {
        auto& diversity = report.diversity;
        diversity.avgPairwiseParamJaccard = static_cast<float> (meanJaccard);
        diversity.maxPairwiseParamJaccard = static_cast<float> (maxJaccard);
        diversity.familyDistance = static_cast<float> (meanFamilyGap);
        diversity.planDistance = static_cast<float> (meanPlan);
        diversity.finalValueDistance = static_cast<float> (meanValue);
        // The averages are the same in every report, but the duplicate count and the overlap
        // target are its own, so one set can hold both reports that meet the target and reports
        // that miss it.
        const int duplicates = signatureCounts[diversity.finalValueSignatureHash];
        diversity.signatureDuplicateCount = duplicates;
        diversity.duplicateSignatureCount = duplicates;

        const double target = report.candidatePlan.adaptiveDiversityTarget;
        diversity.diversityTargetMet = meanJaccard <= target && meanValue >= kMinFinalValueDistance && duplicates < 2
                                       && meanPlan >= kMinPlanDistance && meanFamilyGap >= kMinFamilyDistance;
        if (diversity.diversityTargetMet)
            continue;

        const int budget = report.candidatePlan.maxMutationPasses;
        // Any positive budget is recorded as 1, while zero or a negative one is copied as it is.
        diversity.mutationPasses = budget > 0 ? 1 : budget;
        diversity.bestEffortAccepted = true;
        // The first failed check names the reason even when several fail, so the order of these
        // branches sets their priority. The last branch needs no test because the other four
        // conditions have been ruled out by then.
        if (duplicates >= 2)
            diversity.mutationReason = "duplicate_final_value_signature";
        else if (meanJaccard > target)
            diversity.mutationReason = "avg_param_jaccard_above_adaptive_target";
        else if (meanFamilyGap < kMinFamilyDistance)
            diversity.mutationReason = "family_distance_below_p0_target";
        else if (meanPlan < kMinPlanDistance)
            diversity.mutationReason = "plan_distance_below_p0_target";
        else
            diversity.mutationReason = "final_value_distance_below_p0_target";
        report.validationWarnings.add (kBestEffortWarning);
    }
}
} // namespace orlune::intent
