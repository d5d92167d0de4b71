/*
 * Feeds hand-built compile results to the patch validator and checks how it sorts each problem:
 * hard error, warning, repair issue or diagnostic. One complete sound state is built per suite; a
 * test takes a result over a copy of it, plants a fault in the state, the change log, the plan or
 * the recipe, then reads the report. The untouched state is handed to the validator as well, so
 * tests may alter only their copies. Recipe and flags are fixture members, to be set before the
 * validate call they are meant for.
 */
#include <gtest/gtest.h>

#include "intent/IntentCatalogs.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrlunePatchRecipe.h"
#include "intent/OrlunePatchValidator.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/OrluneCompileResult.h"
#include "intent/compiler/PerformanceRouteEvaluation.h"
#include "presets/PresetCompatibilityAnalyzer.h"
#include "processor/PluginProcessor.h"

#include <memory>

using namespace orlune::intent;
using orlune::test::setParam;
using orlune::test::setRoute;

namespace
{
// Validates compile results over a copy of a real processor's whole sound (2139 parameters).
class OrlunePatchValidatorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The processor lives only for this function. What the tests keep is the state tree, which
        // is reference-counted and so outlives it.
        MirewhelpAudioProcessor processor;
        fullState = new juce::ValueTree (processor.createCanonicalFullSoundState());
    }
    static void TearDownTestSuite()
    {
        delete fullState;
        fullState = nullptr;
    }

    // Each change is a log line of the form "ID: old -> new". The lines only go into the report
    // and leave the state alone, so a test about an actual value must also call setParam.
    OrluneCompileResult compiled (std::initializer_list<const char*> changes = {}) const
    {
        OrluneCompileResult result;
        result.success = true;
        // Assigning a ValueTree shares its data. Without the deep copy, a setParam on one result
        // would also change the shared state that later tests start from.
        result.state = fullState->createCopy();
        for (const auto* line : changes)
            result.report.parameterChanges.add (line);
        return result;
    }

    // Reads the recipe and flags as they stand at the call, and uses a new validator each time, so
    // two calls in one test share no validator state.
    OrluneCandidateReport validate (const OrluneCompileResult& result) const
    {
        return OrlunePatchValidator().validate (result, recipe, *fullState, catalogs, {}, flags);
    }

    // True only when the message is in both lists, plain in one and prefixed in the other. A false
    // result therefore does not prove that neither list has it.
    static bool hasError (const OrluneCandidateReport& report, const juce::String& message)
    {
        return report.validationErrors.contains (message) && report.hardValidationErrors.contains ("[HardReject] " + message);
    }

    // Shared by the whole suite, so it must be treated as read-only. The members below belong to
    // one test, since gtest makes a new fixture object for each, but they do carry over between
    // loop passes inside a test.
    static inline juce::ValueTree* fullState = nullptr;
    OrlunePatchRecipe recipe;
    IntentCatalogs catalogs = makeIntentCatalogs();
    IntentFeatureFlags flags;
};

// A macro on macro 1 with applied routes placed in MOD9, MOD10, ...
VelmiraMacroPlan macroWith (juce::ValueTree& state, std::initializer_list<std::pair<const char*, float>> routes)
{
    // Plan and state are filled together, so they agree unless a test breaks one side. The state
    // passed in must belong to the same result that receives the returned macro.
    VelmiraMacroPlan macro;
    macro.macroIndex = macro.requestedMacroIndex = macro.appliedMacroIndex = 1;
    macro.role = "motion";
    // Routes take consecutive slots: Cutoff1 followed by Resonance1 lands in MOD9 and MOD10.
    int slot = 9;
    for (const auto& [destination, depth] : routes)
    {
        macro.routes.add (VelmiraMacroRoutePlan{destination, depth, true, false, slot});
        // The lookup result is dereferenced directly, so route names must be ones
        // destinationForName knows.
        setRoute (state, slot, 16, *velmiraperf::destinationForName (destination), depth);
        ++slot;
    }
    return macro;
}
} // namespace

