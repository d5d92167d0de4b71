// Ending a preview: keeping its sound as the current one, or going back exactly to the sound
// from before it; and the interlock that stops a Transform from running on a sound that is
// only previewed.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "processor/PluginProcessor.h"
#include "processor/state/intentpreview/IntentStateTree.h"
#include "processor/state/undo/UndoHistory.h"

namespace orlune::intent
{
namespace
{
// Compares ids one by one, so an empty list gives false.
bool containsCandidate (const juce::Array<OrluneCandidate>& candidates, const juce::String& id)
{
    for (const auto& candidate : candidates)
        if (candidate.id == id)
            return true;
    return false;
}
} // namespace

// The processor decides first: no accepted field changes until it has taken the preview, so a
// refusal leaves the preview live for another try or a restore. The method returns nothing, so
// callers that need the outcome read `accepted` afterwards.
void OrluneDevIntentPanel::acceptCurrentPreview()
{
    if (!isReady())
        return;
    setFeedbackExpanded (false);
    if (activePreviewCandidateId.isEmpty() || activePreviewCandidateIndex < 0)
    {
        setStatus ("Accept failed: no preview is active.", true, false);
        return;
    }

    // Copied because the preview fields are cleared further down, while the log line, the accepted
    // fields and the status still need both values.
    const auto id = activePreviewCandidateId;
    const int index = activePreviewCandidateIndex;

    juce::String report;
    if (!processor.acceptIntentPreviewOnMessageThread (&report))
    {
        setStatus ("Accept failed: " + report, true, false);
        dataLog.logInteraction ("accept", id, false, report);
        return;
    }
    // The accepted sound is the present of the undo history, which tells when an undo takes it back.
    processor.soundState().undoHistory().markPresent();
    // Switches on followUndoOfAccept, which does nothing without a mark. An older undone accept is
    // dropped since step counts now run from this new mark and can no longer describe it.
    acceptMarked = true;
    undoneAccept.reset();

    auto& state = processor.getValueTreeState();
    // A copy, not the live tree: later knob turns must not reach it, because notePresetSaved
    // compares the saved sound with this one to find what was refined.
    acceptedCapture.baseState = state.copyState();
    acceptedCapture.candidateId = id;
    acceptedCapture.rawPrompt = promptEditor.getText().trim();
    acceptedCapture.redactedPrompt = lastResult.spec.redactedPrompt;
    acceptedCapture.promptHash = lastResult.spec.promptHash;

    // Hashing and listing the whole state is done only when the log will take it. Both come from
    // the captured copy, so the line describes the same base as a later refinement delta.
    if (dataLog.enabled)
    {
        juce::DynamicObject::Ptr payload (new juce::DynamicObject());
        payload->setProperty ("candidateId", id);
        payload->setProperty ("acceptedCandidateId", id);
        payload->setProperty ("acceptedCandidateIndex", index);
        payload->setProperty ("success", true);
        payload->setProperty ("report", report);
        payload->setProperty ("acceptedBaseStateHash", OrluneIntentDataLog::stateHash (acceptedCapture.baseState));
        payload->setProperty ("acceptedBaseParameters",
                              OrluneIntentDataLog::stateSnapshotToVar (acceptedCapture.baseState));
        dataLog.writeEvent ("accept", payload);
    }

    if (!containsCandidate (candidateManager.candidates, id))
        appendDetailLine ("Accept warning: candidate manager did not find the previewed ID.");
    // A preview can outlive its candidate list when a later prompt is refused. Such an accept
    // still fills the accepted index and id below, but does not raise `accepted` here.
    if (containsCandidate (lastResult.candidates, id))
        accepted = true;

    velmiraSoundInSession = true;
    activePreviewCandidateId.clear();
    activePreviewCandidateIndex = -1;
    acceptedCandidateIndex = index;
    acceptedCurrentCandidateId = id;
    acceptedCurrentCandidateIndex = index;
    // Sets the sound that later edits are measured against, which is why the manual edit flag
    // starts again at false right after it.
    rememberAcceptedBase();
    manualEditsSinceAccept = acceptedAndSaved = restoredPreviousIsCurrent = false;

    // Slots count from 0 inside and from 1 on screen: index 2 reads "Candidate 3".
    setStatus ("Candidate " + juce::String (index + 1) + " is Current: " + candidateLongLabel (index) +
                   ". Transform or Save.",
               false, true);
    updateActionStates();
    repaint();
}

// Compares the undo position with the mark set by the accept. For example, one edit after the
// accept gives 1; two undos then give -1, and the candidate stops being Current; one redo gives 0
// and brings it back. Calls that find no such crossing leave the status and the painting alone.
void OrluneDevIntentPanel::followUndoOfAccept()
{
    if (!acceptMarked || transformBaseInterlockVisible || hasLivePreview())
        return;
    const auto steps = processor.soundState().undoHistory().stepsSinceMark();
    // Three signs are needed: saving turns `accepted` off and acceptedAndSaved on, and an accept
    // whose candidate had left the list may have only its index.
    const bool holdsAccept = accepted || acceptedAndSaved || acceptedCandidateIndex >= 0;

    // A missing count means the mark can no longer be placed in the history, which is treated like
    // having gone back past it.
    if (holdsAccept && (!steps.has_value() || *steps < 0))
    {
        UndoneAccept undone;
        undone.accepted = accepted;
        undone.acceptedAndSaved = acceptedAndSaved;
        undone.candidateIndex = acceptedCandidateIndex;
        undone.currentIndex = acceptedCurrentCandidateIndex;
        undone.currentId = acceptedCurrentCandidateId;
        undone.baseHash = acceptedBaseSnapshotHash;
        // Copying a juce::ValueTree shares its data, so this parked view and the member refer to
        // one tree. Clearing the member must replace it, not edit the tree in place.
        undone.baseView = acceptedBaseView;
        undone.capture = acceptedCapture;
        // Worked out before the indices are reset below. With both at -1 the status names no slot.
        const int slot = undone.candidateIndex >= 0 ? undone.candidateIndex : undone.currentIndex;
        // With a count, a redo can still return to the accept, so its fields are parked. Without
        // one there is nothing to return to, and dropping the mark makes later polls stop at the
        // first check.
        if (steps.has_value())
            undoneAccept = std::move (undone);
        else
            acceptMarked = false;

        accepted = false;
        acceptedCandidateIndex = -1;
        clearAcceptedDeltaCapture();
        clearAcceptedCurrentBase();
        setStatus (slot >= 0 ? "Undo went back past Candidate " + juce::String (slot + 1) + ". It is no longer Current."
                             : juce::String ("Undo went back past the accepted sound. It is no longer Current."),
                   false, false);
    }
    else if (undoneAccept.has_value() && !holdsAccept && steps.has_value() && *steps >= 0 &&
             containsCandidate (lastResult.candidates, undoneAccept->currentId))
    {
        // Reached only while the candidate is still in the last result; otherwise its slot number
        // could name a different sound. Moving the record out and resetting it means one undo is
        // answered by one redo.
        auto undone = std::move (*undoneAccept);
        undoneAccept.reset();
        accepted = undone.accepted;
        acceptedAndSaved = undone.acceptedAndSaved;
        acceptedCandidateIndex = undone.candidateIndex;
        acceptedCurrentCandidateIndex = undone.currentIndex;
        acceptedCurrentCandidateId = undone.currentId;
        acceptedBaseSnapshotHash = undone.baseHash;
        acceptedBaseView = undone.baseView;
        acceptedCapture = undone.capture;
        // Worked out anew, not taken from the record, because several redos between two polls can
        // land beyond the accept, on an edited sound. It has to follow the lines above, which put
        // back the base it compares with.
        manualEditsSinceAccept = currentAcceptedBaseHasManualEdits();
        restoredPreviousIsCurrent = false;
        const int slot = acceptedCandidateIndex >= 0 ? acceptedCandidateIndex : acceptedCurrentCandidateIndex;
        setStatus ("Redo brought back Candidate " + juce::String (slot + 1) + " as Current. Transform or Save.", false,
                   true);
    }
    else
    {
        if (!steps.has_value())
        {
            undoneAccept.reset();
            acceptMarked = false;
        }
        // Nothing crossed the mark, so the frequent calls from the timer end here without a new
        // status or a repaint.
        return;
    }
    updateActionStates();
    repaint();
}

void OrluneDevIntentPanel::restorePrevious()
{
    if (!isReady())
        return;
    setFeedbackExpanded (false);
    // Kept for the log line, since forgetRestoredPreview clears the member before that line is
    // written.
    const auto id = activePreviewCandidateId;

    juce::String message;
    MirewhelpAudioProcessor::IntentPreviewTransactionDiagnostics diagnostics;
    const bool restored = processor.restoreIntentPreviewStateOnMessageThread (&message, &diagnostics);
    if (restored)
    {
        forgetRestoredPreview();
        setStatus ("Restored previous sound. Preview cleared.", false, false);
    }
    else
    {
        // The processor's reason goes to the technical details, while the status stays short.
        if (message.isNotEmpty())
            appendDetailLine (message);
        setStatus ("Restore failed.", true, false);
    }

    juce::NamedValueSet extra;
    extra.set ("postPreviewSnapshotHash", diagnostics.postPreviewSnapshotHash);
    extra.set ("previewApplyTouchedParamCount", diagnostics.previewApplyTouchedParamCount);
    extra.set ("previewApplyFirstFailure", diagnostics.previewApplyFirstFailure);
    extra.set ("candidatePreviewStateCleared", diagnostics.candidatePreviewStateCleared);
    // Read after setStatus in both branches, so it records whether the restore moved the panel off
    // its waiting text.
    extra.set ("uiExitedWaitingState", statusText != generatingStatusText);
    dataLog.logInteraction ("restore", id, restored, message, &extra);

    updateActionStates();
    repaint();
}

void OrluneDevIntentPanel::showTransformBaseInterlock (const juce::String& prompt, bool manuallySelected)
{
    pendingTransformPrompt = prompt;
    pendingTransformManuallySelected = manuallySelected;
    pendingTransformAfterAccept = false;

    // Index 1 gives "Candidate 2 is only previewed."; with no index the sentence leaves the number
    // out.
    const juce::String message =
        activePreviewCandidateIndex < 0
            ? juce::String ("This candidate is only previewed. Accept it as Current before Transforming.")
            : "Candidate " + juce::String (activePreviewCandidateIndex + 1) +
                  " is only previewed. Accept it as Current before Transforming.";
    // Logged before the flag is raised; the base reads as a preview either way.
    logTransformBaseInterlockChoice ("shown", true, message);

    transformBaseInterlockVisible = true;
    updateActionStates();
    repaint();
    // The report is started before the status is set, because each later status is added beneath
    // it.
    buildDetailsText (message + "\nTransform changes the current sound. Preview is temporary.");
    setStatus (compactStatusMessage (message), false, false);
}

// Puts the held prompt back, accepts the preview and only then queues the generation, so the
// Transform starts from a sound that is Current. The choice is logged first, while the base is
// still the preview.
void OrluneDevIntentPanel::acceptPreviewAndRunPendingTransform()
{
    // The false argument keeps the editor from sending a change message, so its listeners do not
    // take this for typing.
    if (pendingTransformPrompt.isNotEmpty())
        promptEditor.setText (pendingTransformPrompt, false);
    logTransformBaseInterlockChoice ("accept_and_generate", true,
                                     "Accepted preview as Current; running pending Transform.");
    transformBaseInterlockVisible = false;
    updateActionStates();
    repaint();

    pendingTransformAfterAccept = true;
    acceptCurrentPreview();
    if (!accepted)
    {
        // The accept did not go through, so the held run is withdrawn and no generation is queued.
        pendingTransformAfterAccept = false;
        return;
    }
    // After the accept, its status and its repaint are complete.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<OrluneDevIntentPanel> (this)]
    {
        // The panel may be destroyed before the message loop gets here; the SafePointer is then
        // null and nothing runs.
        if (safe != nullptr)
            safe->generate();
    });
}

