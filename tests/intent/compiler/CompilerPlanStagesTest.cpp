/*
 * Calls the filter core and performance stages of the patch compiler directly with hand-built
 * plans and checks the tree, the report and the applied plan together. The trees come from
 * readyState, and a refusal is proved by comparing the tree with a deep copy taken before the
 * call. Catalogues with one row removed show where the two stages differ: the filter stage loses a
 * single write and carries on, while the performance stage writes nothing.
 */
#include <gtest/gtest.h>

#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PerformancePlanDecision.h"

using namespace orlune::intent;
using orlune::test::dualFilterPlan;
using orlune::test::readyState;
using orlune::test::specFor;

namespace
{
// The colon is part of the match: a report line opens with the id and a colon, so an id that is
// merely the beginning of a longer one does not count.
bool changed (const OrluneCompileReport& report, const juce::String& id)
{
    for (const auto& line : report.parameterChanges)
        if (line.startsWith (id + ":"))
            return true;
    return false;
}

// Counts a whole family of ids, so "MOD9_" takes in SRC, DST and DEPTH and gives 3 for one written
// route.
int changesStartingWith (const OrluneCompileReport& report, const juce::String& prefix)
{
    int count = 0;
    for (const auto& line : report.parameterChanges)
        count += line.startsWith (prefix) ? 1 : 0;
    return count;
}

// Builds a new catalogue from the full one's rows, leaving out this id; an id without a row gives
// back the same set of rows.
IntentParameterCatalog catalogWithout (const juce::String& id)
{
    const IntentParameterCatalog full;
    std::vector<IntentApprovedParameter> rows;
    for (const auto& row : full.rows())
        if (row.id != id)
            rows.push_back (row);
    return IntentParameterCatalog (rows);
}
} // namespace

TEST (CompilerFilterCoreStage, WritesTheDecidedFilterOrRefusesTheWholePlan)
{
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;

    auto single = dualFilterPlan();
    // dualFilterPlan switches both stages on. With B off, no FILTER2_ parameter may be written.
    single.filterB.active = false;
    // readyState stores 1000 Hz, so 800 Hz shows up as a real change in both the report and the
    // tree.
    single.filterA.cutoffHz = 800.0f;
    auto state = readyState();
    OrluneCompileReport report;
    VelmiraFilterCorePlan applied;
    compiler.applyFilterCorePlan (state, single, catalog, report, applied);
    EXPECT_EQ (applied.strategyId, "single_stage_safe");
    EXPECT_EQ (changesStartingWith (report, "FILTER2_"), 0);
    EXPECT_TRUE (changed (report, "FILTER1_CUTOFF"));
    EXPECT_FLOAT_EQ (*readNativeParamValue (state, "FILTER1_CUTOFF"), 800.0f);
    EXPECT_TRUE (report.appliedActions.contains ("Applied deterministic FILTER CORE architecture plan."));
    EXPECT_TRUE (report.errors.isEmpty());

    // A Link outside the linkable models: one error, nothing written, no success line.
    auto formant = dualFilterPlan();
    formant.link = true;
    formant.filterA.model = "formant";
    auto untouched = readyState();
    // A plain ValueTree copy shares its data with the original, so the snapshot needs createCopy
    // or it would follow any later write and the comparison would prove nothing.
    const auto before = untouched.createCopy();
    OrluneCompileReport refused;
    compiler.applyFilterCorePlan (untouched, formant, catalog, refused, applied);
    EXPECT_EQ (refused.errors, juce::StringArray ("FILTER CORE plan rejected: Link requested for a model outside the "
                                                  "automatic Link domain."));
    EXPECT_TRUE (refused.parameterChanges.isEmpty());
    EXPECT_TRUE (refused.appliedActions.isEmpty());
    EXPECT_TRUE (untouched.isEquivalentTo (before));

    // A lost catalogue row costs only its own write.
    auto partial = readyState();
    OrluneCompileReport partialReport;
    compiler.applyFilterCorePlan (partial, dualFilterPlan(), catalogWithout ("KEYTRACK"), partialReport, applied);
    EXPECT_EQ (partialReport.errors,
               juce::StringArray ("FILTER CORE plan rejected: approved parameter missing from catalog: KEYTRACK"));
    EXPECT_TRUE (changed (partialReport, "FILTER2_TYPE"));
    EXPECT_TRUE (partialReport.appliedActions.contains ("Applied deterministic FILTER CORE architecture plan."));
}