TEST_F (OrlunePatchValidatorTest, CleanCompilePassesWithAFreshIdAndTheRenderNote)
{
    const auto report = validate (compiled());
    EXPECT_TRUE (report.passed);
    EXPECT_TRUE (report.hardValidationErrors.isEmpty()) << report.hardValidationErrors.joinIntoString ("\n");
    // Compares the whole list, so an extra diagnostic on a clean compile fails here too.
    EXPECT_EQ (report.validationDiagnostics,
               juce::StringArray ("[DiagnosticOnly] Render validation not enabled for this developer prototype."));

    const auto id = report.candidateId;
    ASSERT_TRUE (id.startsWith ("candidate_"));
    // The prefix "candidate_" has 10 characters and 32 hex digits follow, 42 in all.
    EXPECT_EQ (id.length(), 10 + 32);
    EXPECT_TRUE (id.substring (10).containsOnly ("0123456789abcdef")) << id;
    // An equal compile result must still get another id, so the id cannot be a plain hash of the
    // content.
    EXPECT_NE (validate (compiled()).candidateId, id);

    flags.renderValidationWarnings = true;
    EXPECT_TRUE (validate (compiled()).validationDiagnostics.contains (
        "[DiagnosticOnly] Developer prototype: render validation is not implemented yet."));
}

TEST_F (OrlunePatchValidatorTest, InvalidStateAndCompileErrorsAreFiledBySeverity)
{
    // A default-constructed result holds an invalid tree. Success is set to true so that the state
    // alone causes the rejection.
    OrluneCompileResult invalid;
    invalid.success = true;
    const auto invalidReport = validate (invalid);
    EXPECT_FALSE (invalidReport.passed);
    EXPECT_TRUE (hasError (invalidReport, "Compile failed or candidate state is invalid."));

    struct Case
    {
        bool transform;
        const char* error;
        // Serves as both input and expectation: it sets the compile's success flag and says
        // whether the error should end up as a diagnostic.
        bool diagnostic;
    };
    // The first and third rows carry the same text. It is a diagnostic for a successful Transform
    // and a hard error for a failed compile outside Transform mode, so the wording alone does not
    // decide the severity.
    const Case cases[] = {
        {true, "Rejected Zero-Change Transform candidate: no approved APVTS parameter changed.", true},
        {true, "Candidate changed FEWER THAN 1 approved APVTS parameters for seed mode VariationOfCurrent.", true},
        {false, "Rejected Zero-Change Transform candidate: no approved APVTS parameter changed.", false},
        {true, "Rejected no-op Velmira candidate: final write count is zero.", false},
    };
    for (const auto& c : cases)
    {
        recipe.transformMode = c.transform;
        auto result = compiled();
        result.success = c.diagnostic;
        result.report.errors.add (c.error);
        const auto report = validate (result);
        EXPECT_EQ (report.validationDiagnostics.contains ("[DiagnosticOnly] " + juce::String (c.error)), c.diagnostic) << c.error;
        EXPECT_EQ (hasError (report, c.error), !c.diagnostic) << c.error;
        EXPECT_EQ (report.passed, c.diagnostic) << c.error;
    }
}

TEST_F (OrlunePatchValidatorTest, ParameterWritesMustBeApprovedAndInRangeInSinglePrecision)
{
    const juce::String rangeError = "Candidate parameter is missing, non-finite, or outside its approved range: FILTER1_RESONANCE";
    struct Case
    {
        float value;
        bool fails;
    };
    // 1.00001f is stored as about 1.0000100136. In float, 1.0f + 0.00001f rounds to that same
    // value, so a limit compared in single precision accepts it, while a double comparison with
    // 1.00001 would reject it. The other two values lie clearly outside, one at each end.
    for (const auto& c : {Case{1.00001f, false}, Case{1.00002f, true}, Case{-0.00002f, true}})
    {
        // The log line is the same in all three cases. Only the value in the state differs, and
        // that is what decides the outcome.
        auto result = compiled ({"FILTER1_RESONANCE: 0.000000 -> 1.000000"});
        setParam (result.state, "FILTER1_RESONANCE", c.value);
        EXPECT_EQ (hasError (validate (result), rangeError), c.fails) << c.value;
    }

    // Three lines give two errors: the repeated id is reported once, and the line without a colon
    // is reported with an empty id.
    const auto report = validate (compiled ({"NOT_APPROVED: 0 -> 1", "NOT_APPROVED: 1 -> 2", "no colon"}));
    EXPECT_FALSE (report.passed);
    EXPECT_EQ (report.validationErrors,
               juce::StringArray ("Candidate contains an unsupported parameter write: NOT_APPROVED",
                                  "Candidate contains an unsupported parameter write: "));
}

