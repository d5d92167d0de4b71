// Hearing a candidate: one of the processor's preview transactions makes it the live sound,
// or puts the sound back exactly when it cannot, and a "preview" line records what happened.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "intent/compiler/FxRackRoom.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "processor/state/intentpreview/IntentStateTree.h"

namespace orlune::intent
{
namespace
{
// Turns the list into a var holding an array, a form a NamedValueSet can store. An empty list
// gives an empty array, so its key still appears in the log record.
juce::var stringList (const juce::StringArray& list)
{
    juce::Array<juce::var> values;
    for (const auto& item : list)
        values.add (item);
    return values;
}

// Both failure branches use this one text, so the status line and lastResult.userMessage agree.
const char* const kPreviewRestoredMessage = "Preview could not be applied safely. Your patch was restored.";
} // namespace

// Works in four steps: check the index, find the candidate the manager holds, let the processor
// apply it, then bring the panel's fields into line with the outcome. Each run that reaches the
// apply call ends in the single log call at the bottom, whether it succeeded or failed. The index
// counts from 0, while the texts count from 1.
void OrluneDevIntentPanel::previewCandidate (int index)
{
    if (!isReady())
        return;
    setFeedbackExpanded (false);
    // The index must lie in 0 to 3 and below candidateCount(): with two candidates, index 2
    // returns here. This has to come before getReference and the candidatePreviewFailed writes,
    // which use the index without a check of their own.
    if (index < 0 || index > 3 || !lastResult.passed || index >= candidateCount())
        return;

    const auto candidate = lastResult.candidates.getReference (index);
    const juce::String n (index + 1);
    // Taken before anything changes, because a successful preview sets the very fields
    // hasVelmiraContext() reads and it would then answer true.
    hadVelmiraContextBeforePreview = hasVelmiraContext();
    // A deep copy, so the apply below cannot alter it while it changes the live tree.
    auto liveBefore = processor.getValueTreeState().copyState();

    // The match is by id, not by position, so the manager's list need not be in the order of
    // lastResult.candidates. The pointer refers into that list and holds only while the list is
    // left alone; it is last used when previewedCandidate is filled.
    const OrluneCandidate* managed = nullptr;
    for (const auto& held : candidateManager.candidates)
        if (held.id == candidate.id)
        {
            managed = &held;
            break;
        }
    if (managed == nullptr || !managed->state.isValid())
    {
        // The processor has not been called yet on this path, so the live sound is untouched. The
        // outcome has to be set before rebuildHeardChips(), which reads it to show the "Preview
        // restored" chip.
        candidatePreviewFailed[(size_t) index] = true;
        lastResult.resolved = true;
        lastResult.userOutcomeKind = VelmiraUserOutcomeKind::PreviewRestored;
        lastResult.developerFailureReason = "Candidate manager could not begin preview for candidate " + n + ".";
        lastResult.userMessage = kPreviewRestoredMessage;
        rebuildHeardChips();
        setStatus (kPreviewRestoredMessage, false, false);
        repaint();
        return;
    }
    // Filled before the apply call, since the failure branch below calls restorePreviousState() on
    // the manager.
    candidateManager.previousState = liveBefore;
    candidateManager.previewedCandidate = *managed;

    juce::String error;
    MirewhelpAudioProcessor::IntentPreviewTransactionDiagnostics diagnostics;
    const bool newSound = lastResult.seedMode == OrluneSeedMode::CreateFromInit ||
                          lastResult.seedMode == OrluneSeedMode::RetrievalSeed;
    // A full replacement needs both a new-sound mode and a state with children. A CreateFromInit
    // candidate whose state has none goes through the other call, as a transform does. Only that
    // other call receives diagnostics.
    const bool fullState = newSound && candidate.state.getNumChildren() > 0;
    const bool applied = fullState ? processor.applyIntentFullCandidateStateOnMessageThread (candidate.state, &error)
                                   : processor.applyIntentCandidateStateOnMessageThread (candidate.state, &error,
                                                                                         &diagnostics);
    if (applied)
    {
        // From here hasVelmiraContext() is true, so an unclear prompt no longer moves the panel
        // out of Transform or Library Seed.
        activePreviewCandidateId = candidate.id;
        velmiraSoundInSession = true;
        activePreviewCandidateIndex = index;
        // Hearing a candidate ends an earlier acceptance: the sound now playing has been neither
        // accepted nor saved, and it is not the restored one either.
        acceptedCandidateIndex = -1;
        acceptedAndSaved = restoredPreviousIsCurrent = false;
        candidatePreviewFailed[(size_t) index] = false;
        // The sound plays under the candidate's name (the header shows it, Save offers it once
        // accepted); a restore or an undo brings back the earlier sound with its own name.
        if (const auto name = candidateSoundName (index); name.isNotEmpty())
        {
            processor.getPresetManager().nameCurrentSound (name);
            processor.sendChangeMessage();
        }
        // The processor's report of the writes goes to the "preview" line of the data log.
        const auto plainName = candidatePlainName (index);
        appendDetailLine ("Preview applied: " + (plainName.isNotEmpty() ? plainName : "Candidate " + n));
        // The order of the tests decides when several flags are set: an atomic transform in a
        // partial set becomes CleanupSuccess, not PartialSuccess. Other outcomes are left as they
        // are. The chips are rebuilt afterwards to drop "Preview restored".
        if (lastResult.userOutcomeKind == VelmiraUserOutcomeKind::PreviewRestored)
        {
            // An earlier failed preview no longer describes the set.
            lastResult.userOutcomeKind = lastResult.atomicTransformIntent ? VelmiraUserOutcomeKind::CleanupSuccess
                                         : lastResult.partialCandidateSet ? VelmiraUserOutcomeKind::PartialSuccess
                                                                          : VelmiraUserOutcomeKind::Success;
            rebuildHeardChips();
        }
        // A new sound from a seed whose rack was full plays without what it had no room for.
        if (const auto noRoom = modulesWithoutRoom (candidate.state); !noRoom.isEmpty())
        {
            appendDetailLine (rackFullMessage (noRoom) + " Remove a module from the rack to make room.");
            setStatus ("Preview " + n + " plays without its " + moduleNames (noRoom) + ": the FX rack is full.", false,
                       false);
        }
        else
        {
            setStatus ("Preview " + n + ": " + candidateLongLabel (index) + " - not Current", false, false);
        }
    }
    else
    {
        candidateManager.restorePreviousState(); // the transaction has put the sound back already
        candidatePreviewFailed[(size_t) index] = true;
        // Id and index are reset together, so a candidate heard earlier no longer counts as the
        // active one either.
        activePreviewCandidateId.clear();
        activePreviewCandidateIndex = -1;
        appendDetailLine ("Preview apply failed for candidate " + n + ".");
        if (error.isNotEmpty())
            appendDetailLine (error);
        // The processor's error text goes to the details and to the developer reason. The user's
        // message carries either the general text or the full rack.
        lastResult.resolved = true;
        lastResult.userOutcomeKind = VelmiraUserOutcomeKind::PreviewRestored;
        lastResult.developerFailureReason = "Preview " + n + " failed live apply verification: " + error;
        // A module the rack has no room for is said plainly.
        const auto noRoom = modulesWithoutRoom (candidate.state);
        if (!noRoom.isEmpty())
            appendDetailLine (rackFullMessage (noRoom) + " Remove a module from the rack to make room.");
        lastResult.userMessage =
            noRoom.isEmpty() ? juce::String (kPreviewRestoredMessage) : rackFullMessage (noRoom) + " Your patch was restored.";
        rebuildHeardChips();
        setStatus (lastResult.userMessage, false, false);
    }

    // The full-state call takes no diagnostics, so the outcome is written in here; the counts and
    // lists keep their initial values. The hash is taken from the live state as it stands now,
    // which after a failure is the sound the processor left in place.
    if (fullState)
    {
        diagnostics.previewApplyAttempted = true;
        diagnostics.previewApplyPassed = diagnostics.previewApplyVerified = applied;
        diagnostics.postPreviewSnapshotHash = orlune::state::hashIntentValueTree (processor.getValueTreeState().copyState());
        diagnostics.candidatePreviewStateCleared = !processor.isIntentPreviewActive();
    }
    const auto& d = diagnostics;
    juce::NamedValueSet extra;
    extra.set ("previewApplyAttempted", d.previewApplyAttempted);
    extra.set ("previewApplyPassed", d.previewApplyPassed);
    extra.set ("previewApplyVerified", d.previewApplyVerified);
    extra.set ("previewApplyTouchedParamCount", d.previewApplyTouchedParamCount);
    extra.set ("previewApplyVerifiedParamCount", d.previewApplyVerifiedParamCount);
    extra.set ("previewApplyFirstFailure", d.previewApplyFirstFailure);
    extra.set ("previewApplyFailedParamIds", stringList (d.previewApplyFailedParamIds));
    extra.set ("verifiedLiveParamValues", stringList (d.verifiedLiveParamValues));
    extra.set ("zuzorudivProjectionApplied", d.zuzorudivProjectionApplied);
    extra.set ("zuzorudivDelayCleared", d.zuzorudivDelayCleared);
    extra.set ("zuzorudivReverbCleared", d.zuzorudivReverbCleared);
    extra.set ("postPreviewSnapshotHash", d.postPreviewSnapshotHash);
    extra.set ("restoreAppliedOnFailure", d.restoreAppliedOnFailure);
    extra.set ("candidatePreviewStateCleared", d.candidatePreviewStateCleared);
    extra.set ("candidateMaterializedLiveValueChecks", stringList (d.candidateMaterializedLiveValueChecks));
    extra.set ("postPreviewLiveParamValues", stringList (d.postPreviewLiveParamValues));
    // Also true after a success, since applied alone is enough; read it together with the apply
    // fields.
    extra.set ("failureWasSafeNoMutation", applied || d.restoreAppliedOnFailure);
    // Compared after the branches above have set their status text, so it tells whether the
    // waiting message is gone.
    extra.set ("uiExitedWaitingState", statusText != generatingStatusText);
    dataLog.logInteraction ("preview", candidate.id, applied, error, &extra);

    updateActionStates();
    repaint();
}
} // namespace orlune::intent
