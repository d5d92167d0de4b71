#include "intent/OrluneIntentDataLog.h"

#include "core/JsonValue.h"
#include "intent/CandidateReportJson.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"
#include "intent/OrluneIntentTypes.h"

#include <vector>

namespace orlune::intent
{
namespace
{
// What a candidate's entry needs, copied on the message thread; the writer thread builds the
// entry from it.
struct CandidateCopy
{
    juce::String id;
    juce::String reportJson;
    bool hasRecipe = false;
    juce::ValueTree state; // a deep copy, touched by nobody else
};

juce::var candidatesToVar (const std::vector<CandidateCopy>& copies)
{
    static const juce::Identifier copiedMembers[] = {"variationAxis", "candidatePlan", "intentFidelity", "diversity"};

    juce::Array<juce::var> entries;
    entries.ensureStorageAllocated ((int) copies.size());
    for (size_t i = 0; i < copies.size(); ++i)
    {
        const auto& c = copies[i];
        auto* entry = new juce::DynamicObject();
        entry->setProperty ("candidateId", c.id);
        entry->setProperty ("candidateIndex", (int) i);
        entry->setProperty ("presentationOrder", (int) i);
        // Any JSON value is kept (a bare number too); text that does not parse is null.
        const auto report = juce::JSON::fromString (c.reportJson);
        if (c.hasRecipe)
            entry->setProperty ("variationName",
                                isJsonObject (report) ? report.getProperty ("variationName", {}).toString() : juce::String());
        entry->setProperty ("report", report);
        if (isJsonObject (report))
            for (const auto& name : copiedMembers)
                entry->setProperty (name, report.getProperty (name, {}));
        entry->setProperty ("fullParameterSnapshot", OrluneIntentDataLog::stateSnapshotToVar (c.state));
        entries.add (juce::var (entry));
    }
    return entries;
}

juce::var resultToVar (const OrluneIntentResult& r)
{
    auto* o = new juce::DynamicObject();
    const auto strings = [o] (const char* name, const juce::StringArray& list) { o->setProperty (name, stringArrayToVar (list)); };
    o->setProperty ("passed", r.passed);
    o->setProperty ("resolved", r.resolved);
    o->setProperty ("error", r.error);
    o->setProperty ("developerFailureReason", r.developerFailureReason);
    o->setProperty ("userMessage", r.userMessage);
    o->setProperty ("userOutcomeKind", userOutcomeKindName (r.userOutcomeKind));
    o->setProperty ("transformTaskType", transformTaskTypeName (r.transformTaskType));
    o->setProperty ("seedMode", seedModeName (r.seedMode));
    o->setProperty ("seedSource", r.seedSource);
    o->setProperty ("loadedPatchIndependent", r.loadedPatchIndependent);
    o->setProperty ("attemptedCandidateCount", r.attemptedCandidateCount);
    o->setProperty ("targetCandidateCount", r.targetCandidateCount);
    o->setProperty ("actualCandidateCount", r.actualCandidateCount);
    strings ("compileFailureReasonCounts", r.compileFailureReasonCounts);
    strings ("validationFailureReasonCounts", r.validationFailureReasonCounts);
    o->setProperty ("zeroChangeRejectCount", r.zeroChangeRejectCount);
    o->setProperty ("belowMinimumChangeRejectCount", r.belowMinimumChangeRejectCount);
    o->setProperty ("duplicateFinalSignatureRejectCount", r.duplicateFinalSignatureRejectCount);
    o->setProperty ("nearDuplicateRejectCount", r.nearDuplicateRejectCount);
    o->setProperty ("planFamilySkipCount", r.planFamilySkipCount);
    strings ("planFamilySkipByParam", r.planFamilySkipByParam);
    strings ("planFamilySkipByFamily", r.planFamilySkipByFamily);
    o->setProperty ("repairFillAttempted", r.repairFillAttempted);
    o->setProperty ("repairFillCandidateCount", r.repairFillCandidateCount);
    strings ("firstRejectReasons", r.firstRejectReasons);
    o->setProperty ("finalFailureReason", r.finalFailureReason);
    strings ("hardValidationErrors", r.hardValidationErrors);
    strings ("repairValidationIssues", r.repairValidationIssues);
    strings ("validationWarnings", r.validationWarnings);
    strings ("validationDiagnostics", r.validationDiagnostics);
    o->setProperty ("intentClass", r.intentClass);
    o->setProperty ("minimumPublicCandidateCount", r.minimumPublicCandidateCount);
    o->setProperty ("partialCandidateSet", r.partialCandidateSet);
    o->setProperty ("partialCandidateSetReason", r.partialCandidateSetReason);
    o->setProperty ("atomicTransformIntent", r.atomicTransformIntent);
    o->setProperty ("semanticContractSatisfied", r.semanticContractSatisfied);
    o->setProperty ("semanticContractType", r.semanticContractType);
    strings ("primaryTransformParamIds", r.primaryTransformParamIds);
    strings ("primaryTransformParamValuesByCandidate", r.primaryTransformParamValuesByCandidate);
    o->setProperty ("atomicCleanupNoUnrelatedSupportEdits", r.atomicCleanupNoUnrelatedSupportEdits);
    o->setProperty ("preTransformSnapshotHash", r.preTransformSnapshotHash);
    o->setProperty ("postFailureSnapshotHash", r.postFailureSnapshotHash);
    o->setProperty ("restoreAppliedOnFailure", r.restoreAppliedOnFailure);
    o->setProperty ("liveStateMutatedDuringFailedGenerate", r.liveStateMutatedDuringFailedGenerate);
    o->setProperty ("candidatePreviewStateCleared", r.candidatePreviewStateCleared);
    o->setProperty ("uiExitedWaitingState", r.uiExitedWaitingState);
    o->setProperty ("failureWasSafeNoMutation", r.failureWasSafeNoMutation);
    o->setProperty ("previewApplyAttempted", r.previewApplyAttempted);
    o->setProperty ("previewApplyVerified", r.previewApplyVerified);
    strings ("previewApplyFailedParamIds", r.previewApplyFailedParamIds);
    strings ("verifiedLiveParamValues", r.verifiedLiveParamValues);
    o->setProperty ("zuzorudivProjectionApplied", r.zuzorudivProjectionApplied);
    o->setProperty ("zuzorudivDelayCleared", r.zuzorudivDelayCleared);
    o->setProperty ("zuzorudivReverbCleared", r.zuzorudivReverbCleared);
    o->setProperty ("velmiraBaseState", r.velmiraBaseState);
    o->setProperty ("velmiraBaseLabel", r.velmiraBaseLabel);
    o->setProperty ("activePreviewCandidateId", r.activePreviewCandidateId);
    o->setProperty ("activePreviewCandidateIndex", r.activePreviewCandidateIndex);
    o->setProperty ("acceptedCurrentCandidateId", r.acceptedCurrentCandidateId);
    o->setProperty ("acceptedCurrentCandidateIndex", r.acceptedCurrentCandidateIndex);
    o->setProperty ("manualEditsSinceAccept", r.manualEditsSinceAccept);
    o->setProperty ("transformBaseInterlockShown", r.transformBaseInterlockShown);
    o->setProperty ("transformBaseInterlockChoice", r.transformBaseInterlockChoice);
    o->setProperty ("transformBaseSnapshotHash", r.transformBaseSnapshotHash);
    o->setProperty ("baseSnapshotHashBeforeGenerate", r.baseSnapshotHashBeforeGenerate);
    o->setProperty ("baseSnapshotHashAfterGenerate", r.baseSnapshotHashAfterGenerate);
    o->setProperty ("transformBasePreserved", r.transformBasePreserved);
    o->setProperty ("identityDriftPrevented", r.identityDriftPrevented);
    strings ("identityDriftWarnings", r.identityDriftWarnings);
    return juce::var (o);
}
} // namespace

void OrluneIntentDataLog::logGeneration (const OrluneIntentRequest& request, const OrluneIntentResult& result)
{
    if (!isLogging())
        return;

    auto* prompt = new juce::DynamicObject();
    prompt->setProperty ("redacted", result.spec.redactedPrompt);
    prompt->setProperty ("hash", result.spec.promptHash);
    if (includeRawPrompt)
        prompt->setProperty ("raw", request.prompt);

    auto* requestObject = new juce::DynamicObject();
    requestObject->setProperty ("candidateCount", (int) request.candidateCount);
    requestObject->setProperty ("seedMode", seedModeName (request.seedMode));
    requestObject->setProperty ("refineCurrent", request.refineCurrent);
    requestObject->setProperty ("manuallySelectedMode", request.manuallySelectedMode);
    requestObject->setProperty ("constraints", constraintsToVar (request.constraints));

    juce::DynamicObject::Ptr payload (new juce::DynamicObject());
    payload->setProperty ("prompt", juce::var (prompt));
    payload->setProperty ("request", juce::var (requestObject));
    payload->setProperty ("intent", intentToVar (result.spec));
    payload->setProperty ("result", resultToVar (result));

    // The snapshots and the reports' parsing are the heavy part: the writer thread does them
    // from copies, so a change to a candidate after this call does not reach the line.
    // A candidate's variation name is the one of its own recipe, which its report carries: the
    // result's recipes are one per attempt, rejected ones included, not one per candidate.
    std::vector<CandidateCopy> copies;
    copies.reserve ((size_t) result.candidates.size());
    for (int i = 0; i < result.candidates.size(); ++i)
    {
        const auto& c = result.candidates.getReference (i);
        const bool hasRecipe = i < result.recipes.size();
        copies.push_back ({c.id, c.reportJson, hasRecipe, c.state.createCopy()});
    }

    queueEvent ("generate", [payload, copies = std::move (copies)]
    {
        payload->setProperty ("candidates", candidatesToVar (copies));
        return payload;
    });
}

juce::var OrluneIntentDataLog::constraintsToVar (const OrluneIntentConstraints& constraints)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("allowSamples", constraints.allowSamples);
    object->setProperty ("maxCpu", cpuBudgetName (constraints.maxCpu));
    return juce::var (object);
}