TEST_F (OrlunePatchValidatorTest, RouteSlotWritesNeedTheirOwnCompleteRouteAction)
{
    const juce::String incomplete = "Incomplete Velmira modulation route write rejected for MOD3; SRC/DST/DEPTH must be "
                                    "owned by the same route action.";
    // Both slots get a depth write without source or destination, but an error is expected only
    // for MOD3. The last check makes sure MOD12 is not mentioned in any error.
    auto result = compiled ({"MOD3_DEPTH: 0.000000 -> 0.300000", "MOD12_DEPTH: 0.000000 -> 0.300000"});
    EXPECT_TRUE (hasError (validate (result), incomplete));

    // A route action for another slot must not excuse MOD3. The result is reused, so this action
    // is still present when the MOD3 one is added below.
    result.report.appliedActions.add ("Applied complete Velmira mod route wobble in MOD4 (P0 MOD1-8)");
    EXPECT_TRUE (hasError (validate (result), incomplete));

    result.report.appliedActions.add ("Applied complete Velmira mod route wobble in MOD3 (P0 MOD1-8)");
    const auto report = validate (result);
    EXPECT_FALSE (hasError (report, incomplete));
    EXPECT_FALSE (report.validationErrors.joinIntoString ("|").contains ("MOD12"));
}

TEST_F (OrlunePatchValidatorTest, SuppressedEffectsAllowOnlyTheirSilencingWrites)
{
    recipe.candidatePlan.fxPlan.suppressed.add ("space");
    recipe.candidatePlan.fxPlan.suppressed.add ("chorus");
    struct Case
    {
        const char* line;
        bool rejected;
    };
    // Lowering a mix is not enough: 0.3 -> 0.0 passes while 0.3 -> 0.1 is rejected. Bypass may go
    // on but not off, and taking a rate to 0 does not count as silencing.
    const Case cases[] = {
        {"REVERB_BYPASS: 0.000000 -> 1.000000", false}, {"DELAY_MIX: 0.300000 -> 0.000000", false},
        {"REVERB_MIX: 0.300000 -> 0.100000", true},     {"REVERB_BYPASS: 1.000000 -> 0.000000", true},
        {"PHASER_RATE: 0.300000 -> 0.000000", true},    {"CHORUS_MIX: 0.300000 -> 0.000000", false},
    };
    for (const auto& c : cases)
    {
        auto result = compiled ({c.line});
        const auto errors = validate (result).validationErrors.joinIntoString ("|");
        // Looks only for the contract message about this line, so other errors in the report do
        // not affect the outcome.
        EXPECT_EQ (errors.contains ("contract remained violated after repair: " + juce::String (c.line)), c.rejected)
            << c.line << " -> " << errors;
    }
}

TEST_F (OrlunePatchValidatorTest, MixOnlyDelayPlanIsRepairIssueThenWarningOrReject)
{
    recipe.candidatePlan.fxPlan.delayStyle = "tape_echo";
    for (const bool transform : {true, false})
    {
        recipe.transformMode = transform;
        auto report = validate (compiled ({"DELAY_MIX: 0.000000 -> 0.300000"}));
        // The repair issue is expected in both modes. Only the final verdict differs: a warning
        // for a Transform, a hard error otherwise.
        EXPECT_TRUE (report.repairValidationIssues.contains (
            "[RepairAndRevalidate] Explicit delay plan remained mix-only after secondary-control repair."));
        EXPECT_EQ (report.validationWarnings.contains (
                       "[AcceptWithWarning] Audible aligned delay Transform accepted with mix-only quality warning."),
                   transform);
        EXPECT_EQ (hasError (report, "Explicit delay plan rejected as mix-only after repair; secondary delay control was "
                                     "not changed."),
                   !transform);

        // Any id that begins with DELAY_TIME counts as a secondary control.
        report = validate (compiled ({"DELAY_MIX: 0.000000 -> 0.300000", "DELAY_TIME: 100.000000 -> 200.000000"}));
        EXPECT_TRUE (report.repairValidationIssues.isEmpty());
    }
}

