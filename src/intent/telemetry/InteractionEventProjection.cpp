/*
 * Turns one parsed log line about a preview, an accept, a refinement or the save dialog into its
 * upload event. The candidate projections check the id first and return void before anything is
 * built; otherwise TelemetryEvent writes the envelope and the function adds its own keys in order.
 * The pass's state is only read here: it supplies the generation id and the candidate's index, so
 * lines must be projected in log order, after the "generate" line they belong to.
 */
#include "intent/telemetry/InteractionEventProjection.h"

#include "intent/telemetry/GenerateEventProjection.h"
#include "intent/telemetry/TelemetryEvent.h"

namespace orlune::intent::telemetry
{
namespace
{
// The id an accept or a refinement record is about: its "acceptedCandidateId", else its
// "candidateId".
juce::String acceptedIdOf (const juce::var& line)
{
    // An empty text counts as missing. A malformed "acceptedCandidateId" does not fall back to
    // "candidateId"; the callers then drop the line.
    const auto accepted = stringProp (line, "acceptedCandidateId");
    return accepted.isNotEmpty() ? accepted : stringProp (line, "candidateId");
}

// The edit's value under its first name, else under its second; void when it has neither.
juce::var editValue (const juce::var& edit, const char* name, const char* otherName)
{
    // Only a void value falls through to the second name, so a logged 0 or false still counts as
    // the edit's value.
    const auto value = propertyOf (edit, name);
    return value.isVoid() ? propertyOf (edit, otherName) : value;
}

// {"paramId", "before", "after", "delta"} for each edit with an id and both values, whichever
// of the two spellings ("id"/"from"/"to" or "paramId"/"before"/"after") it uses.
juce::Array<juce::var> deltasOf (const juce::var& edits)
{
    juce::Array<juce::var> deltas;
    // Null for anything but an array, which leaves the list empty and makes projectRefinementDelta
    // give no event.
    const auto* elements = edits.getArray();
    if (elements == nullptr)
        return deltas;
    for (const auto& edit : *elements)
    {
        // Each field picks its spelling on its own, so an edit with "id", "before" and "to" is
        // still usable.
        auto paramId = stringProp (edit, "id");
        if (paramId.isEmpty())
            paramId = stringProp (edit, "paramId");
        const auto before = editValue (edit, "from", "before");
        const auto after = editValue (edit, "to", "after");
        if (paramId.isEmpty() || before.isVoid() || after.isVoid())
            continue;

        auto* delta = new juce::DynamicObject();
        delta->setProperty ("paramId", paramId);
        delta->setProperty ("before", before);
        delta->setProperty ("after", after);
        // Both values are converted to double for the difference alone; "before" and "after" keep
        // their logged type. From 0.25 to 0.75 gives 0.5, and from 0.75 to 0.25 gives -0.5.
        delta->setProperty ("delta", static_cast<double> (after) - static_cast<double> (before));
        // The var shares ownership of the reference-counted object, so the raw pointer needs no
        // delete.
        deltas.add (juce::var (delta));
    }
    return deltas;
}
} // namespace

juce::var projectPreview (const juce::var& line, const ProjectionState& state)
{
    const auto candidateId = stringProp (line, "candidateId");
    if (!looksLikeCandidateId (candidateId))
        return {};

    TelemetryEvent e (line, "preview", state.generationId);
    e.set ("candidateId", candidateId);
    // An id the state does not know leaves this key out, whereas copy() below writes null for a
    // value the line lacks.
    e.setEntry ("candidateIndex", state.candidateIndexById, candidateId);
    e.set ("previewSource", "button");
    e.set ("success", isTruthy (propertyOf (line, "success")));
    e.copy (line, {"previewApplyAttempted", "previewApplyPassed", "previewApplyVerified", "previewApplyFailedParamIds",
                   "verifiedLiveParamValues", "candidateMaterializedLiveValueChecks", "postPreviewLiveParamValues",
                   "zuzorudivProjectionApplied", "zuzorudivDelayCleared", "zuzorudivReverbCleared"});
    e.set ("postPreviewSnapshotHash", stringProp (line, "postPreviewSnapshotHash"));
    e.copy (line, {"candidatePreviewStateCleared", "failureWasSafeNoMutation", "uiExitedWaitingState"});
    return e.event;
}

juce::var projectAccept (const juce::var& line, const ProjectionState& state)
{
    const auto candidateId = acceptedIdOf (line);
    if (!looksLikeCandidateId (candidateId))
        return {};

    TelemetryEvent e (line, "accept", state.generationId);
    // Both keys get the same id, even when the line names it only as "candidateId".
    e.set ("candidateId", candidateId);
    e.set ("acceptedCandidateId", candidateId);
    // A logged index wins over the state's, 0 included. With neither, the key is left out.
    if (const auto logged = propertyOf (line, "acceptedCandidateIndex"); !logged.isVoid())
        e.set ("acceptedCandidateIndex", logged);
    else
        e.setEntry ("acceptedCandidateIndex", state.candidateIndexById, candidateId);
    e.set ("success", isTruthy (propertyOf (line, "success")));
    e.copyPresent (line, {"acceptedBaseParameters", "acceptedBaseStateHash"});
    return e.event;
}

juce::var projectRefinementDelta (const juce::var& line, const ProjectionState& state)
{
    const auto candidateId = acceptedIdOf (line);
    if (!looksLikeCandidateId (candidateId))
        return {};
    // Computed before the event is built, since a line without a usable edit must give no event.
    const auto deltas = deltasOf (propertyOf (line, "edits"));
    if (deltas.isEmpty())
        return {};

    TelemetryEvent e (line, "refinement_delta", state.generationId);
    e.set ("acceptedCandidateId", candidateId);
    e.setEntry ("acceptedCandidateIndex", state.candidateIndexById, candidateId);
    const auto prompt = propertyOf (line, "prompt");
    if (const auto raw = stringProp (prompt, "raw"); raw.isNotEmpty())
        e.set ("rawPrompt", raw);
    e.set ("promptHash", stringProp (prompt, "hash"));
    e.set ("promptRedacted", stringProp (prompt, "redacted"));
    // Counts the usable edits, not the logged ones: three edits, one of them without an "after"
    // value, give 2.
    e.set ("editCount", deltas.size());
    e.set ("deltas", deltas);
    e.copyPresent (line, {"acceptedBaseStateHash", "finalStateHash", "finalSavedParameters", "dedupeKey"});
    return e.event;
}

juce::var projectSaveDialog (const juce::var& line, const ProjectionState& state)
{
    TelemetryEvent e (line, "save_dialog", state.generationId);
    const auto outcome = stringProp (line, "outcome");
    // A line without an outcome is reported as a dialog that was opened.
    e.set ("outcome", outcome.isNotEmpty() ? outcome : juce::String ("opened"));
    // A missing or malformed id drops only this key, not the event as in the other projections.
    if (const auto candidateId = stringProp (line, "candidateId"); looksLikeCandidateId (candidateId))
        e.set ("candidateId", candidateId);
    e.set ("success", isTruthy (propertyOf (line, "success")));
    return e.event;
}
} // namespace orlune::intent::telemetry