// Drops only the held request. The preview keeps playing and the prompt field keeps its text, so
// the user can accept or restore afterwards.
void OrluneDevIntentPanel::cancelTransformBaseInterlock()
{
    static constexpr const char* message = "Preview still active. Accept as Current before Transforming.";
    logTransformBaseInterlockChoice ("cancel", true, message);
    pendingTransformAfterAccept = pendingTransformManuallySelected = false;
    pendingTransformPrompt.clear();
    transformBaseInterlockVisible = false;
    updateActionStates();
    repaint();
    setStatus (message, false, false);
}

// Does the same processor restore as restorePrevious but writes two log lines: the restore itself
// and the interlock choice. The held prompt is cleared only after success.
void OrluneDevIntentPanel::restorePreviewForTransformInterlock()
{
    const auto id = activePreviewCandidateId;
    juce::String error;
    MirewhelpAudioProcessor::IntentPreviewTransactionDiagnostics diagnostics;
    const bool restored = processor.restoreIntentPreviewStateOnMessageThread (&error, &diagnostics);

    juce::NamedValueSet extra;
    extra.set ("postPreviewSnapshotHash", diagnostics.postPreviewSnapshotHash);
    extra.set ("candidatePreviewStateCleared", diagnostics.candidatePreviewStateCleared);
    extra.set ("transformBaseInterlockChoice", "restore");
    dataLog.logInteraction ("restore", id, restored, error, &extra);

    if (!restored)
    {
        // The interlock stays up and the Transform stays held.
        logTransformBaseInterlockChoice ("restore", false, error);
        setStatus ("Restore failed. Transform canceled.", true, false);
        return;
    }

    static constexpr const char* message = "Restored previous sound. Transform canceled.";
    forgetRestoredPreview();
    pendingTransformAfterAccept = pendingTransformManuallySelected = false;
    pendingTransformPrompt.clear();
    // Logged after the preview was forgotten, so this line carries an empty preview id and index
    // -1; the "restore" line above still has the id.
    logTransformBaseInterlockChoice ("restore", true, message);
    transformBaseInterlockVisible = false;
    updateActionStates();
    repaint();
    setStatus (message, false, false);
}

