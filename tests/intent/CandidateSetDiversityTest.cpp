/*
 * Checks how a set of candidate reports is compared, fingerprinted and judged against its
 * diversity targets. The tests build reports from parameter change lines, hand them to
 * applyCandidateSetDiversity in one array, and read the verdict from each report's diversity
 * field, because the set is judged as a whole but annotated in place. Later tests take the steps
 * singly: change lines become a map of final values, the map a signature text, and the text a
 * digest. Expected plan distances are written out as products of weights, so a changed weight
 * shows up here.
 */
#include <gtest/gtest.h>

#include "core/OneLineJson.h"
#include "core/Sha256Text.h"
#include "intent/CandidateReportJson.h"
#include "intent/CandidateSetDiversity.h"
#include "intent/OrluneCandidateReport.h"

using namespace orlune::intent;

namespace
{
// Compared as a whole string, so a change to the wording has to be made here too.
const char* const kBestEffortWarning = "3.4 bounded mutation gate accepted a best-effort four-candidate set in warning "
                                       "mode; R4 pool selection remains deferred.";

// Lines have the form "ID: old -> new"; the rest of the report keeps its defaults, so equal lists
// give equal reports.
OrluneCandidateReport withChanges (std::initializer_list<const char*> lines)
{
    OrluneCandidateReport report;
    for (const auto* line : lines)
        report.compile.parameterChanges.add (line);
    return report;
}
} // namespace

TEST (CandidateSetDiversity, SingleReportMissesTheFamilyTargetAndIsAcceptedBestEffort)
{
    juce::Array<OrluneCandidateReport> reports{withChanges ({"OSC1_LEVEL: 0.500000 -> 0.700000"})};
    applyCandidateSetDiversity (reports);

    const auto& report = reports.getReference (0);
    const auto& diversity = report.diversity;
    // A lone report has no partner to compare with, and the measures are then exactly zero rather
    // than undefined.
    for (const float measure : {diversity.avgPairwiseParamJaccard, diversity.maxPairwiseParamJaccard,
                                diversity.familyDistance, diversity.planDistance, diversity.finalValueDistance})
        EXPECT_EQ (measure, 0.0f);
    // The count includes the report itself, so a signature found once counts 1.
    EXPECT_EQ (diversity.signatureDuplicateCount, 1);
    EXPECT_FALSE (diversity.diversityTargetMet);
    // An overlap of 0 misses nothing, but a family distance of 0 does, which makes it the reason
    // named.
    EXPECT_EQ (diversity.mutationReason, "family_distance_below_p0_target");
    EXPECT_EQ (diversity.mutationPasses, 1);
    EXPECT_TRUE (diversity.bestEffortAccepted);
    // Comparing the whole list also proves that the warning is added once and stands alone.
    EXPECT_EQ (report.validationWarnings, juce::StringArray (kBestEffortWarning));
    EXPECT_EQ (diversity.deduplicatedWriteCount, 1);

    juce::Array<OrluneCandidateReport> none;
    applyCandidateSetDiversity (none);
    EXPECT_TRUE (none.isEmpty());
}

