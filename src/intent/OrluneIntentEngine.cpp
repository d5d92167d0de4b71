/*
 * Takes a prompt and a seed through a chain of early exits, then through a budgeted run of
 * attempts, to one filled result. The longer generateCandidates overload does the work: it checks
 * its inputs, parses and classifies the prompt, and answers requests it will not generate for
 * through setResolvedFailure. What remains goes to CandidateAttempts, whose pool and counters
 * finishGeneration reads once the schedule has run. There the selected set is judged in a
 * SetVerdict, which decideOutcome turns into messages and a kind. The result object is shared
 * along the whole path, and the reports copy from it, so it has to be filled before they are
 * written.
 */
#include "intent/OrluneIntentEngine.h"

#include "intent/CandidateAttempts.h"
#include "intent/CandidatePoolSelection.h"
#include "intent/CandidateSetDiversity.h"
#include "intent/PromptRecognition.h"
#include "intent/PromptToIntentLocal.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/ParamTreeLookup.h"

namespace orlune::intent
{
namespace
{
using Kind = VelmiraUserOutcomeKind;
using Task = OrluneTransformTaskType;

// Compared with the seed's ARP_ON value: 0.49 counts as off, and 0.5 already counts as on.
constexpr float kArpOnThreshold = 0.5f;

// Both reasons stay empty when the set passed; finishGeneration copies all four fields into the
// result.
struct Outcome
{
    juce::String finalFailureReason;
    juce::String developerReason;
    juce::String userMessage;
    Kind kind = Kind::Success;
};

// What the published set amounts to: its size against the target and the minimum, and
// whether a clean-up request got its clean-up.
struct SetVerdict
{
    int selected = 0;
    int target = 0;
    int minimum = 0;
    // Holds without any check when the intent is not atomic. For an atomic one, at least one
    // selected report must satisfy its contract.
    bool contractHolds = false;
    // Needs both the minimum count and the contract, so a set can reach its minimum and still
    // fail.
    bool passed = false;
};

juce::String cleanupMessageFor (const juce::String& token)
{
    if (token == "remove_delay")
        return "Removed delay from the current patch. Restore brings it back.";
    if (token == "remove_reverb")
        return "Removed reverb from the current patch. Restore brings it back.";
    if (token == "remove_arp")
        return "Turned off the arpeggiator. Restore brings it back.";
    // Contract types without a wording of their own end here, so a new cleanup type still gets a
    // true, if general, message.
    return "Applied the requested cleanup. Restore brings it back.";
}

// Maps the verdict to texts and a kind, first match wins. A passed set is split by task. A failed
// one is tested for being empty first, then for its count, and what is left can only be a broken
// contract. The order matters because an atomic request with no candidates also has a failed
// contract, and would otherwise be reported as a contract failure.
Outcome decideOutcome (const GenerationClassification& c, const SetVerdict& set, const GenerationAccumulators& totals)
{
    const auto n = juce::String (set.selected);
    if (set.passed)
    {
        if (c.transformTaskType == Task::AtomicCleanup)
            return {{}, {}, cleanupMessageFor (c.semanticContractType), Kind::CleanupSuccess};
        // A single option for a broad creative Transform is the one passed case reported as
        // PartialSuccess. Other short Transform sets keep Success here and are marked as partial
        // by labelPartialSet.
        if (c.transform)
            return {{},
                    {},
                    set.selected == 1 ? juce::String ("Generated 1 Transform option. Base: Current sound. Restore is available.")
                                      : "Generated " + n + " Transform options. Base: Current sound. Restore is available.",
                    c.transformTaskType == Task::CreativeBroad && set.selected == 1 ? Kind::PartialSuccess : Kind::Success};
        return {{},
                {},
                set.selected == 4
                    ? juce::String ("Generated four preview candidates. Preview one, then Accept as Current to Transform or Save Preset.")
                    : "Generated " + n + " preview candidates.",
                Kind::Success};
    }

    const juce::String unsafe = c.transform
                                    ? "Velmira could not run this Transform safely. Your patch is unchanged."
                                    : "Velmira could not build a complete candidate set safely. Try a clearer direction.";
    if (set.selected == 0)
    {
        // With no hard validation errors, an empty Transform is a harmless non-change and not a
        // failure. The message depends on why nothing came out: 12 attempts with 12 zero-change
        // rejects say the patch is already close, while 11 out of 12 say the request could not be
        // mapped.
        if (c.transform && totals.hardValidationErrors.isEmpty())
            return {"safe_no_mutation",
                    "No valid candidates generated.",
                    totals.zeroChangeRejectCount >= totals.attemptedCandidateCount
                        ? "Your patch already seems close to that request. Try a stronger direction."
                        : "Velmira couldn't confidently map that Transform. Your patch is unchanged.",
                    Kind::SafeNoMutation};
        return {"no_valid_candidates", "No valid candidates generated.", unsafe, Kind::HardSafetyFailure};
    }
    // The set failed and is not empty, so a contract that holds leaves the count as the only
    // cause. With 2 selected, a target of 4 and a minimum of 3, the developer reason reads
    // "generated 2/4" and names 3 as the minimum.
    if (set.contractHolds)
        return {"candidate_count_below_minimum_public_count",
                "Candidate-count gate failed: generated " + n + "/" + juce::String (set.target) +
                    " valid unique candidates; minimum public count is " + juce::String (set.minimum) + ".",
                unsafe,
                Kind::HardSafetyFailure};
    // Reached when the contract fails, even if the count is also below the minimum; the contract
    // is then the reason given.
    return {"semantic_contract_not_satisfied",
            "Transform semantic contract gate failed after repair: " + c.semanticContractType + ".",
            unsafe,
            Kind::HardSafetyFailure};
}

// Labels every selected candidate of a Transform set smaller than asked as a partial set;
// returns the reason, empty when the set is not partial.
juce::String labelPartialSet (juce::Array<OrluneCandidateReport>& reports, const GenerationClassification& c,
                              const SetVerdict& set)
{
    // A short Create set is not labelled, and neither is a Transform set that failed or is full.
    // With a target of 4 and a minimum of 1, a passed Transform set of 2 is partial, while one of
    // 4 is not.
    if (!c.transform || set.selected < 1 || !set.passed || set.selected >= set.target)
        return {};

    // An atomic intent is named first, whatever its task type. The broad creative reason applies
    // to exactly one candidate, matching the PartialSuccess case in decideOutcome.
    const juce::String reason = c.atomicTransformIntent ? "atomic_transform_valid_partial"
                                : c.transformTaskType == Task::CreativeBroad && set.selected == 1
                                    ? "creative_broad_one_safe_variation"
                                    : "transform_valid_partial";
    const auto warning = "R2-e Transform partial public result: generated " + juce::String (set.selected) + "/" +
                         juce::String (set.target) +
                         " valid unique candidates; minimumPublicCandidateCount=" + juce::String (set.minimum) + ".";
    for (auto& report : reports)
    {
        report.diversity.bestEffortAccepted = true;
        report.diversity.mutationReason = reason;
        report.validationWarnings.add (warning);
    }
    return reason;
}

// Keeps the order of the target and appends only new entries. A partial-set warning stands in each
// labelled report but reaches the result's list once.
void mergeUnique (juce::StringArray& target, const juce::StringArray& source)
{
    for (const auto& entry : source)
        target.addIfNotAlreadyThere (entry);
}

// Writes what the whole generation found into a published report.
void writeGenerationBlock (OrluneCandidateReport& report, const OrluneIntentResult& result,
                           const GenerationAccumulators& totals, const SetVerdict& set)
{
    // Most values are read from the result, so finishGeneration must have filled it before calling
    // this. The reject reasons and the near-init count come straight from the totals, as
    // finishGeneration does not copy them to the result.
    report.attemptedCandidateCount = result.attemptedCandidateCount;
    report.targetCandidateCount = result.targetCandidateCount;
    report.actualCandidateCount = result.actualCandidateCount;
    report.candidateRejectReasons = totals.candidateRejectReasons;
    report.firstRejectReasons = result.firstRejectReasons;
    report.compileFailureReasonCounts = result.compileFailureReasonCounts;
    report.validationFailureReasonCounts = result.validationFailureReasonCounts;
    report.zeroChangeRejectCount = result.zeroChangeRejectCount;
    report.belowMinimumChangeRejectCount = result.belowMinimumChangeRejectCount;
    report.duplicateFinalSignatureRejectCount = result.duplicateFinalSignatureRejectCount;
    report.nearDuplicateRejectCount = result.nearDuplicateRejectCount;
    report.nearInitRejectCount = totals.nearInitRejectCount;
    report.planFamilySkipCount = result.planFamilySkipCount;
    report.planFamilySkipByParam = result.planFamilySkipByParam;
    report.planFamilySkipByFamily = result.planFamilySkipByFamily;
    report.repairFillAttempted = result.repairFillAttempted;
    report.repairFillCandidateCount = result.repairFillCandidateCount;
    report.finalResultPassed = set.passed;
    // Both names receive the same value, so a reader of either one sees the same reason.
    report.failureReason = result.finalFailureReason;
    report.finalFailureReason = result.finalFailureReason;
    report.intentClass = result.intentClass;
    report.transformTaskType = result.transformTaskType;
    report.userOutcomeKind = result.userOutcomeKind;
    report.userMessage = result.userMessage;
    report.developerFailureReason = result.developerFailureReason;
    report.minimumPublicCandidateCount = result.minimumPublicCandidateCount;
    report.partialCandidateSet = result.partialCandidateSet;
    report.partialCandidateSetReason = result.partialCandidateSetReason;
    report.atomicTransformIntent = result.atomicTransformIntent;
    report.semanticContractType = result.semanticContractType;
    // For an atomic intent the set-wide flag is true as soon as one candidate meets the contract.
    // Copying it would mark the others as meeting it too, so each report keeps its own answer.
    if (!result.atomicTransformIntent)
        report.semanticContractSatisfied = result.semanticContractSatisfied;
}

// Selection, set verdict, diversity labels, outcome, counters and the published candidates.
void finishGeneration (OrluneIntentResult& result, const GenerationClassification& c, const CandidateAttempts& attempts,
                       int target)
{
    const auto& totals = attempts.accumulators();
    // Candidates and reports are parallel arrays: index i means the same sound in both, which the
    // publishing loop below relies on. Reordering or removing an entry has to be done in both.
    auto selection = selectFromPool (attempts.pool(), target);
    auto& reports = selection.reports;

    SetVerdict set;
    set.selected = selection.candidates.size();
    set.target = target;
    set.minimum = c.minimumPublicCandidateCount;
    // std::any_of is false for an empty range, so an atomic request with nothing selected does not
    // hold its contract.
    set.contractHolds = !c.atomicTransformIntent ||
                        std::any_of (reports.begin(), reports.end(),
                                     [] (const OrluneCandidateReport& r) { return r.semanticContractSatisfied; });
    // For example, 3 selected against a minimum of 3 pass when the contract holds, and 2 do not.
    set.passed = set.selected >= set.minimum && set.contractHolds;

    // Labels change the reports themselves, so this has to come before the loop that turns them
    // into JSON.
    const auto partialReason = labelPartialSet (reports, c, set);
    applyCandidateSetDiversity (reports);
    const auto outcome = decideOutcome (c, set, totals);

    // From here the result gets the totals of the whole run, rejected attempts included. The loop
    // further down copies these fields into the reports, so a field assigned after that loop would
    // be missing from their JSON.
    result.attemptedCandidateCount = totals.attemptedCandidateCount;
    result.targetCandidateCount = target;
    result.actualCandidateCount = set.selected;
    result.compileFailureReasonCounts = countMapToStringArray (totals.compileFailureReasonCounts);
    result.validationFailureReasonCounts = countMapToStringArray (totals.validationFailureReasonCounts);
    result.planFamilySkipByParam = countMapToStringArray (totals.planFamilySkipByParam);
    result.planFamilySkipByFamily = countMapToStringArray (totals.planFamilySkipByFamily);
    result.zeroChangeRejectCount = totals.zeroChangeRejectCount;
    result.belowMinimumChangeRejectCount = totals.belowMinimumChangeRejectCount;
    result.duplicateFinalSignatureRejectCount = totals.duplicateFinalSignatureRejectCount;
    result.nearDuplicateRejectCount = totals.nearDuplicateRejectCount;
    result.planFamilySkipCount = totals.planFamilySkipCount;
    result.repairFillAttempted = totals.repairFillAttempted;
    result.repairFillCandidateCount = totals.repairFillCandidateCount;
    result.firstRejectReasons = totals.firstRejectReasons;
    result.finalFailureReason = outcome.finalFailureReason;
    // These four lists start with what the attempts collected; the selected reports' own entries
    // are merged in below without repeats.
    result.hardValidationErrors = totals.hardValidationErrors;
    result.repairValidationIssues = totals.repairValidationIssues;
    result.validationWarnings = totals.validationWarnings;
    result.validationDiagnostics = totals.validationDiagnostics;
    result.partialCandidateSet = partialReason.isNotEmpty();
    result.partialCandidateSetReason = partialReason;
    result.semanticContractSatisfied = set.contractHolds;
    result.userOutcomeKind = outcome.kind;
    result.userMessage = outcome.userMessage;
    result.developerFailureReason = outcome.developerReason;

    // Cleanups are recognised by the prefix of their contract type, so remove_delay, remove_reverb
    // and remove_arp all count, and another type starting the same way would too.
    const bool atomicRemoval = c.atomicTransformIntent && c.semanticContractType.startsWith ("remove_");
    // Starts as true when a removal produced at least one candidate; the loop then clears it at
    // the first report that shows unrelated edits. An empty set leaves it false.
    result.atomicCleanupNoUnrelatedSupportEdits = atomicRemoval && set.selected >= 1;

    // Runs for failed sets as well, so a result can hold candidates while passed is false. Callers
    // have to look at passed and not at the number of candidates.
    for (int i = 0; i < set.selected; ++i)
    {
        // Taken by reference so that the generation block and the warning added below are part of
        // the report when it is serialised.
        auto& report = reports.getReference (i);
        writeGenerationBlock (report, result, totals, set);

        for (const auto& id : report.primaryTransformParamIds)
            result.primaryTransformParamIds.addIfNotAlreadyThere (id);
        // Each entry joins the candidate id and its values, such as "id:a|b" for two values;
        // candidates without values add no entry.
        if (!report.primaryTransformParamValues.isEmpty())
            result.primaryTransformParamValuesByCandidate.add (report.candidateId + ":" +
                                                               report.primaryTransformParamValues.joinIntoString ("|"));
        if (atomicRemoval && !report.atomicCleanupNoUnrelatedSupportEdits)
            result.atomicCleanupNoUnrelatedSupportEdits = false;

        // Added before the merge and before the JSON is written, so the aggregate reason shows up
        // in the result's warnings and in the candidate's report.
        if (!set.passed)
            report.validationWarnings.add ("R2-d aggregate diagnostics: " + result.finalFailureReason +
                                           "; rejectReasons=" + totals.candidateRejectReasons.joinIntoString (" | "));

        mergeUnique (result.hardValidationErrors, report.hardValidationErrors);
        mergeUnique (result.repairValidationIssues, report.repairValidationIssues);
        mergeUnique (result.validationWarnings, report.validationWarnings);
        mergeUnique (result.validationDiagnostics, report.validationDiagnostics);

        auto candidate = selection.candidates[i];
        // The same JSON ends up in three places, and the order carries it there: the candidate
        // first, then its generatedInfo, then presetInfo, which takes a copy of the finished
        // generatedInfo. Swapping the last two steps would leave the preset with the earlier
        // report text.
        candidate.reportJson = candidateReportToJson (report);
        candidate.generatedInfo.candidateReportJson = candidate.reportJson;
        candidate.presetInfo.generated = candidate.generatedInfo;
        result.candidates.add (std::move (candidate));
    }

    result.passed = set.passed;
    result.resolved = true;
    // The error mirrors the developer reason on failure and is empty on success, in line with what
    // setResolvedFailure does for early exits.
    result.error = set.passed ? juce::String() : result.developerFailureReason;
}
} // namespace

// It leaves finalFailureReason alone, so callers that want a short code there set it themselves.
void setResolvedFailure (OrluneIntentResult& result, const juce::String& reason, const juce::String& userMessage,
                         VelmiraUserOutcomeKind kind)
{
    result.passed = false;
    result.resolved = true;
    result.error = reason;
    result.developerFailureReason = reason;
    result.userMessage = userMessage;
    result.userOutcomeKind = kind;
}

OrluneIntentResult OrluneIntentEngine::generateCandidates (const OrluneIntentRequest& request,
                                                           const PresetSearchSnapshot& snapshot,
                                                           const OrluneSeedState& seed, const IntentCatalogs& catalogs,
                                                           int requestedCount, const IntentFeatureFlags& flags,
                                                           const WavetableBehaviorAccess* behaviorAccess,
                                                           const orlune::PresetCompatibilityAnalyzer::Resolver* resolver) const
{
    return generateCandidates (request, snapshot, seed, catalogs, requestedCount, flags, behaviorAccess, resolver, {});
}

OrluneIntentResult OrluneIntentEngine::generateCandidates (const OrluneIntentRequest& request, const PresetSearchSnapshot&,
                                                           const OrluneSeedState& seed, const IntentCatalogs& catalogs,
                                                           int requestedCount, const IntentFeatureFlags& flags,
                                                           const WavetableBehaviorAccess* behaviorAccess,
                                                           const orlune::PresetCompatibilityAnalyzer::Resolver* resolver,
                                                           const OrluneGenerationStages& stages) const
{
    OrluneIntentResult result;
    result.seedMode = request.seedMode;
    result.seedSource = seed.sourceName;
    result.loadedPatchIndependent = seed.loadedPatchIndependent;
    // A refine request counts as a Transform whatever its seed mode, which decides the wording of
    // the messages and the classification. The seed checks below still compare the seed mode
    // itself.
    const bool transform = request.seedMode == OrluneSeedMode::VariationOfCurrent || request.refineCurrent;
    const auto forMode = [transform] (const char* transformText, const char* createText) {
        return juce::String (transform ? transformText : createText);
    };

    // The gates, in order; none falls back to another seed or mode.
    if (!flags.engineEnabled)
    {
        setResolvedFailure (result, "Orlune intent engine is disabled by feature flag.",
                            forMode ("Velmira is unavailable right now. Your patch is unchanged.",
                                     "Velmira is unavailable right now. Please try again later."),
                            Kind::HardSafetyFailure);
        return result;
    }
    if (request.prompt.trim().isEmpty())
    {
        // An empty Transform prompt is answered as a harmless non-change with a minimum of 0,
        // since the patch simply stays as it is. For Create there is nothing to start from, so it
        // is a failure with a hint to describe a sound.
        if (transform)
        {
            result.finalFailureReason = "unknown_no_mutation";
            result.transformTaskType = Task::UnknownNoMutation;
            result.minimumPublicCandidateCount = 0;
            setResolvedFailure (result, "Transform prompt was empty; no candidate generation was attempted.",
                                "Velmira couldn't confidently map that Transform. Your patch is unchanged.",
                                Kind::SafeNoMutation);
        }
        else
        {
            setResolvedFailure (result, "Prompt is empty.", "Describe a sound before using Create.", Kind::HardSafetyFailure);
        }
        return result;
    }
    // Request and seed arrive separately, so they are compared here. Without this check, a seed
    // prepared for another mode could be used under the wrong assumptions.
    if (seed.seedMode != request.seedMode)
    {
        setResolvedFailure (result, "Seed mode mismatch. No silent fallback was used.",
                            forMode ("Velmira could not run this Transform safely. Your patch is unchanged.",
                                     "Velmira could not start safely. Please try again."),
                            Kind::HardSafetyFailure);
        return result;
    }
    if (!seed.state.isValid())
    {
        setResolvedFailure (result, "Selected seed state is invalid. No silent fallback was used.",
                            forMode ("Velmira could not run this Transform safely. Your patch is unchanged.",
                                     "Velmira could not start from that source safely."),
                            Kind::HardSafetyFailure);
        return result;
    }
    // The pointer is dereferenced when the attempt context is built below, so a null one has to
    // stop here.
    if (resolver == nullptr)
    {
        setResolvedFailure (result, "VELMIRA_COMPATIBILITY_RESOLVER_MISSING",
                            forMode ("Velmira could not verify this Transform safely. Your patch is unchanged.",
                                     "Velmira could not verify generated compatibility safely."),
                            Kind::HardSafetyFailure);
        return result;
    }
    // Create promises a sound that does not depend on the loaded patch, and the seed has to
    // declare that itself.
    if (request.seedMode == OrluneSeedMode::CreateFromInit && !seed.loadedPatchIndependent)
    {
        setResolvedFailure (result,
                            "CreateFromInit requires a loaded-patch-independent init seed. No current patch fallback was used.",
                            "Velmira could not start Create safely. Your current patch is unchanged.", Kind::HardSafetyFailure);
        return result;
    }

    const OrlunePatchCompiler compiler (behaviorAccess);
    const int target = targetCandidateCountFor (requestedCount);
    result.targetCandidateCount = target;
    result.spec = PromptToIntentLocal().parse (request.prompt, request.constraints);

    // Uses the spec parsed just above and the normalised target, not the raw requested count.
    const auto classification = classifyRequest (transform, target, request.prompt, result.spec);
    // Copied before the exits that follow, so a request that is skipped still reports how it was
    // classified.
    result.intentClass = classification.intentClass;
    result.minimumPublicCandidateCount = classification.minimumPublicCandidateCount;
    result.atomicTransformIntent = classification.atomicTransformIntent;
    result.semanticContractType = classification.semanticContractType;
    result.transformTaskType = classification.transformTaskType;

    // A prompt of nothing Velmira makes, one that asks for a drum or one of a genre alone gets a
    // plain answer with prompts that work, not fallback sounds. A Transform is answered so only
    // when it would otherwise be sent to Create or map to nothing.
    const auto unmade = unmadeRequestFor (request.prompt, result.spec);
    // The two task types that would end without generating. A Transform prompt that mentions drums
    // but was classified as a real change, such as ParameterDelta, carries on.
    const bool transformWithoutChange = classification.transformTaskType == Task::NewSoundInTransform ||
                                        classification.transformTaskType == Task::UnknownNoMutation;
    // Create stops for any unmade request, while a Transform stops only for drums with no usable
    // change; a genre-only Transform goes on to the checks below. This has to precede those
    // checks, or a drum request in Transform would get their general messages.
    if (transform ? unmade == UnmadeRequest::drumsOnly && transformWithoutChange : unmade != UnmadeRequest::none)
    {
        const bool drums = unmade == UnmadeRequest::drumsOnly, genre = unmade == UnmadeRequest::genreOnly;
        result.finalFailureReason = drums ? "drum_request" : genre ? "genre_without_sound" : "prompt_not_recognised";
        // Replaces the classified minimum: nothing was attempted, so no candidate was owed.
        result.minimumPublicCandidateCount = 0;
        const char* const reason =
            drums   ? "Prompt asks for a drum sound, which Velmira does not make; generation was skipped."
            : genre ? "Prompt named a genre but no sound to make in it; generation was skipped."
                    : "Prompt named no sound, descriptor, genre or target word; generation was skipped.";
        setResolvedFailure (result, reason, unmadeRequestMessage (unmade, request.prompt), Kind::SafeNoMutation);
        return result;
    }
    // Handled apart from the unknown case because the user can act on it: the kind is
    // SuggestCreate and the message points to Create.
    if (classification.transformTaskType == Task::NewSoundInTransform)
    {
        result.finalFailureReason = "new_sound_in_transform";
        setResolvedFailure (result,
                            "New-sound request was blocked in Transform; no CreateFromInit fallback was run. manuallySelectedMode=" +
                                juce::String (request.manuallySelectedMode ? "true" : "false"),
                            "That sounds like a new sound. Use Create, or describe how to change the current patch.",
                            Kind::SuggestCreate);
        return result;
    }
    if (classification.transformTaskType == Task::UnknownNoMutation)
    {
        result.finalFailureReason = "unknown_no_mutation";
        setResolvedFailure (result, "Transform classifier found no actionable descriptor or target; generation was skipped.",
                            "Velmira couldn't confidently map that Transform. Your patch is unchanged.", Kind::SafeNoMutation);
        return result;
    }

    // Optional, because the seed may not hold this parameter; the context below treats a missing
    // value as arpeggiator off.
    const auto seedArp = readNativeParamValue (seed.state, "ARP_ON");
    // The values are matched by position, so their order has to follow the fields of
    // AttemptContext. The first computed flag is true only for parameter or effect changes in a
    // Transform whose spec does not explicitly ask for an arpeggiator or sequence. The second is
    // true when the seed's arpeggiator is off or absent. The last is true only for an atomic
    // intent whose cleanup target is present in the seed.
    const AttemptContext context{
        request,
        seed,
        catalogs,
        flags,
        *resolver,
        classification,
        target,
        transform &&
            (classification.transformTaskType == Task::ParameterDelta ||
             classification.transformTaskType == Task::FxDelta) &&
            !explicitlyRequestsArpOrSequence (result.spec),
        !seedArp.has_value() || *seedArp < kArpOnThreshold,
        classification.atomicTransformIntent && seedHoldsCleanupTarget (classification.semanticContractType, seed.state)};

    CandidateAttempts attempts (context, stages, compiler, result);
    // The schedule has to finish before finishGeneration, which reads the pool and the counters it
    // leaves behind. The budget is derived from the target, which bounds the work even when
    // attempts keep being rejected.
    attempts.runSchedule (attemptBudgetFor (target));
    finishGeneration (result, classification, attempts, target);
    return result;
}
} // namespace orlune::intent