juce::var OrluneIntentDataLog::intentToVar (const OrluneIntentSpec& spec)
{
    auto* targets = new juce::DynamicObject();
    // Each target is a float; widened as it is, 0.7f is written 0.699999988079071.
    const std::pair<const char*, float> values[] = {
        {"brightness", spec.brightness}, {"movement", spec.movement}, {"bassEnergy", spec.bassEnergy},
        {"noisiness", spec.noisiness},   {"width", spec.width},       {"aggression", spec.aggression},
        {"warmth", spec.warmth},         {"wetness", spec.wetness},   {"pluckiness", spec.pluckiness},
        {"sustain", spec.sustain},       {"analog", spec.analog},     {"digital", spec.digital},
        {"metallic", spec.metallic},     {"formant", spec.formant}};
    for (const auto& [name, value] : values)
        targets->setProperty (name, static_cast<double> (value));

    auto* object = new juce::DynamicObject();
    object->setProperty ("soundType", soundTypeName (spec.soundType));
    object->setProperty ("polyphony", polyphonyName (spec.polyphony));
    object->setProperty ("targets", juce::var (targets));
    object->setProperty ("descriptors", stringArrayToVar (spec.descriptors));
    object->setProperty ("performanceDescriptors", stringArrayToVar (spec.performanceDescriptors));
    object->setProperty ("fxDescriptors", stringArrayToVar (spec.fxDescriptors));
    object->setProperty ("genreContext", stringArrayToVar (spec.genreContext));
    object->setProperty ("fallbackNotes", stringArrayToVar (spec.fallbackNotes));
    object->setProperty ("canonicalIntents", stringArrayToVar (spec.canonicalIntents));
    object->setProperty ("constraints", constraintsToVar (spec.constraints));
    return juce::var (object);
}
} // namespace orlune::intent