TEST (CandidateSetDiversity, DuplicateSignaturesAndFullOverlapNameTheFirstMissedTarget)
{
    struct Case
    {
        const char* name;
        OrluneCandidateReport a, b;
        int maxMutationPasses;
        const char* reason;
        // Expected to stay at 1 where 2 passes are allowed, and at 0 where none is.
        int mutationPasses;
    };
    // The rows pin the order of the checks. Identical reports also overlap fully in their ids, yet
    // the duplicate signature is the reason named. In the third row both reports end at A=0.50000,
    // although the old values and the spelling differ. In the last row the ids match in another
    // order, an overlap of 2/2 = 1, but 1 against 3 keeps the signatures apart, so the overlap is
    // named.
    const Case cases[] = {
        {"identical", withChanges ({"A: 0 -> 1.000000"}), withChanges ({"A: 0 -> 1.000000"}), 2,
         "duplicate_final_value_signature", 1},
        {"both empty", withChanges ({}), withChanges ({}), 2, "duplicate_final_value_signature", 1},
        {"same values written differently", withChanges ({"A: 0 -> 0.5"}), withChanges ({"A: 1 -> 0.500000"}), 0,
         "duplicate_final_value_signature", 0},
        {"same ids, other values", withChanges ({"A: 0 -> 1.000000", "B: 0 -> 1.000000"}),
         withChanges ({"B: 0 -> 3.000000", "A: 0 -> 3.000000"}), 2, "avg_param_jaccard_above_adaptive_target", 1},
    };
    for (const auto& c : cases)
    {
        // The array holds copies, so the const rows stay as they are while the limit and the
        // results are written.
        juce::Array<OrluneCandidateReport> reports{c.a, c.b};
        for (auto& report : reports)
            report.candidatePlan.maxMutationPasses = c.maxMutationPasses;
        applyCandidateSetDiversity (reports);
        for (const auto& report : reports)
        {
            EXPECT_EQ (report.diversity.mutationReason, c.reason) << c.name;
            EXPECT_EQ (report.diversity.mutationPasses, c.mutationPasses) << c.name;
            EXPECT_TRUE (report.diversity.bestEffortAccepted) << c.name;
        }
    }
}

TEST (CandidateSetDiversity, ADistinctSetMeetsItsTargetsAndKeepsItsMutationFields)
{
    // The reports share 0 of 2 ids, which gives an overlap of 0, and each id is missing on the
    // other side, which gives a final value distance of 1.
    juce::Array<OrluneCandidateReport> reports{withChanges ({"A: 0 -> 1.000000"}), withChanges ({"B: 0 -> 1.000000"})};
    reports.getReference (0).variationAxis = VelmiraVariationAxis::MotionMatrix;
    reports.getReference (0).candidatePlan.primaryParamFamilies.add ("filter");
    reports.getReference (1).candidatePlan.primaryParamFamilies.add ("fx");
    // Set before the call as a marker: a set that meets its targets must leave an earlier reason
    // alone.
    reports.getReference (1).diversity.mutationReason = "kept";
    applyCandidateSetDiversity (reports);

    for (const auto& report : reports)
    {
        EXPECT_TRUE (report.diversity.diversityTargetMet);
        EXPECT_FLOAT_EQ (report.diversity.avgPairwiseParamJaccard, 0.0f);
        EXPECT_FLOAT_EQ (report.diversity.familyDistance, 1.0f);
        EXPECT_FLOAT_EQ (report.diversity.finalValueDistance, 1.0f);
        // A differing variation axis is worth 0.3 by itself, as the plan distance test below
        // shows, so this is a lower bound.
        EXPECT_GE (report.diversity.planDistance, 0.3f);
        EXPECT_TRUE (report.validationWarnings.isEmpty());
    }
    EXPECT_EQ (reports[1].diversity.mutationReason, "kept");
}

TEST (CandidateSetDiversity, FinalValueViewsDistancesAndSignatures)
{
    EXPECT_FLOAT_EQ (finalValueDistance ({{"A", "1.0"}}, {{"A", "3.0"}}), 0.5f);
    // An id held by one side counts as a full difference even when its value is 0, so a missing
    // entry is not read as zero.
    EXPECT_FLOAT_EQ (finalValueDistance ({{"A", "0"}}, {}), 1.0f);
    EXPECT_FLOAT_EQ (finalValueDistance ({}, {}), 0.0f);

    EXPECT_EQ (finalSignatureText ({{"OSC1_LEVEL", "0.5"}}), "OSC1_LEVEL=0.50000;");
    // Values are normalised to five decimals before hashing, so the spelling of a number does not
    // reach the digest.
    EXPECT_EQ (hashFinalSignature ({{"OSC1_LEVEL", "0.5"}}), hashFinalSignature ({{"OSC1_LEVEL", "0.500000"}}));
    EXPECT_EQ (hashFinalSignature ({}), orlune::sha256String (""));
    // Five decimals of the double nearest the text; an exact tie goes to the even digit.
    EXPECT_EQ (finalSignatureText ({{"A", "0.015625"}, {"B", "-2"}}), "A=0.01562;B=-2.00000;");

    // A line without a colon and one with an empty id are skipped. FILTER1_CUTOFF is written twice
    // and the later 7000 wins; DELAY_MIX ends at 0 and still counts as changed.
    const auto report = withChanges ({"FILTER1_CUTOFF: 100.000000 -> 5000.000000", "no colon here",
                                      ": 1 -> 2", "FILTER1_CUTOFF: 5000.000000 -> 7000.000000",
                                      "DELAY_MIX: 0.300000 -> 0.000000"});
    EXPECT_EQ (paramIdsFromReport (report), juce::StringArray ("DELAY_MIX", "FILTER1_CUTOFF"));
    const FinalValueMap expected{{"DELAY_MIX", "0.000000"}, {"FILTER1_CUTOFF", "7000.000000"}};
    EXPECT_EQ (finalValueMapFromReport (report), expected);

    // The set of changed ids is sorted, so the write order does not change its digest.
    auto a = withChanges ({"B: 0 -> 1", "A: 0 -> 1"});
    auto b = withChanges ({"A: 0 -> 2", "B: 0 -> 2"});
    // The hashes are empty of meaning until this call fills them from the change lines.
    fingerprintCandidate (a);
    fingerprintCandidate (b);
    EXPECT_EQ (a.diversity.paramSetHash, b.diversity.paramSetHash);
    EXPECT_EQ (a.diversity.paramSetHash, orlune::sha256String ("A|B"));
    EXPECT_NE (a.diversity.finalValueSignatureHash, b.diversity.finalValueSignatureHash);
}