TEST_F (OrlunePatchValidatorTest, FilterCoreContractsAreCheckedOnTheCanonicalPlan)
{
    const juce::String combError = "Comb Filter-B Drive escaped the 0.5-centred polarity/diffusion domain.";
    // The accepted range is centred on 0.5 and reaches 0.12 to either side. 0.3799995 is a hair
    // under 0.38 and still passes, so the lower edge has a small tolerance; 0.379 is beyond it.
    for (const auto& [drive, fails] : {std::pair{0.3799995f, false}, std::pair{0.379f, true}, std::pair{0.62f, false}})
    {
        auto result = compiled();
        auto& plan = result.filterCorePlan;
        plan.enabled = true;
        plan.filterA.active = true;
        plan.filterB.active = true;
        plan.filterB.role = "body_color";
        plan.filterB.model = "comb";
        plan.filterB.drive = drive;
        plan.balance = 0.5f;
        const auto report = validate (result);
        EXPECT_EQ (hasError (report, combError), fails) << drive;
        // The exact count shows that the rest of this plan is valid and the drive is the only
        // fault.
        EXPECT_EQ (report.validationErrors.size(), fails ? 1 : 0) << report.validationErrors.joinIntoString ("|");
    }

    // A disabled plan raises nothing but is still kept in canonical form.
    auto result = compiled();
    result.filterCorePlan.filterB.model = "COMB";
    result.filterCorePlan.balance = 0.7f;
    const auto report = validate (result);
    EXPECT_TRUE (report.passed);
    EXPECT_EQ (report.candidatePlan.filterCorePlan.filterB.model, "comb");
    EXPECT_EQ (report.candidatePlan.filterCorePlan.balance, 0.0f);

    auto inactiveB = compiled();
    inactiveB.filterCorePlan.enabled = true;
    inactiveB.filterCorePlan.filterA.active = true;
    // Filter B is never activated here. In an enabled plan a balance of just 0.000002 is enough
    // for the error, whereas the disabled plan above passed with 0.7 and had it reset to 0.
    inactiveB.filterCorePlan.balance = 0.000002f;
    EXPECT_TRUE (hasError (validate (inactiveB), "Inactive Filter-B contradicts FILTER CORE topology state."));
}

TEST_F (OrlunePatchValidatorTest, MacroDepthPolicyTightensWithASecondRoute)
{
    const juce::String depthError = "Applied performance route violates the R1.2 depth policy.";

    auto alone = compiled();
    alone.performancePlan.macros.add (macroWith (alone.state, {{"Cutoff1", 0.34f}}));
    const auto aloneReport = validate (alone);
    EXPECT_FALSE (hasError (aloneReport, depthError)) << aloneReport.validationErrors.joinIntoString ("|");

    auto paired = compiled();
    // The Cutoff1 depth of 0.34 that passed alone now comes with a second route, and the depth
    // error appears.
    paired.performancePlan.macros.add (macroWith (paired.state, {{"Cutoff1", 0.34f}, {"Resonance1", 0.2f}}));
    EXPECT_TRUE (hasError (validate (paired), depthError));

    auto resonance = compiled();
    // Smaller in size than the 0.34 accepted on Cutoff1, yet rejected, so the policy is not one
    // magnitude limit for every route.
    resonance.performancePlan.macros.add (macroWith (resonance.state, {{"Resonance1", -0.29f}}));
    EXPECT_TRUE (hasError (validate (resonance), depthError));

    auto outOfRange = compiled();
    auto macro = macroWith (outOfRange.state, {{"Cutoff1", 0.3f}});
    // Only the applied index leaves the range; the requested one stays 1. The exact comparison
    // below also requires that the macro's route adds no error of its own.
    macro.appliedMacroIndex = 9;
    outOfRange.performancePlan.macros.add (macro);
    EXPECT_EQ (validate (outOfRange).validationErrors,
               juce::StringArray ("Materialized performance Macro has no valid applied identity."));

    auto mismatch = compiled();
    mismatch.performancePlan.macros.add (macroWith (mismatch.state, {{"Cutoff1", 0.3f}}));
    // Destination and depth still match the plan, so a different source alone must be enough to
    // report the mismatch.
    setParam (mismatch.state, "MOD9_SRC", 17.0f);
    EXPECT_TRUE (hasError (validate (mismatch), "Applied performance route does not match post-compile SRC/DST/DEPTH state."));
}