TEST (CompilerFilterCoreStage, APreviewLeavesTheCandidateAlone)
{
    const OrlunePatchCompiler compiler;
    const IntentParameterCatalog catalog;
    const auto candidate = readyState();
    const auto before = candidate.createCopy();

    auto plan = dualFilterPlan();
    plan.filterB.model = "comb";
    // This drive is not passed through as it stands: 0.9 in the plan is expected as 0.62 in the
    // preview, next to type 7 for the comb model.
    plan.filterB.drive = 0.9f;
    VelmiraFilterCorePlan applied;
    const auto preview = compiler.previewFilterCorePlan (candidate, plan, catalog, applied);
    EXPECT_EQ (applied.strategyId, "serial_body_comb");
    EXPECT_FLOAT_EQ (*readNativeParamValue (preview, "FILTER2_DRIVE"), 0.62f);
    EXPECT_FLOAT_EQ (*readNativeParamValue (preview, "FILTER2_TYPE"), 7.0f);
    EXPECT_TRUE (candidate.isEquivalentTo (before));

    // An invalid candidate tree has to give an invalid preview, not a new tree holding just the
    // plan's parameters.
    EXPECT_FALSE (compiler.previewFilterCorePlan ({}, plan, catalog, applied).isValid());
}

TEST (CompilerPerformanceStage, WritesRoutesAndLabelsOrNothing)
{
    const OrlunePatchCompiler compiler;
    const auto spec = specFor (SoundType::pad);
    const auto filter = dualFilterPlan();
    VelmiraPerformancePlan plan;
    VelmiraMacroPlan bright;
    bright.macroIndex = 1;
    bright.label = "Bright";
    bright.role = "brightness";
    bright.routes.add ({"Cutoff1", 0.25f});
    bright.routes.add ({"Pitch", 0.2f}); // refused: not a performance destination
    plan.macros.add (bright);

    auto state = readyState();
    OrluneCompileReport report;
    report.degradationReasons.add ("dedicated_plate_algorithm_unavailable"); // an earlier stage's reason
    VelmiraPerformancePlan applied;
    compiler.applyPerformancePlan (state, {}, "CreateFromInit", spec, VelmiraVariationAxis::SafeCore, false, plan,
                                   filter, IntentParameterCatalog(), report, applied);
    // The accepted route lands in slot 9, clear of slots 1 to 4 that readyState fills. Cutoff1
    // becomes destination 8 and the plan's depth of 0.25 arrives unchanged.
    EXPECT_FLOAT_EQ (*readNativeParamValue (state, "MOD9_SRC"), 16.0f);
    EXPECT_FLOAT_EQ (*readNativeParamValue (state, "MOD9_DST"), 8.0f);
    EXPECT_FLOAT_EQ (*readNativeParamValue (state, "MOD9_DEPTH"), 0.25f);
    EXPECT_EQ (state.getProperty ("MACRO1_LABEL").toString(), "Bright");
    EXPECT_EQ (changesStartingWith (report, "MOD9_"), 3);
    EXPECT_EQ (report.appliedActions[report.appliedActions.size() - 1], kPerformancePlanAppliedLine);
    // The stage appends to the reasons it finds, and the count covers the whole list: one earlier
    // reason plus one new one makes 2.
    EXPECT_EQ (report.degradationReasons,
               juce::StringArray ("dedicated_plate_algorithm_unavailable", "destination_not_allowlisted"));
    EXPECT_EQ (report.degradationCount, 2);
    EXPECT_TRUE (report.skippedActions.contains ("Performance plan degraded: destination_not_allowlisted"));
    EXPECT_EQ (applied.macrosApplied, 1);
    EXPECT_EQ (applied.routesSkipped, 1);

    // An empty plan still closes the stage.
    auto quiet = readyState();
    OrluneCompileReport quietReport;
    compiler.applyPerformancePlan (quiet, {}, "CreateFromInit", spec, VelmiraVariationAxis::SafeCore, false, {}, filter,
                                   IntentParameterCatalog(), quietReport, applied);
    EXPECT_EQ (quietReport.appliedActions, juce::StringArray (kPerformancePlanAppliedLine));
    EXPECT_TRUE (quietReport.parameterChanges.isEmpty());

    // A queued route parameter without its catalogue row: nothing at all is written.
    auto guarded = readyState();
    const auto before = guarded.createCopy();
    OrluneCompileReport lost;
    // Just the SRC row is gone, while DST and DEPTH stay approved. The check therefore has to
    // cover the queued writes before the first of them is made, or the slot would be left half
    // written.
    compiler.applyPerformancePlan (guarded, {}, "CreateFromInit", spec, VelmiraVariationAxis::SafeCore, false, plan,
                                   filter, catalogWithout ("MOD9_SRC"), lost, applied);
    EXPECT_EQ (lost.errors,
               juce::StringArray ("Performance compiler pre-write validation lost catalog authority for MOD9_SRC."));
    EXPECT_TRUE (guarded.isEquivalentTo (before));
    EXPECT_TRUE (lost.parameterChanges.isEmpty());
    EXPECT_FALSE (lost.appliedActions.contains (kPerformancePlanAppliedLine));
    // The count is 1 although the tree was not touched, so it cannot tell a caller that the routes
    // were written; the errors have to be read as well.
    EXPECT_EQ (applied.macrosApplied, 1);
}
