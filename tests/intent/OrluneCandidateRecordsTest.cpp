#include <gtest/gtest.h>

#include "intent/OrluneCandidateReport.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"

using namespace orlune::intent;

TEST (OrluneCandidateRecords, DefaultsAreTheNeutralStartValues)
{
    const OrluneCandidateReport report;
    EXPECT_FALSE (report.passed);
    EXPECT_TRUE (report.loadedPatchIndependent);
    EXPECT_TRUE (report.diversity.diversityTargetMet);
    EXPECT_TRUE (report.intentFidelity.passedIntentFidelity);
    EXPECT_EQ (report.intentFidelity.fidelityProxyVersion, "r3_2_calibrated_v0");
    EXPECT_EQ (report.intentFidelity.fidelityProxyMode, "warning");
    EXPECT_EQ (report.intentFidelity.intendedWetness, 0.2f);
    EXPECT_EQ (report.candidatePlan, VelmiraCandidatePlan{});
    EXPECT_EQ (report.variationAxis, VelmiraVariationAxis::SafeCore);
    EXPECT_EQ (report.transformTaskType, OrluneTransformTaskType::None);
    EXPECT_EQ (report.userOutcomeKind, VelmiraUserOutcomeKind::Success);

    const OrluneIntentResult result;
    EXPECT_FALSE (result.passed);
    EXPECT_FALSE (result.resolved);
    EXPECT_TRUE (result.loadedPatchIndependent);
    EXPECT_EQ (result.activePreviewCandidateIndex, -1);
    EXPECT_EQ (result.acceptedCurrentCandidateIndex, -1);

    const OrluneSeedState seed;
    EXPECT_FALSE (seed.state.isValid());
    EXPECT_EQ (seed.sourceName, "unset");
    EXPECT_EQ (OrluneIntentRequest{}.seedMode, OrluneSeedMode::CreateFromInit);
    EXPECT_FALSE (IntentFeatureFlags{}.engineEnabled);

    const OrluneCandidate candidate;
    EXPECT_EQ (candidate.generatedInfo.system, "OrluneIntentEngine");
    EXPECT_FALSE (candidate.state.isValid());
}

// Reports are copied into every stage and into the final set; a stage changing its copy must
// never reach back into the pool's report.
TEST (OrluneCandidateRecords, ReportCopiesAreDeepWhileCandidatesShareTheirState)
{
    OrluneCandidateReport source;
    source.candidatePlan.modPlan.routes.add (VelmiraModRoutePlan{});
    source.compile.parameterChanges.add ("OSC1_LEVEL: 0.500000 -> 0.700000");
    source.diversity.mutationReason = "kept";

    OrluneCandidateReport copy = source;
    copy.candidatePlan.modPlan.routes.getReference (0).depth = 0.5f;
    copy.compile.parameterChanges.set (0, "changed");
    copy.diversity.mutationReason = "changed";
    EXPECT_EQ (source.candidatePlan.modPlan.routes[0].depth, 0.0f);
    EXPECT_EQ (source.compile.parameterChanges[0], "OSC1_LEVEL: 0.500000 -> 0.700000");
    EXPECT_EQ (source.diversity.mutationReason, "kept");

    OrluneCandidate candidate;
    candidate.state = juce::ValueTree ("PARAMS_V2");
    const OrluneCandidate shared = candidate;
    candidate.state.setProperty ("x", 1, nullptr);
    EXPECT_TRUE (shared.state.hasProperty ("x"));
}