// Reads the panel's fields at the moment of the call, so whether a caller logs before or after
// changing them decides which base the line reports.
void OrluneDevIntentPanel::logTransformBaseInterlockChoice (const juce::String& choice, bool success,
                                                            const juce::String& message)
{
    juce::NamedValueSet extra;
    extra.set ("velmiraBaseState", choice == "shown" ? juce::String ("preview_unaccepted") : currentBaseStateName());
    extra.set ("velmiraBaseLabel", currentVelmiraBaseLabel());
    extra.set ("activePreviewCandidateId", activePreviewCandidateId);
    extra.set ("activePreviewCandidateIndex", activePreviewCandidateIndex);
    extra.set ("acceptedCurrentCandidateId", acceptedCurrentCandidateId);
    extra.set ("acceptedCurrentCandidateIndex", acceptedCurrentCandidateIndex);
    extra.set ("manualEditsSinceAccept", manualEditsSinceAccept);
    extra.set ("transformBaseInterlockShown", true);
    extra.set ("transformBaseInterlockChoice", choice);
    extra.set ("transformBaseSnapshotHash", liveStateHash());
    dataLog.logInteraction ("transform_base_interlock", activePreviewCandidateId, success, message, &extra);
}

// Call this only once the processor reports a successful restore, as it changes bookkeeping alone.
// An earlier accept is forgotten too: accept Candidate 1, preview Candidate 3, restore, and the
// restored sound is Current without belonging to a slot.
void OrluneDevIntentPanel::forgetRestoredPreview()
{
    candidateManager.restorePreviousState(); // the processor has put the sound back already
    activePreviewCandidateId.clear();
    velmiraSoundInSession = hadVelmiraContextBeforePreview;
    activePreviewCandidateIndex = -1;
    accepted = false;
    clearAcceptedDeltaCapture();
    clearAcceptedCurrentBase();
    restoredPreviousIsCurrent = true;
}

