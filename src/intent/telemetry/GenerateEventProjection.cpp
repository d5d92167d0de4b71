/*
 * Turns a logged generate line into an upload event and records in the shared state what later
 * lines of the pass need. projectGenerate first sets a new generation id and empties the candidate
 * maps, then copies listed keys of the request, intent and result, and finally walks the
 * candidates, remembering each one and adding its summary. Save-outcome and feedback projections
 * read that state afterwards, so lines have to be handled in the order they were logged.
 */
#include "intent/telemetry/GenerateEventProjection.h"

#include "core/Sha256Text.h"
#include "intent/compiler/ParameterChangeLine.h"
#include "intent/telemetry/TelemetryEvent.h"

namespace orlune::intent::telemetry
{
namespace
{
// This list and the two below decide what is copied from their sections of the line: a key newly
// added to the log stays out of the event until it is named here.
constexpr const char* requestKeys[] = {"candidateCount", "seedMode", "refineCurrent", "manuallySelectedMode",
                                       "constraints"};

constexpr const char* intentKeys[] = {
    "soundType",     "polyphony",    "targets",       "descriptors",     "performanceDescriptors",
    "fxDescriptors", "genreContext", "fallbackNotes", "canonicalIntents"};

// A listed key brings its whole value along, including anything nested under it, so consider the
// nested content before adding one.
constexpr const char* resultKeys[] = {"passed",
                                      "resolved",
                                      "error",
                                      "developerFailureReason",
                                      "userMessage",
                                      "userOutcomeKind",
                                      "transformTaskType",
                                      "seedMode",
                                      "seedSource",
                                      "seedStateHash",
                                      "loadedPatchIndependent",
                                      "attemptedCandidateCount",
                                      "targetCandidateCount",
                                      "actualCandidateCount",
                                      "compileFailureReasonCounts",
                                      "validationFailureReasonCounts",
                                      "zeroChangeRejectCount",
                                      "belowMinimumChangeRejectCount",
                                      "duplicateFinalSignatureRejectCount",
                                      "nearDuplicateRejectCount",
                                      "planFamilySkipCount",
                                      "planFamilySkipByParam",
                                      "planFamilySkipByFamily",
                                      "repairFillAttempted",
                                      "repairFillCandidateCount",
                                      "firstRejectReasons",
                                      "finalFailureReason",
                                      "hardValidationErrors",
                                      "repairValidationIssues",
                                      "validationWarnings",
                                      "validationDiagnostics",
                                      "intentClass",
                                      "minimumPublicCandidateCount",
                                      "partialCandidateSet",
                                      "partialCandidateSetReason",
                                      "atomicTransformIntent",
                                      "semanticContractSatisfied",
                                      "semanticContractType",
                                      "preTransformSnapshotHash",
                                      "postFailureSnapshotHash",
                                      "restoreAppliedOnFailure",
                                      "liveStateMutatedDuringFailedGenerate",
                                      "candidatePreviewStateCleared",
                                      "uiExitedWaitingState",
                                      "failureWasSafeNoMutation",
                                      "previewApplyAttempted",
                                      "previewApplyVerified",
                                      "previewApplyFailedParamIds",
                                      "verifiedLiveParamValues",
                                      "zuzorudivProjectionApplied",
                                      "zuzorudivDelayCleared",
                                      "zuzorudivReverbCleared"};

// "generation_" + the first 24 hex digits of the SHA-256 of "<sessionId>:<seq>": the same
// line gives the same id in every pass.
juce::String generationIdOf (const juce::var& line)
{
    // The colon keeps the two parts apart: session "a1" with seq 2 and session "a" with seq 12
    // would otherwise give the same key. A missing seq counts as 0.
    const auto key = stringProp (line, "sessionId") + ":" + juce::String (intProp (line, "seq", 0));
    // The digits are taken from behind the first colon of the hash text, which drops the prefix in
    // front of it. JUCE returns an empty string when there is no colon, and the id would then be
    // "generation_" alone.
    return "generation_" + orlune::sha256String (key).fromFirstOccurrenceOf (":", false, false).substring (0, 24);
}

// One compile-report change text, "ID: old -> new" or "ID: (absent in seed) -> new", as
// {"id", "from", "to"} ("from" left out for an absent old value); void when malformed.
juce::var parameterChangeOf (const juce::String& text)
{
    const auto colon = text.indexOfChar (':');
    const auto arrow = text.indexOf ("->");
    // A position of -1 means not found, so this refuses a missing colon or arrow as well as an
    // empty id and an arrow that comes before the colon.
    if (colon <= 0 || arrow <= colon)
        return {};

    const auto id = changeLineParamId (text);
    // For "Cutoff1: 0.25 -> 0.4" the colon is at 7 and the arrow at 14, so the slice between them,
    // trimmed, is "0.25".
    const auto oldValue = text.substring (colon + 1, arrow).trim();
    const auto newValue = finalValueFromChange (text);
    if (id.isEmpty() || newValue.isEmpty())
        return {};

    // Created only after the last refusal, so no early return can leak it. The returned var takes
    // over ownership by reference count.
    auto* change = new juce::DynamicObject();
    change->setProperty ("id", id);
    // Text such as "(absent in seed)" would convert to 0, which a reader could not tell from a
    // real old value of 0. Leaving "from" out keeps the two apart.
    if (!oldValue.containsIgnoreCase ("absent"))
        change->setProperty ("from", oldValue.getDoubleValue());
    change->setProperty ("to", newValue.getDoubleValue());
    return juce::var (change);
}

// Malformed texts are dropped one by one, so the result can be shorter than the logged list;
// without a logged array it is empty.
juce::var parameterChangesOf (const juce::var& compile)
{
    juce::Array<juce::var> changes;
    // Held in a named local because getArray returns a pointer into it, which the loop goes on
    // using.
    const auto logged = propertyOf (compile, "parameterChanges");
    if (const auto* texts = logged.getArray())
        for (const auto& text : *texts)
            if (auto change = parameterChangeOf (text.toString()); !change.isVoid())
                changes.add (std::move (change));
    return changes;
}

// A hash the report holds itself, or else the one in its diversity record.
juce::String reportHash (const juce::var& report, const char* name)
{
    const auto own = stringProp (report, name);
    return own.isNotEmpty() ? own : stringProp (propertyOf (report, "diversity"), name);
}

// Files one candidate's index and hashes under its id for later feedback lines. Should an id occur
// twice, the later index replaces the earlier one.
void remember (ProjectionState& state, const juce::String& candidateId, int candidateIndex, const juce::var& report)
{
    if (candidateId.isEmpty())
        return;
    state.candidateIndexById[candidateId] = candidateIndex;
    // Empty hashes are not stored, so an entry in either hash map always holds text.
    if (const auto planHash = reportHash (report, "candidatePlanHash"); planHash.isNotEmpty())
        state.candidatePlanHashById[candidateId] = planHash;
    if (const auto signatureHash = reportHash (report, "finalValueSignatureHash"); signatureHash.isNotEmpty())
        state.finalValueSignatureHashById[candidateId] = signatureHash;
}

// The flat summary of one logged candidate at the given position.
juce::var candidateSummary (const juce::var& candidate, int position, int candidateIndex)
{
    // The four records are nested: the plan, fidelity and diversity all sit inside the report, so
    // a candidate without a report leaves them without data too.
    const auto report = propertyOf (candidate, "report");
    const auto plan = propertyOf (report, "candidatePlan");
    const auto fidelity = propertyOf (report, "intentFidelity");
    const auto diversity = propertyOf (report, "diversity");

    TelemetryEvent summary;
    summary.set ("candidateId", stringProp (candidate, "candidateId"));
    summary.set ("candidateIndex", candidateIndex);
    summary.set ("presentationOrder", intProp (candidate, "presentationOrder", position));
    // The candidate's own name wins; the report's name only stands in when that is empty.
    const auto ownName = stringProp (candidate, "variationName");
    summary.set ("variationName", ownName.isNotEmpty() ? ownName : stringProp (report, "variationName"));
    summary.copy (report, {"capabilities", "missingCapabilities", "requestedCapabilities", "appliedCapabilities",
                           "degradationReasons", "substitutePlans", "degradationCount", "changedParameterCount"});
    summary.copyText (report,
                      {"transformTaskType", "userOutcomeKind", "developerFailureReason", "userMessage", "intentClass"});
    summary.copy (report, {"minimumPublicCandidateCount", "partialCandidateSet"});
    summary.copyText (report, {"partialCandidateSetReason"});
    summary.copy (report, {"atomicTransformIntent", "semanticContractSatisfied"});
    summary.copyText (report, {"semanticContractType"});
    summary.copy (report, {"previewApplyAttempted", "previewApplyVerified", "previewApplyFailedParamIds",
                           "verifiedLiveParamValues", "zuzorudivProjectionApplied", "zuzorudivDelayCleared",
                           "zuzorudivReverbCleared"});
    summary.copyText (report, {"fallbackReason"});
    summary.copy (report, {"validationErrors", "hardValidationErrors", "repairValidationIssues", "validationWarnings",
                           "validationDiagnostics"});
    // The change texts become id and number pairs here, so that readers of the event need not
    // parse them.
    summary.set ("parameters", parameterChangesOf (propertyOf (report, "compile")));
    summary.copyText (report, {"variationAxis"});
    summary.copy (report, {"candidatePlan"});
    // These plan fields are lifted to the top level in addition to the whole plan copied above.
    // The fidelity and diversity fields below are doubled in the same way.
    summary.copy (plan, {"promptSpecificity01", "adaptiveDiversityTarget", "bodyOverlays", "fxPlan", "modPlan"});
    summary.copyText (plan, {"textureFamily"});
    summary.copy (plan, {"primaryParamFamilies", "suppressedFamilies"});
    summary.copy (report, {"intentFidelity"});
    summary.copy (fidelity, {"intentFidelityScore", "promptDriftScore", "passedIntentFidelity"});
    summary.copy (report, {"diversity"});
    summary.copyText (diversity, {"candidatePlanHash", "paramSetHash", "finalValueSignatureHash"});
    summary.copy (diversity, {"familyDistance", "planDistance", "finalValueDistance", "duplicateSignatureCount",
                              "mutationPasses", "diversityTargetMet", "bestEffortAccepted"});
    summary.copyPresent (candidate, {"fullParameterSnapshot"});
    return summary.event;
}
} // namespace

// Builds a new object from the listed keys that have a value. With none found it is an empty
// object, not a void value. Nested objects and arrays are not cloned: JUCE shares them when a var
// is copied, so changing one in the result may change the source.
juce::var cloneObjectKeeping (const juce::var& source, std::span<const char* const> keys)
{
    auto* copy = new juce::DynamicObject();
    for (const auto* key : keys)
        if (const auto value = propertyOf (source, key); !value.isVoid())
            copy->setProperty (key, value);
    return juce::var (copy);
}

// Checks the form only, not whether such a candidate exists. Outer spaces are ignored, the prefix
// must be lower case, and hex digits may be of either case.
bool looksLikeCandidateId (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (!trimmed.startsWith ("candidate_"))
        return false;
    // 10 is the length of "candidate_". Dashes count towards the 16 to 64 characters, so a UUID
    // with its dashes, 36 characters long, passes.
    const auto rest = trimmed.substring (10);
    const auto length = rest.length();
    if (length < 16 || length > 64)
        return false;
    for (auto p = rest.getCharPointer(); !p.isEmpty(); ++p)
        if (juce::CharacterFunctions::getHexDigitValue (*p) < 0 && *p != '-')
            return false;
    return true;
}

juce::var projectGenerate (const juce::var& line, ProjectionState& state)
{
    // Has to come before the event is built, since the event is given this id.
    state.generationId = generationIdOf (line);
    // Without emptying the maps, feedback on a candidate of an earlier generation would find that
    // candidate's data and report it under the new generation id.
    state.candidateIndexById.clear();
    state.candidatePlanHashById.clear();
    state.finalValueSignatureHashById.clear();

    TelemetryEvent e (line, "generate", state.generationId);

    const auto prompt = propertyOf (line, "prompt");
    // The raw prompt goes into the event only when the line holds one; the hash and the redacted
    // prompt are set without such a test.
    if (const auto raw = stringProp (prompt, "raw"); raw.isNotEmpty())
        e.set ("rawPrompt", raw);
    e.set ("promptHash", stringProp (prompt, "hash"));
    e.set ("promptRedacted", stringProp (prompt, "redacted"));
    e.set ("request", cloneObjectKeeping (propertyOf (line, "request"), requestKeys));
    e.set ("intent", cloneObjectKeeping (propertyOf (line, "intent"), intentKeys));
    e.set ("result", cloneObjectKeeping (propertyOf (line, "result"), resultKeys));

    juce::Array<juce::var> summaries;
    const auto logged = propertyOf (line, "candidates");
    if (const auto* candidates = logged.getArray())
    {
        for (int position = 0; position < candidates->size(); ++position)
        {
            const auto& candidate = candidates->getReference (position);
            // The position, counted from 0, stands in for a missing index. State and summary get
            // the same number, so a later feedback event names the same index as this one.
            const auto candidateIndex = intProp (candidate, "candidateIndex", position);
            // A candidate without an id is not remembered but still gets its summary, so the
            // event's list matches the logged one in length and order.
            remember (state, stringProp (candidate, "candidateId"), candidateIndex, propertyOf (candidate, "report"));
            summaries.add (candidateSummary (candidate, position, candidateIndex));
        }
    }
    e.set ("candidates", summaries);
    return e.event;
}
} // namespace orlune::intent::telemetry
