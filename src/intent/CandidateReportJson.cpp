/*
 * Turns a candidate report into a tree of JSON values and then into one line of text. Each nested
 * plan record has a small converter that lists its keys explicitly, and candidateReportToJson
 * assembles their results at the top level. The converters share the JsonObject builder, whose
 * overloads choose the JSON type from the C++ type of the field. They copy stored values and check
 * nothing, so counts, flags and scores appear as the report holds them. Key names and their order
 * are part of the output, so renaming or moving a `set` call changes the text.
 */
#include "intent/CandidateReportJson.h"

#include "core/OneLineJson.h"
#include "intent/OrluneCandidateReport.h"

namespace orlune::intent
{
namespace
{
// Properties are emitted in the order they are set.
class JsonObject
{
public:
    // The overload the others end in. Returning the builder itself allows the chained calls; the
    // chain may start from a temporary because toVar runs before that temporary is destroyed at
    // the end of the full expression.
    JsonObject& set (const char* key, juce::var value)
    {
        // Setting a key a second time replaces its value but keeps its first position, so a
        // repeated key in a chain would silently lose the earlier value.
        object->setProperty (juce::Identifier (key), std::move (value));
        return *this;
    }
    // Widening keeps the float's exact value, rounding included: 0.1f becomes a double of about
    // 0.1000000015, not 0.1.
    JsonObject& set (const char* key, float value) { return set (key, juce::var (static_cast<double> (value))); }
    // Numbers of other types, such as size_t or double, match none of these overloads exactly and
    // make the call ambiguous; cast them before passing them in.
    JsonObject& set (const char* key, std::int32_t value) { return set (key, juce::var (value)); }
    // Separate from the integer overload so that flags come out as true or false and not as 1 or
    // 0.
    JsonObject& set (const char* key, bool value) { return set (key, juce::var (value)); }
    JsonObject& set (const char* key, const juce::String& value) { return set (key, juce::var (value)); }
    // Needed for string literals. Without it a `const char*` would convert to bool in preference
    // to juce::String, and the schema version would be written as true.
    JsonObject& set (const char* key, const char* value) { return set (key, juce::var (value)); }
    // Uses the public helper defined further down, so string lists look the same here as for
    // outside callers.
    JsonObject& set (const char* key, const juce::StringArray& value) { return set (key, stringArrayToVar (value)); }