TEST (CandidateSetDiversity, PlanHashDigestsThePlanSubDocument)
{
    auto report = withChanges ({"A: 0 -> 1"});
    report.candidatePlan.bodyOverlays.add ("sub_weight");
    report.candidatePlan.filterCorePlan.enabled = true;
    fingerprintCandidate (report);

    const auto expected = orlune::sha256String (orlune::toOneLineJson (candidatePlanToVar (report.candidatePlan)));
    EXPECT_EQ (report.diversity.candidatePlanHash, expected);
    EXPECT_TRUE (report.diversity.candidatePlanHash.startsWith ("sha256:"));
    // Seven characters of "sha256:" and 64 hexadecimal digits for the 32 bytes.
    EXPECT_EQ (report.diversity.candidatePlanHash.length(), 7 + 64);

    // The copy carries the old hash along, so it must be fingerprinted again before the comparison
    // says anything.
    auto other = report;
    other.candidatePlan.textureFamily = "metallic";
    fingerprintCandidate (other);
    EXPECT_NE (other.diversity.candidatePlanHash, expected);
}

TEST (CandidateSetDiversity, PlanDistanceIsDominatedByTheFamilyTerms)
{
    OrluneCandidateReport a;
    EXPECT_FLOAT_EQ (candidatePlanDistance (a, a), 0.0f);

    auto b = a;
    b.variationAxis = VelmiraVariationAxis::FXDepth;
    EXPECT_FLOAT_EQ (candidatePlanDistance (a, b), 0.3f);

    // Filter differences close only part of the remaining gap: 0.3 + 0.7 * 0.25 * 0.55 * 0.15.
    b.candidatePlan.filterCorePlan.enabled = true;
    // The axis has already used up 0.3, so further differences are scaled by the 0.7 that is left:
    // 0.7 * 0.25 * 0.55 * 0.15 is about 0.0144, for a total of about 0.3144. This keeps the sum
    // from passing 1.
    EXPECT_NEAR (candidatePlanDistance (a, b), 0.3 + 0.7 * 0.25 * 0.55 * (0.15 + 0.0), 1e-6);

    // A macro on another role and destination: roles and keys differ fully.
    auto c = a;
    VelmiraMacroPlan macro;
    macro.appliedMacroIndex = 1;
    macro.role = "filter_sweep";
    macro.routes.add (VelmiraMacroRoutePlan{"Cutoff1", 0.3f, true, false, 9});
    c.candidatePlan.performancePlan.macros.add (macro);
    // The axis is unchanged here, so nothing scales the rest down: 0.25 * 0.45 * 0.8 = 0.09.
    EXPECT_NEAR (candidatePlanDistance (a, c), 0.25 * 0.45 * (0.35 + 0.45), 1e-6);
}