// Consent is read again first, since an opt-out forgets the session and with it the capture. A
// save with no capture pending, such as an ordinary preset, returns without a log line or a
// status.
void OrluneDevIntentPanel::notePresetSaved (const juce::String& name)
{
    refreshVelmiraParticipationState();
    // A reference to the member, so each use of it must come before clearAcceptedDeltaCapture
    // below.
    const auto& capture = acceptedCapture;
    if (!participationEnabled || !capture.baseState.isValid())
        return;

    // What the user refined after accepting a generated candidate goes to the data log.
    const auto saved = processor.getValueTreeState().copyState();
    dataLog.logRefinementDelta (capture.baseState, saved, capture.candidateId, capture.rawPrompt,
                                capture.redactedPrompt, capture.promptHash);
    if (dataLog.enabled)
    {
        juce::DynamicObject::Ptr fields (new juce::DynamicObject());
        fields->setProperty ("outcome", "saved");
        if (capture.candidateId.isNotEmpty())
            fields->setProperty ("acceptedCandidateId", capture.candidateId);
        fields->setProperty ("presetStateHash", OrluneIntentDataLog::stateHash (saved));
        dataLog.writeEvent ("save_outcome", fields); // wakes the uploader once written
    }

    clearAcceptedDeltaCapture();
    accepted = false;
    // Keeps the saved sound as the current base now that `accepted` is off; followUndoOfAccept
    // still counts it as an accept.
    acceptedAndSaved = true;
    // The dialog's "Opening Save Preset dialog." is over.
    setStatus ("Saved as '" + name + "'. Transform it or make a new sound.", false, true);
    updateActionStates();
    repaint();
}

void OrluneDevIntentPanel::notePresetSaveDialogClosedWithoutSaving()
{
    // Any other status means something newer has been said, which must not be overwritten. The
    // match is on the text itself, so the wording that announces the dialog has to keep this
    // beginning.
    if (!statusText.startsWith ("Opening Save Preset dialog."))
        return;
    setStatus ("Save canceled. Nothing was saved; the accepted sound is still Current.", false, false);
    updateActionStates();
}

} // namespace orlune::intent