    // The var takes its own reference to the object, so the result outlives the builder. It is not
    // a copy: a later `set` on the same builder would show up in a var already returned.
    juce::var toVar() const { return juce::var (object.get()); }

private:
    // The reference-counted pointer owns the object from construction, so it is released even when
    // toVar is never called.
    juce::DynamicObject::Ptr object{new juce::DynamicObject()};
};

// Converts the records one by one in list order, so three routes become an array of three objects.
// An empty list becomes an empty array and its key stays in the output.
template <typename Record, typename ToVar>
juce::var arrayOf (const juce::Array<Record>& records, ToVar&& toVar)
{
    juce::Array<juce::var> list;
    list.ensureStorageAllocated (records.size());
    for (const auto& record : records)
        list.add (toVar (record));
    return juce::var (std::move (list));
}

juce::var fxPlanToVar (const VelmiraFxPlan& plan)
{
    return JsonObject()
        .set ("delayStyle", plan.delayStyle)
        .set ("reverbStyle", plan.reverbStyle)
        .set ("modulationStyle", plan.modulationStyle)
        .set ("spatialStyle", plan.spatialStyle)
        .set ("explicitFxPrompt", plan.explicitFxPrompt)
        .set ("secondaryControlsDeferred", plan.secondaryControlsDeferred)
        .set ("suppressed", plan.suppressed)
        .toVar();
}

// The route's depth follows its three names, unlike the record's field order.
juce::var modRouteToVar (const VelmiraModRoutePlan& route)
{
    return JsonObject()
        .set ("role", route.role)
        .set ("source", route.source)
        .set ("destination", route.destination)
        .set ("depth", route.depth)
        .set ("clocking", route.clocking)
        .set ("polarity", route.polarity)
        .set ("rateHz", route.rateHz)
        .set ("syncDivision", route.syncDivision)
        .set ("preferredSlot", route.preferredSlot)
        .set ("shape", route.shape)
        .toVar();
}

// The routesRequested, routesApplied and routesSkipped numbers are the plan's own fields, not
// derived from the length of `routes`, so code that edits the routes has to update them as well.
juce::var modPlanToVar (const VelmiraModPlan& plan)
{
    return JsonObject()
        .set ("routeFamily", plan.routeFamily)
        .set ("clocking", plan.clocking)
        .set ("modSlotPolicy", plan.modSlotPolicy)
        .set ("allocationMode", plan.allocationMode)
        .set ("routesRequested", plan.routesRequested)
        .set ("routesApplied", plan.routesApplied)
        .set ("routesSkipped", plan.routesSkipped)
        .set ("skippedReasons", plan.skippedReasons)
        .set ("routes", arrayOf (plan.routes, modRouteToVar))
        .toVar();
}

// Both stages go through the same public converter and are written even when inactive; a reader
// has to look at each stage's `active` flag before using its values.
juce::var filterCorePlanToVar (const VelmiraFilterCorePlan& plan)
{
    return JsonObject()
        .set ("enabled", plan.enabled)
        .set ("strategyId", plan.strategyId)
        .set ("filterA", filterStagePlanToVar (plan.filterA))
        .set ("filterB", filterStagePlanToVar (plan.filterB))
        .set ("routing", plan.routing)
        .set ("balance", plan.balance)
        .set ("link", plan.link)
        .set ("keytrack", plan.keytrack)
        .toVar();
}

// Routes that were not applied are written too, told apart by `applied`. The distance measure in
// collectPerformanceRouteKeys leaves those out, so this list can be longer than the set of keys it
// compares.
juce::var macroRouteToVar (const VelmiraMacroRoutePlan& route)
{
    return JsonObject()
        .set ("destination", route.destination)
        .set ("depth", route.depth)
        .set ("applied", route.applied)
        .set ("reusedExisting", route.reusedExisting)
        .set ("appliedSlot", route.appliedSlot)
        .toVar();
}

// Writes the three macro indexes side by side without range checks. An appliedMacroIndex outside
// 1..8 marks a macro that collectPerformanceRouteKeys ignores, yet it still appears here with its
// role and routes.
juce::var macroToVar (const VelmiraMacroPlan& macro)
{
    return JsonObject()
        .set ("macroIndex", macro.macroIndex)
        .set ("requestedMacroIndex", macro.requestedMacroIndex)
        .set ("appliedMacroIndex", macro.appliedMacroIndex)
        .set ("ownershipStatus", macro.ownershipStatus)
        .set ("macroRemapped", macro.macroRemapped)
        .set ("role", macro.role)
        .set ("label", macro.label)
        .set ("routes", arrayOf (macro.routes, macroRouteToVar))
        .toVar();
}

// As with the modulation plan, the requested, applied and skipped counts are stored values and are
// not recounted from the nested `macros` list.
juce::var performancePlanToVar (const VelmiraPerformancePlan& plan)
{
    return JsonObject()
        .set ("strategyId", plan.strategyId)
        .set ("macrosRequested", plan.macrosRequested)
        .set ("macrosApplied", plan.macrosApplied)
        .set ("routesRequested", plan.routesRequested)
        .set ("routesApplied", plan.routesApplied)
        .set ("routesSkipped", plan.routesSkipped)
        .set ("skippedReasons", plan.skippedReasons)
        .set ("macros", arrayOf (plan.macros, macroToVar))
        .toVar();
}

// Each intended value is followed by its predicted counterpart so that they can be compared
// directly. The pass flag is copied and not worked out from the scores here, so a changed
// threshold elsewhere needs no change in this converter.
juce::var fidelityToVar (const VelmiraIntentFidelityReport& fidelity)
{
    return JsonObject()
        .set ("intendedBrightness", fidelity.intendedBrightness)
        .set ("predictedBrightness", fidelity.predictedBrightness)
        .set ("intendedMotion", fidelity.intendedMotion)
        .set ("predictedMotion", fidelity.predictedMotion)
        .set ("intendedWetness", fidelity.intendedWetness)
        .set ("predictedWetness", fidelity.predictedWetness)
        .set ("intendedAggression", fidelity.intendedAggression)
        .set ("predictedAggression", fidelity.predictedAggression)
        .set ("intentFidelityScore", fidelity.intentFidelityScore)
        .set ("promptDriftScore", fidelity.promptDriftScore)
        .set ("passedIntentFidelity", fidelity.passedIntentFidelity)
        .set ("fidelityProxyVersion", fidelity.fidelityProxyVersion)
        .set ("fidelityProxyMode", fidelity.fidelityProxyMode)
        .set ("fidelityProxyUncertain", fidelity.fidelityProxyUncertain)
        .set ("calibrationFixtureMatched", fidelity.calibrationFixtureMatched)
        .toVar();
}

// Also carries the marks that selectFromPool puts on a best-effort pick: bestEffortAccepted,
// mutationPasses and mutationReason. The three hashes are repeated at the top level of the report
// from this same record.
juce::var diversityToVar (const VelmiraDiversityReport& diversity)
{
    return JsonObject()
        .set ("candidatePlanHash", diversity.candidatePlanHash)
        .set ("paramSetHash", diversity.paramSetHash)
        .set ("finalValueSignatureHash", diversity.finalValueSignatureHash)
        .set ("avgPairwiseParamJaccard", diversity.avgPairwiseParamJaccard)
        .set ("maxPairwiseParamJaccard", diversity.maxPairwiseParamJaccard)
        .set ("familyDistance", diversity.familyDistance)
        .set ("planDistance", diversity.planDistance)
        .set ("finalValueDistance", diversity.finalValueDistance)
        .set ("diversityTargetMet", diversity.diversityTargetMet)
        .set ("mutationPasses", diversity.mutationPasses)
        .set ("mutationReason", diversity.mutationReason)
        .set ("bestEffortAccepted", diversity.bestEffortAccepted)
        .set ("deduplicatedWriteCount", diversity.deduplicatedWriteCount)
        .set ("repeatedWriteCount", diversity.repeatedWriteCount)
        .set ("signatureDuplicateCount", diversity.signatureDuplicateCount)
        .set ("duplicateSignatureCount", diversity.duplicateSignatureCount)
        .toVar();
}

// The capability and degradation keys here have namesakes at the top level, but those are read
// from the report's own fields and these from the compile record. The two sets agree only if
// whoever fills the report keeps them in step.
juce::var compileToVar (const OrluneCompileReport& compile)
{
    return JsonObject()
        .set ("passed", compile.passed)
        .set ("warnings", compile.warnings)
        .set ("errors", compile.errors)
        .set ("appliedActions", compile.appliedActions)
        .set ("skippedActions", compile.skippedActions)
        .set ("parameterChanges", compile.parameterChanges)
        .set ("requestedCapabilities", compile.requestedCapabilities)
        .set ("appliedCapabilities", compile.appliedCapabilities)
        .set ("degradationReasons", compile.degradationReasons)
        .set ("substitutePlans", compile.substitutePlans)
        .set ("degradationCount", compile.degradationCount)
        .toVar();
}
} // namespace

// Writes cutoffHz and both linked semitone values whatever the cutoff meaning is. A reader must
// use cutoffSemantic to pick the one that counts, as cutoffTerm does: "absolute_hz" selects
// cutoffHz, "linked_offset_semitones" the offset and "linked_spread_semitones" the spread.
juce::var filterStagePlanToVar (const VelmiraFilterStagePlan& stage)
{
    return JsonObject()
        .set ("active", stage.active)
        .set ("role", stage.role)
        .set ("model", stage.model)
        .set ("cutoffSemantic", stage.cutoffSemantic)
        .set ("cutoffHz", stage.cutoffHz)
        .set ("linkedOffsetSemitones", stage.linkedOffsetSemitones)
        .set ("linkedSpreadSemitones", stage.linkedSpreadSemitones)
        .set ("resonance", stage.resonance)
        .set ("drive", stage.drive)
        .set ("envAmount", stage.envAmount)
        .set ("character", stage.character)
        .toVar();
}

// Assembles the four nested plans through their own converters. A field added to one of those
// records reaches the JSON only once a matching `set` call is added to its converter.
juce::var candidatePlanToVar (const VelmiraCandidatePlan& plan)
{
    return JsonObject()
        .set ("promptSpecificity01", plan.promptSpecificity01)
        .set ("adaptiveDiversityTarget", plan.adaptiveDiversityTarget)
        .set ("bodyOverlays", plan.bodyOverlays)
        .set ("fxPlan", fxPlanToVar (plan.fxPlan))
        .set ("modPlan", modPlanToVar (plan.modPlan))
        .set ("filterCorePlan", filterCorePlanToVar (plan.filterCorePlan))
        .set ("performancePlan", performancePlanToVar (plan.performancePlan))
        .set ("textureFamily", plan.textureFamily)
        .set ("primaryParamFamilies", plan.primaryParamFamilies)
        .set ("suppressedFamilies", plan.suppressedFamilies)
        .set ("maxMutationPasses", plan.maxMutationPasses)
        .toVar();
}

// Keeps order, duplicates and empty texts. An empty list gives an empty array, which lets a reader
// tell "no entries" from an absent key.
juce::var stringArrayToVar (const juce::StringArray& list)
{
    juce::Array<juce::var> values;
    values.ensureStorageAllocated (list.size());
    for (const auto& text : list)
        values.add (text);
    return juce::var (std::move (values));
}

// Flattens each pair to "name=count", so a reason counted 3 times under "x" becomes "x=3". Names
// are not escaped; a reader should split at the last "=", since a name may contain one itself. The
// order is the map's iteration order.
juce::StringArray countMapToStringArray (const ReasonCountMap& counts)
{
    juce::StringArray list;
    for (const auto& [name, count] : counts)
        list.add (name + "=" + juce::String (count));
    return list;
}

// Sets each key unconditionally, so passed and failed reports have the same top-level keys, and
// fields that were not filled in show their current values. Some values appear twice on purpose of
// lookup: seedMode also under "mode", and the hashes and parameter families also inside their
// nested records. Each pair reads one source field, so both places agree.
juce::String candidateReportToJson (const OrluneCandidateReport& report)
{
    const auto& diversity = report.diversity;
    // Enumerations are written through their name functions, so the text holds names instead of
    // numbers. "mutationStatus" is the mutation reason when there is one and "clean" when it is
    // empty; a best-effort pick therefore shows "pool_selection_near_param_jaccard_fallback" as
    // long as that reason is still set.
    const auto root = JsonObject()
        .set ("schemaVersion", "1.5.0")
        .set ("passed", report.passed)
        .set ("candidateId", report.candidateId)
        .set ("promptSummary", report.promptSummary)
        .set ("detectedSoundType", report.detectedSoundType)
        .set ("detectedDescriptors", report.detectedDescriptors)
        .set ("variationName", report.variationName)
        .set ("fallbackReason", report.fallbackReason)
        .set ("changedParameterCount", report.changedParameterCount)
        .set ("generatedMetadataStatus", report.generatedMetadataStatus)
        .set ("renderValidationStatus", report.renderValidationStatus)
        .set ("seedMode", report.seedMode)
        .set ("seedSourceName", report.seedSourceName)
        .set ("loadedPatchIndependent", report.loadedPatchIndependent)
        .set ("variationAxis", variationAxisName (report.variationAxis))
        .set ("candidatePlanHash", diversity.candidatePlanHash)
        .set ("paramSetHash", diversity.paramSetHash)
        .set ("finalValueSignatureHash", diversity.finalValueSignatureHash)
        .set ("primaryParamFamilies", report.candidatePlan.primaryParamFamilies)
        .set ("suppressedFamilies", report.candidatePlan.suppressedFamilies)
        .set ("mutationStatus", diversity.mutationReason.isNotEmpty() ? diversity.mutationReason : juce::String ("clean"))
        .set ("candidatePlan", candidatePlanToVar (report.candidatePlan))
        .set ("intentFidelity", fidelityToVar (report.intentFidelity))
        .set ("diversity", diversityToVar (diversity))
        .set ("compile", compileToVar (report.compile))
        .set ("capabilities", report.capabilities)
        .set ("missingCapabilities", report.missingCapabilities)
        .set ("requestedCapabilities", report.requestedCapabilities)
        .set ("appliedCapabilities", report.appliedCapabilities)
        .set ("degradationReasons", report.degradationReasons)
        .set ("substitutePlans", report.substitutePlans)
        .set ("degradationCount", report.degradationCount)
        .set ("validationWarnings", report.validationWarnings)
        .set ("validationErrors", report.validationErrors)
        .set ("hardValidationErrors", report.hardValidationErrors)
        .set ("repairValidationIssues", report.repairValidationIssues)
        .set ("validationDiagnostics", report.validationDiagnostics)
        .set ("transformTaskType", transformTaskTypeName (report.transformTaskType))
        .set ("userOutcomeKind", userOutcomeKindName (report.userOutcomeKind))
        .set ("developerFailureReason", report.developerFailureReason)
        .set ("userMessage", report.userMessage)
        .set ("mode", report.seedMode)
        .set ("attemptedCandidateCount", report.attemptedCandidateCount)
        .set ("targetCandidateCount", report.targetCandidateCount)
        .set ("actualCandidateCount", report.actualCandidateCount)
        .set ("candidateRejectReasons", report.candidateRejectReasons)
        .set ("firstRejectReasons", report.firstRejectReasons)
        .set ("compileFailureReasonCounts", report.compileFailureReasonCounts)
        .set ("validationFailureReasonCounts", report.validationFailureReasonCounts)
        .set ("zeroChangeRejectCount", report.zeroChangeRejectCount)
        .set ("belowMinimumChangeRejectCount", report.belowMinimumChangeRejectCount)
        .set ("duplicateFinalSignatureRejectCount", report.duplicateFinalSignatureRejectCount)
        .set ("nearDuplicateRejectCount", report.nearDuplicateRejectCount)
        .set ("nearInitRejectCount", report.nearInitRejectCount)
        .set ("planFamilySkipCount", report.planFamilySkipCount)
        .set ("planFamilySkipByParam", report.planFamilySkipByParam)
        .set ("planFamilySkipByFamily", report.planFamilySkipByFamily)
        .set ("suppressorPrePassApplied", report.suppressorPrePassApplied)
        .set ("repairFillAttempted", report.repairFillAttempted)
        .set ("repairFillCandidateCount", report.repairFillCandidateCount)
        .set ("finalResultPassed", report.finalResultPassed)
        .set ("failureReason", report.failureReason)
        .set ("finalFailureReason", report.finalFailureReason)
        .set ("intentClass", report.intentClass)
        .set ("minimumPublicCandidateCount", report.minimumPublicCandidateCount)
        .set ("partialCandidateSet", report.partialCandidateSet)
        .set ("partialCandidateSetReason", report.partialCandidateSetReason)
        .set ("atomicTransformIntent", report.atomicTransformIntent)
        .set ("semanticContractSatisfied", report.semanticContractSatisfied)
        .set ("semanticContractType", report.semanticContractType)
        .set ("primaryTransformParamIds", report.primaryTransformParamIds)
        .set ("primaryTransformParamValues", report.primaryTransformParamValues)
        .set ("atomicCleanupNoUnrelatedSupportEdits", report.atomicCleanupNoUnrelatedSupportEdits)
        .set ("previewApplyAttempted", report.previewApplyAttempted)
        .set ("previewApplyVerified", report.previewApplyVerified)
        .set ("previewApplyFailedParamIds", report.previewApplyFailedParamIds)
        .set ("verifiedLiveParamValues", report.verifiedLiveParamValues)
        .set ("zuzorudivProjectionApplied", report.zuzorudivProjectionApplied)
        .set ("zuzorudivDelayCleared", report.zuzorudivDelayCleared)
        .set ("zuzorudivReverbCleared", report.zuzorudivReverbCleared)
        .toVar();
    // The only step that produces text; up to here the report is a tree of vars, with nested plans
    // held as objects and not as strings, so they are not escaped a second time.
    return toOneLineJson (root);
}
} // namespace orlune::intent
