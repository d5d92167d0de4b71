/*
 * Checks the intent engine end to end: each test builds a request and a seed, runs one or more
 * generations through the rig, and compares the returned result with exact reasons, counts and
 * messages. Many tests hand in a script that says, per attempt index, which parameter writes the
 * compile step yields, and that records the indices planned. Tests that pass no script run the
 * real planner and compiler on a real state. Refusals at the gates come first, then Create and
 * Transform runs, duplicates, cleanups and guards, and last real prompts, unreadable seeds and the
 * processor's own state.
 */
#include "intent/OrluneIntentEngine.h"

#include "intent/GenerationFixtures.h"
#include "intent/IntentFidelityScorer.h"
#include "intent/IntentParameterCatalog.h"
#include "intent/OrluneInitStateProvider.h"
#include "processor/state/undo/UndoHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace orlune::intent
{
namespace
{
using Kind = VelmiraUserOutcomeKind;
using test::ScriptedGeneration;

class IntentEngineTest : public test::GenerationRig
{
protected:
    // Every published candidate carries its report three times over, under its own id.
    static void expectReportsAttached (const OrluneIntentResult& result)
    {
        // An ASSERT in this helper leaves only the helper, not the calling test, and an empty list
        // passes without a check. Callers therefore test the number of candidates themselves.
        for (const auto& candidate : result.candidates)
        {
            // A report that does not parse as a JSON object fails on the next line, which prints
            // the raw text; the lookups by key below need an object.
            const auto report = reportOf (candidate);
            ASSERT_TRUE (report.isObject()) << candidate.reportJson;
            EXPECT_EQ (candidate.id, report["candidateId"].toString());
            EXPECT_TRUE (candidate.id.startsWith ("candidate_"));
            EXPECT_EQ (candidate.generatedInfo.candidateReportJson, candidate.reportJson);
            // The optional has to be asserted before the next line dereferences it.
            ASSERT_TRUE (candidate.presetInfo.generated.has_value());
            EXPECT_EQ (candidate.presetInfo.generated->candidateReportJson, candidate.reportJson);
            EXPECT_TRUE (candidate.state.isValid());
        }
    }

    // Gives an empty list when the report has no validationWarnings array, so a caller that looks
    // for a warning fails its expectation instead of reading through a null pointer.
    static juce::StringArray warningsOf (const juce::var& report)
    {
        juce::StringArray warnings;
        if (const auto* list = report["validationWarnings"].getArray())
            for (const auto& w : *list)
                warnings.add (w.toString());
        return warnings;
    }
};

TEST_F (IntentEngineTest, GatesEndTheCallInOrderWithoutFallingBack)
{
    // One row per gate. The flags describe the input, while reason and kind are the outcome
    // expected from it.
    struct Case
    {
        const char* name;
        const char* prompt;
        bool transform;
        bool flagsOn;
        // False switches the seed to RetrievalSeed while the request keeps its own mode, so the
        // two disagree.
        bool seedModeMatches;
        bool seedValid;
        bool resolver;
        // Says whether the seed is marked as independent of the loaded patch. The blank Transform
        // row sets it to false and still ends with the empty-prompt reason.
        bool independent;
        const char* reason;
        Kind kind;
    };
    // Apart from the mode used, a row normally breaks a single condition, so its reason points at
    // one gate. The mismatch row breaks two on purpose: the seed is also invalid, and getting the
    // mismatch text shows that the mode is compared before the state is looked at.
    const Case cases[]{
        {"engine off", "warm pad", false, false, true, true, true, true, "Orlune intent engine is disabled by feature flag.",
         Kind::HardSafetyFailure},
        {"blank Create", "   ", false, true, true, true, true, true, "Prompt is empty.", Kind::HardSafetyFailure},
        {"blank Transform", " \t ", true, true, true, true, true, false,
         "Transform prompt was empty; no candidate generation was attempted.", Kind::SafeNoMutation},
        {"mismatch before invalid seed", "warm pad", false, true, false, false, true, true,
         "Seed mode mismatch. No silent fallback was used.", Kind::HardSafetyFailure},
        {"invalid seed", "warm pad", false, true, true, false, true, true,
         "Selected seed state is invalid. No silent fallback was used.", Kind::HardSafetyFailure},
        {"no resolver", "warm pad", false, true, true, true, false, true, "VELMIRA_COMPATIBILITY_RESOLVER_MISSING",
         Kind::HardSafetyFailure},
        {"Create on the loaded patch", "warm pad", false, true, true, true, true, false,
         "CreateFromInit requires a loaded-patch-independent init seed. No current patch fallback was used.",
         Kind::HardSafetyFailure},
    };

    for (const auto& c : cases)
    {
        // A fresh script per row keeps plannedIndices limited to this row, so the emptiness check
        // below cannot be upset by an earlier one.
        ScriptedGeneration script;
        // A default-constructed ValueTree reports itself as invalid, which is what the
        // invalid-seed gate has to notice.
        auto seed = GenerationRig::seed (c.transform, c.seedValid ? wholeSound() : juce::ValueTree());
        if (!c.seedModeMatches)
            seed.seedMode = OrluneSeedMode::RetrievalSeed;
        seed.loadedPatchIndependent = c.independent;
        auto flags = enabled();
        flags.engineEnabled = c.flagsOn;

        // The 4 is the number of candidates asked for; the flags and the resolver switch come
        // after it.
        const auto result = generate (request (c.prompt, c.transform), seed, script.stages(), 4, flags, c.resolver);

        // A refused call still comes back as resolved. Callers have to read passed, not resolved,
        // to learn whether there is something to use.
        EXPECT_TRUE (result.resolved) << c.name;
        EXPECT_FALSE (result.passed) << c.name;
        EXPECT_EQ (result.error, c.reason) << c.name;
        EXPECT_EQ (result.developerFailureReason, c.reason) << c.name;
        EXPECT_EQ (result.userOutcomeKind, c.kind) << c.name;
        EXPECT_FALSE (result.userMessage.isEmpty()) << c.name;
        // No planned index means that the gate ended the call before the first attempt, not that
        // attempts ran and were thrown away.
        EXPECT_TRUE (script.plannedIndices.empty()) << c.name;
        EXPECT_TRUE (result.candidates.isEmpty()) << c.name;
    }

    // The same blank prompt ends differently by mode: a Transform reports an unchanged patch and a
    // task type, a Create asks for a description.
    ScriptedGeneration script;
    const auto blank = generate (request ("  ", true), seed (true), script.stages());
    EXPECT_EQ (blank.transformTaskType, OrluneTransformTaskType::UnknownNoMutation);
    EXPECT_EQ (blank.finalFailureReason, "unknown_no_mutation");
    EXPECT_EQ (blank.userMessage, "Velmira couldn't confidently map that Transform. Your patch is unchanged.");
    EXPECT_EQ (generate (request ("  ", false), seed (false), script.stages()).userMessage,
               "Describe a sound before using Create.");
}

TEST_F (IntentEngineTest, ATransformThatDescribesANewSoundSuggestsCreateWithoutAnyAttempt)
{
    ScriptedGeneration script;
    auto r = request ("create a new warm pad", true);
    // Choosing the mode by hand does not override the suggestion. The choice shows up only at the
    // end of the developer reason checked below.
    r.manuallySelectedMode = true;

    const auto result = generate (r, seed (true), script.stages());

    EXPECT_EQ (result.userOutcomeKind, Kind::SuggestCreate);
    EXPECT_EQ (result.transformTaskType, OrluneTransformTaskType::NewSoundInTransform);
    EXPECT_EQ (result.finalFailureReason, "new_sound_in_transform");
    EXPECT_TRUE (result.developerFailureReason.endsWith ("manuallySelectedMode=true"));
    EXPECT_EQ (result.attemptedCandidateCount, 0);
    EXPECT_TRUE (script.plannedIndices.empty());
}

TEST_F (IntentEngineTest, ACreateOfFourRunsTwelveAttemptsAndPublishesFourNamedCandidates)
{
    ScriptedGeneration script;
    // All twelve attempts get a valid, distinct result, so any candidate missing from the
    // published set was left out by selection and not by a rejection.
    for (int i = 0; i < 12; ++i)
        script.scriptValid ({i});

    const auto result = generate (request ("warm evolving pad", false), seed (false), script.stages());

    EXPECT_TRUE (result.passed);
    EXPECT_TRUE (result.error.isEmpty());
    EXPECT_EQ (result.userOutcomeKind, Kind::Success);
    EXPECT_EQ (result.userMessage,
               "Generated four preview candidates. Preview one, then Accept as Current to Transform or Save Preset.");
    // A Create does not stop once it has enough: four valid results exist after index 3, yet all
    // twelve indices are planned, in order and once each. A Transform behaves differently, as the
    // repair tests further down show.
    EXPECT_EQ (script.plannedIndices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ (result.attemptedCandidateCount, 12);
    // There is a recipe for each attempt, published or not, so this number follows the twelve
    // attempts and not the four candidates.
    EXPECT_EQ (result.recipes.size(), 12);
    EXPECT_EQ (result.actualCandidateCount, 4);
    ASSERT_EQ (result.candidates.size(), 4);
    expectReportsAttached (result);

    for (const auto& candidate : result.candidates)
    {
        EXPECT_EQ (candidate.presetInfo.name, "Generated Orlune Preset");
        EXPECT_EQ (candidate.presetInfo.author, "Orlune Intent Engine");
        EXPECT_EQ (candidate.presetInfo.packId, "Generated");
        EXPECT_EQ (candidate.presetInfo.description, "Generated from local deterministic intent.");
        const auto report = reportOf (candidate);
        // The final verdict and the attempt total belong to the whole run and are known only when
        // the last attempt is done. Each candidate's report still has to carry them, so reports
        // cannot be final at the moment a candidate is built.
        EXPECT_TRUE ((bool)report["finalResultPassed"]);
        EXPECT_EQ ((int)report["attemptedCandidateCount"], 12);
        EXPECT_EQ (report["seedSourceName"].toString(), "processor_parameter_defaults_from_createLayout");
    }
}

TEST_F (IntentEngineTest, ACreateShortOfItsTargetFailsButKeepsItsCandidatesWithDiagnostics)
{
    ScriptedGeneration script;
    // Indices without a script compile to no writes at all. With twelve attempts and three
    // scripted ones, the other nine are rejected as changing nothing, which gives the 9 expected
    // twice below.
    script.scriptValid ({1, 5, 9});

    const auto result = generate (request ("warm evolving pad", false), seed (false), script.stages());

    EXPECT_FALSE (result.passed);
    EXPECT_EQ (result.userOutcomeKind, Kind::HardSafetyFailure);
    EXPECT_EQ (result.finalFailureReason, "candidate_count_below_minimum_public_count");
    // Three candidates miss the minimum of four, so a Create fails as a whole even though each of
    // the three is valid by itself.
    EXPECT_EQ (result.error, "Candidate-count gate failed: generated 3/4 valid unique candidates; minimum public count is 4.");
    EXPECT_EQ (result.userMessage, "Velmira could not build a complete candidate set safely. Try a clearer direction.");
    EXPECT_EQ (result.zeroChangeRejectCount, 9);
    // Reason counts are strings in the form reason=count, and nine equal rejections fold into a
    // single entry.
    EXPECT_EQ (result.compileFailureReasonCounts,
               juce::StringArray ("Rejected no-op Velmira candidate: final write count is zero.=9"));
    // The failed result keeps its candidates so that their reports can explain the failure. A
    // caller must not take a non-empty list as a sign of success.
    ASSERT_EQ (result.candidates.size(), 3);
    expectReportsAttached (result);
    for (const auto& candidate : result.candidates)
    {
        const auto report = reportOf (candidate);
        EXPECT_FALSE ((bool)report["finalResultPassed"]);
        // The warnings are joined before the search, so the expected text may be just a part of a
        // longer warning.
        EXPECT_EQ (warningsOf (report).joinIntoString ("\n").contains (
                       "R2-d aggregate diagnostics: candidate_count_below_minimum_public_count; rejectReasons="
                       "Rejected no-op Velmira candidate: final write count is zero."),
                   true);
    }
}

TEST_F (IntentEngineTest, ATransformShortOfItsTargetIsAPartialSuccessAfterItsRepairFill)
{
    ScriptedGeneration script;
    // Both valid indices lie in the first pass of four, indices 0 to 3. The repair fill then tries
    // 4 to 11 and finds nothing.
    script.scriptValid ({0, 2});

    const auto result = generate (request ("darker filter", true), seed (true), script.stages());

    // The minimum for this Transform is one candidate, so two out of four pass, while the Create
    // above fails with three out of four.
    EXPECT_TRUE (result.passed);
    EXPECT_EQ (result.transformTaskType, OrluneTransformTaskType::ParameterDelta);
    // For a parameter change the kind stays Success and only partialCandidateSet tells that the
    // set is short. A creative Transform reports PartialSuccess instead.
    EXPECT_EQ (result.userOutcomeKind, Kind::Success);
    EXPECT_EQ (result.userMessage, "Generated 2 Transform options. Base: Current sound. Restore is available.");
    EXPECT_TRUE (result.partialCandidateSet);
    EXPECT_EQ (result.partialCandidateSetReason, "transform_valid_partial");
    EXPECT_TRUE (result.repairFillAttempted);
    // Counts candidates gained by the repair, not attempts made: eight extra attempts ran and none
    // was valid.
    EXPECT_EQ (result.repairFillCandidateCount, 0);
    EXPECT_EQ (script.plannedIndices, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    ASSERT_EQ (result.candidates.size(), 2);
    expectReportsAttached (result);
    for (const auto& candidate : result.candidates)
    {
        EXPECT_EQ (candidate.presetInfo.description, "Generated from local deterministic Transform refinement.");
        const auto report = reportOf (candidate);
        EXPECT_TRUE ((bool)report["diversity"]["bestEffortAccepted"]);
        EXPECT_TRUE (warningsOf (report).contains (
            "R2-e Transform partial public result: generated 2/4 valid unique candidates; minimumPublicCandidateCount=1."));
        // The marker for the repair sits among the reject reasons although it is not a rejection,
        // so code that counts those reasons has to allow for it.
        EXPECT_TRUE (juce::JSON::toString (report["candidateRejectReasons"]).contains ("r2c_transform_repair_fill_attempted"));
    }
}

TEST_F (IntentEngineTest, TheRepairFillStopsAsSoonAsThePoolIsFull)
{
    ScriptedGeneration script;
    // Indices 0 and 1 give two candidates in the first pass, then 4 and 5 bring the pool to four.
    // Index 6 would be valid too, but must never be planned.
    script.scriptValid ({0, 1, 4, 5, 6});

    const auto result = generate (request ("darker filter", true), seed (true), script.stages());

    // The first pass runs through to index 3 in spite of the two empty attempts, and the fill ends
    // right after index 5.
    EXPECT_EQ (script.plannedIndices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE (result.repairFillAttempted);
    EXPECT_EQ (result.repairFillCandidateCount, 2);
    EXPECT_FALSE (result.partialCandidateSet);
    EXPECT_EQ (result.userMessage, "Generated 4 Transform options. Base: Current sound. Restore is available.");

    // A first pass that fills the pool needs no repair.
    ScriptedGeneration full;
    full.scriptValid ({0, 1, 2, 3});
    const auto filled = generate (request ("darker filter", true), seed (true), full.stages());
    EXPECT_EQ (full.plannedIndices, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE (filled.repairFillAttempted);
}

TEST_F (IntentEngineTest, ACreativeTransformWithOneCandidateIsAPartialSuccess)
{
    ScriptedGeneration script;
    script.scriptValid ({3});

    const auto result = generate (request ("more aggressive and gritty", true), seed (true), script.stages());

    // The outcome depends on how the prompt is classified, so a different task type stops the test
    // here rather than failing on the messages below.
    ASSERT_EQ (result.transformTaskType, OrluneTransformTaskType::CreativeBroad);
    EXPECT_TRUE (result.passed);
    // One valid candidate is enough to pass, but a broad creative request reports it as
    // PartialSuccess with a reason of its own.
    EXPECT_EQ (result.userOutcomeKind, Kind::PartialSuccess);
    EXPECT_EQ (result.userMessage, "Generated 1 Transform option. Base: Current sound. Restore is available.");
    EXPECT_EQ (result.partialCandidateSetReason, "creative_broad_one_safe_variation");
}

TEST_F (IntentEngineTest, RepeatedWritesKeepTheFinalOneAndIdenticalResultsAreDroppedAsDuplicates)
{
    ScriptedGeneration script;
    // The cutoff is written twice, first 1200 and then 900, with a delay write in between. Three
    // writes must shrink to two changes, with the cutoff at 900 and still listed first.
    const test::ScriptedCompile repeated{{{"FILTER1_CUTOFF", 1200.0f}, {"DELAY_MIX", 0.5f}, {"FILTER1_CUTOFF", 900.0f}}, {}};
    script.byIndex[0] = repeated;
    script.byIndex[1] = repeated;
    script.byIndex[2] = repeated;
    script.scriptValid ({3});

    const auto result = generate (request ("darker filter", true), seed (true), script.stages());

    // Three attempts end in the same values: one stays and two are dropped. Each dropped one
    // counts both as an exact and as a near duplicate, so the two counters must not be added up.
    EXPECT_EQ (result.duplicateFinalSignatureRejectCount, 2);
    EXPECT_EQ (result.nearDuplicateRejectCount, 2);
    EXPECT_TRUE (result.firstRejectReasons.contains ("duplicate_final_value_signature"));
    ASSERT_EQ (result.candidates.size(), 2);

    // The representative of the three equal attempts carries the equivalence warning once.
    const auto kept = std::find_if (result.candidates.begin(), result.candidates.end(), [] (const OrluneCandidate& c) {
        // The kept candidate is recognised by its two parameter changes, so the test does not
        // depend on its position in the published list.
        return reportOf (c)["compile"]["parameterChanges"].size() == 2;
    });
    // Stops the test before the end iterator could be dereferenced below.
    ASSERT_NE (kept, result.candidates.end());
    const auto report = reportOf (*kept);
    const auto changes = report["compile"]["parameterChanges"];
    EXPECT_TRUE (changes[0].toString().startsWith ("FILTER1_CUTOFF: "));
    EXPECT_TRUE (changes[0].toString().endsWith ("-> 900.000000"));
    EXPECT_TRUE (changes[1].toString().startsWith ("DELAY_MIX: "));
    const auto applied = report["compile"]["appliedActions"];
    EXPECT_EQ (applied[applied.size() - 1].toString(), "R3 write dedupe kept the final write for each ParamID; repeated writes=1.");
    // Two writes to the cutoff make one repeated write; the delay has a single write and adds
    // nothing.
    EXPECT_EQ ((int)report["diversity"]["repeatedWriteCount"], 1);
    const auto equivalence = "[AcceptWithWarning] Equivalent Transform attempts converged on one exact result; "
                             "presentation kept one representative.";
    const auto warnings = warningsOf (report);
    // Two duplicates were folded into this candidate, yet the warning may stand in the report just
    // once.
    EXPECT_EQ (std::count (warnings.begin(), warnings.end(), juce::String (equivalence)), 1);
}

TEST_F (IntentEngineTest, ACreateLeavesTheFirstOfTwoIdenticalCandidatesUnmarked)
{
    ScriptedGeneration script;
    // Both attempts use the same distinct result, so their final values agree. The other indices
    // have no script and produce no writes.
    script.byIndex[0] = ScriptedGeneration::distinct (0);
    script.byIndex[1] = ScriptedGeneration::distinct (0);

    const auto result = generate (request ("warm evolving pad", false), seed (false), script.stages(), 1);

    EXPECT_EQ (result.targetCandidateCount, 1);
    // Asking for one candidate still runs eight attempts, against twelve for a target of four.
    EXPECT_EQ (result.attemptedCandidateCount, 8);
    EXPECT_EQ (result.duplicateFinalSignatureRejectCount, 1);
    EXPECT_EQ (result.nearDuplicateRejectCount, 1);
    ASSERT_EQ (result.candidates.size(), 1);
    // The equivalence note is worded for Transforms, so a Create has to drop its duplicate through
    // the counters alone, leaving no trace in the report or the warnings.
    EXPECT_FALSE (result.candidates[0].reportJson.contains ("Equivalent Transform attempts"));
    EXPECT_FALSE (result.validationWarnings.joinIntoString ("\n").contains ("Equivalent Transform attempts"));
    // One candidate meets a target of one, whereas a target of four needed all four.
    EXPECT_TRUE (result.passed);
    EXPECT_EQ (result.userMessage, "Generated 1 preview candidates.");
}

TEST_F (IntentEngineTest, ACleanupSucceedsOnItsOwnParametersAndATransformNamesTheParametersItIsAbout)
{
    // A delay mix of 0.4 gives the cleanup something to remove; with a dry seed the request would
    // have nothing to do.
    const auto wetSeed = seed (true, wholeSoundWith ({{"DELAY_MIX", 0.4f}}));
    // Runs the same prompt with a single scripted attempt at index 0. Later indices write nothing,
    // so each cleanup can publish at most one candidate, and the good one counts as partial.
    const auto cleanup = [&] (std::vector<std::pair<juce::String, float>> writes) {
        ScriptedGeneration script;
        script.byIndex[0] = {std::move (writes), {}};
        return generate (request ("no delay", true), wetSeed, script.stages());
    };

    const auto clean = cleanup ({{"DELAY_MIX", 0.0f}});
    // The checks below hold only for this contract, so a prompt that maps to another one ends the
    // test here.
    ASSERT_EQ (clean.semanticContractType, "remove_delay");
    EXPECT_TRUE (clean.passed);
    EXPECT_EQ (clean.userOutcomeKind, Kind::CleanupSuccess);
    EXPECT_EQ (clean.userMessage, "Removed delay from the current patch. Restore brings it back.");
    EXPECT_EQ (clean.partialCandidateSetReason, "atomic_transform_valid_partial");
    EXPECT_TRUE (clean.semanticContractSatisfied);
    EXPECT_TRUE (clean.atomicCleanupNoUnrelatedSupportEdits);

    // A support edit beside the removal is recorded; the removal stays the primary change.
    const auto withSupport = cleanup ({{"DELAY_MIX", 0.0f}, {"FILTER1_CUTOFF", 5000.0f}});
    EXPECT_EQ (withSupport.userOutcomeKind, Kind::CleanupSuccess);
    // The extra cutoff write clears this flag but does not cost the cleanup its success; the
    // primary list stays limited to the delay.
    EXPECT_FALSE (withSupport.atomicCleanupNoUnrelatedSupportEdits);
    EXPECT_EQ (withSupport.primaryTransformParamIds, juce::StringArray ("DELAY_MIX"));

    // A removal that left the delay on is refused.
    const auto leftOn = cleanup ({{"FILTER1_CUTOFF", 5000.0f}});
    EXPECT_FALSE (leftOn.passed);
    // The mix stays at 0.4 because the only write goes to the filter. The delay is still there, so
    // this is a failure and not the harmless case of having nothing to remove.
    EXPECT_EQ (leftOn.userOutcomeKind, Kind::HardSafetyFailure);

    // An FX Transform about the echo: only the delay's parameters are primary.
    ScriptedGeneration echo;
    echo.byIndex[0] = {{{"DELAY_MIX", 0.6f}, {"FILTER1_CUTOFF", 5000.0f}}, {}};
    const auto moreEcho = generate (request ("more echo", true), wetSeed, echo.stages());
    EXPECT_EQ (moreEcho.transformTaskType, OrluneTransformTaskType::FxDelta);
    EXPECT_EQ (moreEcho.primaryTransformParamIds, juce::StringArray ("DELAY_MIX"));
    ASSERT_EQ (moreEcho.primaryTransformParamValuesByCandidate.size(), 1);
    // Each entry joins the candidate id, the parameter and the final value with six decimals. The
    // cutoff of 5000 is left out because it is not primary.
    EXPECT_EQ (moreEcho.primaryTransformParamValuesByCandidate[0], moreEcho.candidates[0].id + ":DELAY_MIX=0.600000");
}

TEST_F (IntentEngineTest, AttemptsRefuseSwitchingTheArpeggiatorOnAndCountPlanFamilySkips)
{
    const auto arpOff = seed (true, wholeSoundWith ({{"ARP_ON", 0.0f}}));
    // Three shapes of the skip line: family in brackets, family without brackets, and no parameter
    // name. The counts below show how each of them is parsed.
    const juce::StringArray skips{"Plan-authoritative skip: DELAY_MIX is outside primary families [filter_tone]",
                                  "Plan-authoritative skip: REVERB_MIX is outside primary families filter_tone",
                                  "Plan-authoritative skip:  is outside primary families [filter_tone]"};
    ScriptedGeneration script;
    script.byIndex[0] = {{{"FILTER1_CUTOFF", 700.0f}, {"ARP_ON", 1.0f}}, {}, skips};
    script.byIndex[1] = {{{"FILTER1_CUTOFF", 650.0f}}, {}, skips};

    const auto result = generate (request ("darker filter", true), arpOff, script.stages());

    // The guard acts on a change from off to on, which is why the seed sets ARP_ON to 0
    // explicitly.
    EXPECT_TRUE (result.identityDriftPrevented);
    EXPECT_EQ (result.identityDriftWarnings.size(), 1);
    EXPECT_TRUE (result.firstRejectReasons.contains ("identity drift guard rejected ARP_ON enable"));
    ASSERT_EQ (result.candidates.size(), 1);
    // A single change in the only published candidate means that no ARP_ON write got through
    // beside the cutoff.
    EXPECT_EQ (test::GenerationRig::reportOf (result.candidates[0])["compile"]["parameterChanges"].size(), 1);

    // Two attempts with three skip lines each make six lines, but the line without a parameter
    // name is ignored, leaving 2 x 2 = 4.
    EXPECT_EQ (result.planFamilySkipCount, 4);
    EXPECT_EQ (result.planFamilySkipByParam, juce::StringArray ({"DELAY_MIX=2", "REVERB_MIX=2"}));
    // The bracketed line counts for filter_tone in both attempts. The line without brackets still
    // counts for its parameter, but its family is filed as unknown.
    EXPECT_EQ (result.planFamilySkipByFamily, juce::StringArray ({"filter_tone=2", "unknown=2"}));

    // Asking for an arpeggio lifts the guard.
    ScriptedGeneration asked;
    asked.byIndex[0] = {{{"FILTER1_CUTOFF", 700.0f}, {"ARP_ON", 1.0f}}, {}, {}};
    EXPECT_FALSE (generate (request ("darker filter with arp", true), arpOff, asked.stages()).identityDriftPrevented);
}

// "no reverb" on a patch that is already dry: nothing to remove is not a safety failure.
TEST_F (IntentEngineTest, RemovingAnEffectTheSeedDoesNotHaveEndsWithoutMutationInsteadOfASafetyFailure)
{
    const auto drySeed = seed (true, wholeSoundWith ({{"REVERB_MIX", 0.0f}}));

    // Every attempt changes nothing: the patch already is what was asked for.
    ScriptedGeneration nothing;
    const auto unchanged = generate (request ("no reverb", true), drySeed, nothing.stages());
    ASSERT_TRUE (unchanged.spec.canonicalIntents.contains ("suppress.reverb"));
    EXPECT_EQ (unchanged.transformTaskType, OrluneTransformTaskType::AtomicCleanup);
    EXPECT_EQ (unchanged.userOutcomeKind, Kind::SafeNoMutation);
    EXPECT_EQ (unchanged.finalFailureReason, "safe_no_mutation");
    EXPECT_TRUE (unchanged.hardValidationErrors.isEmpty());
    EXPECT_EQ (unchanged.userMessage, "Your patch already seems close to that request. Try a stronger direction.");
    // The twelve are four first-pass attempts plus eight from the repair fill. Each one missed the
    // removal contract, and the run still ends as no mutation because the seed was dry to begin
    // with.
    EXPECT_TRUE (unchanged.validationFailureReasonCounts.contains ("Atomic Transform semantic contract not satisfied: remove_reverb=12"))
        << unchanged.validationFailureReasonCounts.joinIntoString (", ");

    // A silent reverb counts as none: attempts that only switch it to bypass had nothing to
    // remove either.
    ScriptedGeneration other;
    // All twelve attempts write just the bypass and leave the mix alone. The same script serves
    // the dry and the wet seed, so only the seed explains the different outcomes.
    for (int i = 0; i < 12; ++i)
        other.byIndex[i] = {{{"REVERB_BYPASS", 1.0f}}, {}};
    const auto bypassed = generate (request ("no reverb", true), drySeed, other.stages());
    EXPECT_EQ (bypassed.userOutcomeKind, Kind::SafeNoMutation);
    EXPECT_EQ (bypassed.userMessage, "Your patch already seems close to that request. Try a stronger direction.");

    // A wet seed whose reverb stays on is still refused as unsafe.
    const auto wet = generate (request ("no reverb", true), seed (true, wholeSoundWith ({{"REVERB_MIX", 0.3f}})),
                               other.stages());
    // Switching on the bypass does not fulfil the removal while the mix stays at 0.3, so the
    // attempts are refused instead of being reported as nothing to do.
    EXPECT_EQ (wet.userOutcomeKind, Kind::HardSafetyFailure);
    EXPECT_EQ (wet.finalFailureReason, "no_valid_candidates");
    EXPECT_TRUE (wet.hardValidationErrors.contains (
        "[HardReject] Atomic Transform semantic contract not satisfied after repair: remove_reverb"));

    // With the real planner and compiler the dry patch ends the same way.
    const auto real = generate (request ("no reverb", true), drySeed);
    EXPECT_EQ (real.userOutcomeKind, Kind::SafeNoMutation) << real.developerFailureReason;
}

// Common wording through the real planner and compiler, and what must hold in every
// candidate: a reduction turns its effect or quality down and keeps it, only a negation
// removes it, and a created drone or texture gets an envelope of its own.
TEST_F (IntentEngineTest, PromptsDoWhatTheirWordsSayInEveryCandidate)
{
    // A missing parameter reads as NaN, and every comparison used below is false for NaN. A
    // candidate that lost the parameter therefore fails its check instead of passing by accident.
    const auto valueOf = [] (const juce::ValueTree& state, const char* id)
    { return readNativeParamValue (state, id).value_or (std::numeric_limits<float>::quiet_NaN()); };
    using Holds = std::function<void (const juce::ValueTree& candidate)>;
    struct Case
    {
        const char* prompt;
        Holds holds;
    };

    // A current sound with reverb, delay, FM and an LFO sweeping the wavetable.
    const auto current = wholeSoundWith ({{"REVERB_MIX", 0.4f},
                                          {"REVERB_BYPASS", 0.0f},
                                          {"DELAY_MIX", 0.35f},
                                          {"FM_DEPTH_A_B", 2.0f},
                                          {"MOD1_SRC", 3.0f},
                                          {"MOD1_DST", 33.0f},
                                          {"MOD1_DEPTH", 0.5f}});
    // A reduction turns the reverb down and keeps it; a removal takes it out.
    const Holds reverbLower = [&] (const juce::ValueTree& c)
    {
        // Both bounds matter: 0.25 would pass, 0.4 means nothing was reduced, and 0 means the
        // reverb was removed although the prompt asked for less.
        EXPECT_LT (valueOf (c, "REVERB_MIX"), 0.4f);
        EXPECT_GT (valueOf (c, "REVERB_MIX"), 0.0f);
        // A positive mix would mean little with the effect bypassed, so the bypass has to stay off
        // as well.
        EXPECT_EQ (valueOf (c, "REVERB_BYPASS"), 0.0f);
    };
    const Holds reverbOff = [&] (const juce::ValueTree& c)
    {
        // A removal sets both parameters. The mix alone at zero, or the bypass alone, does not
        // satisfy this check.
        EXPECT_EQ (valueOf (c, "REVERB_MIX"), 0.0f);
        EXPECT_EQ (valueOf (c, "REVERB_BYPASS"), 1.0f);
    };
    const Holds delayLower = [&] (const juce::ValueTree& c)
    {
        EXPECT_LT (valueOf (c, "DELAY_MIX"), 0.35f);
        EXPECT_GT (valueOf (c, "DELAY_MIX"), 0.0f);
    };
    const Holds movementLower = [&] (const juce::ValueTree& c)
    {
        // The seed's movement comes from modulation slot 1, so less movement has to show as a
        // smaller depth that is still above zero.
        EXPECT_LT (valueOf (c, "MOD1_DEPTH"), 0.5f);
        EXPECT_GT (valueOf (c, "MOD1_DEPTH"), 0.0f);
    };
    const Case transforms[]{
        {"less reverb", reverbLower},
        {"reduce reverb", reverbLower},
        {"no reverb", reverbOff},
        {"without reverb", reverbOff},
        {"remove reverb", reverbOff},
        {"less delay", delayLower},
        {"lower delay", delayLower},
        {"less movement", movementLower},
        // Articles and determiners between the word and its effect change nothing.
        {"remove the reverb", reverbOff},
        {"without any reverb", reverbOff},
        {"reduce the reverb", reverbLower},
        {"lower the delay", delayLower},
        {"less of the movement", movementLower},
        // Any other word between still breaks the negation: the reverb stays.
        {"no, the reverb stays; make it brighter",
         [&] (const juce::ValueTree& c)
         {
             EXPECT_GT (valueOf (c, "REVERB_MIX"), 0.0f);
             EXPECT_EQ (valueOf (c, "REVERB_BYPASS"), 0.0f);
         }},
        // The engine's own hint when it finds nothing to change suggests this one.
        {"less FM",
         [&] (const juce::ValueTree& c)
         {
             EXPECT_LT (valueOf (c, "FM_DEPTH_A_B"), 2.0f);
             EXPECT_GT (valueOf (c, "FM_DEPTH_A_B"), 0.0f);
         }},
    };
    for (const auto& c : transforms)
    {
        // The checks do not know which prompt they serve; the trace adds it to each failure raised
        // inside them.
        SCOPED_TRACE (c.prompt);
        const auto result = generate (request (c.prompt, true), seed (true, current));
        // With no candidates the loop below would pass without checking anything.
        ASSERT_FALSE (result.candidates.isEmpty()) << result.developerFailureReason << "\n"
                                                   << result.hardValidationErrors.joinIntoString ("\n");
        for (const auto& candidate : result.candidates)
            c.holds (candidate.state);
    }

    // Removing what the sound does not have still finds nothing to change.
    const auto dry = generate (request ("remove reverb", true), seed (true, wholeSoundWith ({{"REVERB_MIX", 0.0f}})));
    EXPECT_EQ (dry.userOutcomeKind, Kind::SafeNoMutation) << dry.developerFailureReason;
    EXPECT_TRUE (dry.candidates.isEmpty());

    // Create prompts start from the init state and not from the sound above, so the envelope and
    // cutoff values below come from generation, not from that patch.
    const auto init =
        OrluneInitStateProvider (processor().getPresetManager(), processor().getValueTreeState()).createInitState();
    ASSERT_TRUE (init.success);
    auto initSeed = seed (false, init.state);
    initSeed.sourceName = init.source;
    const auto create = [&] (const char* prompt)
    {
        // The lambda returns a value, and a fatal gtest assertion works only in functions
        // returning void, hence EXPECT here.
        auto result = generate (request (prompt, false), initSeed);
        EXPECT_FALSE (result.candidates.isEmpty()) << prompt << ": " << result.developerFailureReason;
        return result;
    };

    for (const auto* prompt : {"dark evolving drone", "slow texture"})
    {
        SCOPED_TRACE (prompt);
        // The loop binds to a data member of the returned temporary, which keeps the whole result
        // alive until the loop ends. A getter returning a reference would not extend its life in
        // the same way.
        for (const auto& candidate : create (prompt).candidates)
        {
            EXPECT_GE (valueOf (candidate.state, "ATTACK"), 0.2f);
            EXPECT_GE (valueOf (candidate.state, "RELEASE"), 0.5f);
        }
    }

    // "less bright" darkens the pad: each candidate's cutoff below the plain pad's on the same
    // variation axis.
    const auto plain = create ("pad");
    const auto darker = create ("less bright pad");
    EXPECT_LT (darker.spec.brightness, plain.spec.brightness);
    const auto axisOf = [] (const OrluneCandidate& c) { return reportOf (c)["variationAxis"].toString(); };
    int compared = 0;
    // Each darker candidate is compared with the first plain one on its axis, and an axis found in
    // just one of the two sets is skipped.
    for (const auto& candidate : darker.candidates)
        for (const auto& reference : plain.candidates)
            if (axisOf (reference) == axisOf (candidate))
            {
                EXPECT_LT (valueOf (candidate.state, "FILTER1_CUTOFF"), valueOf (reference.state, "FILTER1_CUTOFF"))
                    << axisOf (candidate);
                ++compared;
                break;
            }
    // Without a shared axis nothing would have been compared, and the test would pass without
    // proving anything.
    EXPECT_GT (compared, 0);
}

// A seed the compiler cannot read ends the generation as a failure that says so, with no
// candidate built on it.
TEST_F (IntentEngineTest, ASeedWithoutFiniteValuesFailsEveryAttemptWithItsReason)
{
    // ValueTree handles share their data, so writing NaN without a copy would spoil the tree that
    // wholeSound() handed out.
    auto unreadable = wholeSound().createCopy();
    const IntentParameterCatalog catalog;
    // Parameters in the catalog that have no child in this tree are skipped; the others all become
    // NaN. The tree itself stays valid, so the run gets past the invalid-seed gate and fails at
    // compile.
    for (const auto& row : catalog.rows())
        if (auto child = findParamChild (unreadable, row.id); child.isValid())
            writeParamChildValue (child, std::numeric_limits<double>::quiet_NaN());

    const auto result = generate (request ("make it warmer", true), seed (true, unreadable));
    EXPECT_TRUE (result.candidates.isEmpty());
    EXPECT_EQ (result.userOutcomeKind, Kind::HardSafetyFailure);
    EXPECT_EQ (result.userMessage, "Velmira could not run this Transform safely. Your patch is unchanged.");
    ASSERT_EQ (result.compileFailureReasonCounts.size(), 1) << result.compileFailureReasonCounts.joinIntoString ("\n");
    const auto& reason = result.compileFailureReasonCounts[0];
    // Only the start and the end are compared, since the list of parameter names in between
    // follows the catalog.
    EXPECT_TRUE (reason.startsWith ("Seed state is unreadable; approved parameters without a finite value: "))
        << reason;
    // The repair fill meets the same seed, so all twelve attempts fail with the same text and fold
    // into one entry.
    EXPECT_TRUE (reason.endsWith ("=12")) << "every attempt failed on it: " << reason;
}

// The usual Create seed (no factory INIT ships) is built from the parameter defaults; its
// candidates must be scored from their parameters, not from an empty map.
TEST_F (IntentEngineTest, CandidatesOfTheDefaultsInitSeedAreScoredFromTheirParameters)
{
    const auto init =
        OrluneInitStateProvider (processor().getPresetManager(), processor().getValueTreeState()).createInitState();
    ASSERT_TRUE (init.success);
    // The test is about the seed built from defaults. Should the provider choose another source,
    // it stops here instead of passing on a different state.
    ASSERT_EQ (init.source, "processor_parameter_defaults_from_createLayout");
    // Scores the seed directly first, which tells a scorer that cannot read this state apart from
    // an engine that passes on the wrong one.
    EXPECT_FALSE (scoreIntentFidelity (OrluneIntentSpec{}, init.state).fidelityProxyUncertain);

    auto s = seed (false, init.state);
    s.sourceName = init.source;
    const auto result = generate (request ("dark warm bass", false), s);

    ASSERT_FALSE (result.candidates.isEmpty()) << result.developerFailureReason;
    for (const auto& candidate : result.candidates)
        EXPECT_FALSE ((bool)reportOf (candidate)["intentFidelity"]["fidelityProxyUncertain"]);
}

TEST_F (IntentEngineTest, ARealGenerationLeavesTheProcessorsSoundAndUndoHistoryAlone)
{
    auto& p = processor();
    // The saved state, the undo depth and a deep copy of the seed are all taken before the run,
    // because each is compared with its value afterwards.
    juce::MemoryBlock before;
    p.getStateInformation (before);
    const auto undoDepth = p.soundState().undoHistory().getUndoStack().size();
    const auto seedBefore = wholeSound().createCopy();

    auto s = seed (false, wholeSound());
    s.seedMode = OrluneSeedMode::RetrievalSeed;
    s.sourceName = "library:Warm Keys";
    auto r = request ("bright plucky keys with a little delay", false);
    // Request and seed must name the same mode; changing just one of them would end the call at
    // the mismatch gate.
    r.seedMode = OrluneSeedMode::RetrievalSeed;
    const auto result = generate (r, s);

    EXPECT_TRUE (result.resolved);
    EXPECT_FALSE (result.candidates.isEmpty()) << result.developerFailureReason;
    expectReportsAttached (result);
    // Comparing ValueTrees with == asks whether both refer to the same node, not whether their
    // contents match. A candidate with equal values would pass, but one that is the very tree
    // wholeSound() returns would not.
    for (const auto& candidate : result.candidates)
        EXPECT_FALSE (candidate.state == wholeSound()) << "each candidate is its own tree";

    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (p.soundState().undoHistory().getUndoStack().size(), undoDepth);
    // Here the contents are compared in depth, because the copy is a different node by design.
    EXPECT_TRUE (wholeSound().isEquivalentTo (seedBefore)) << "the seed is only read";
}
} // namespace
} // namespace orlune::intent
