// One Generate of the prompt-to-patch panel: the gates, the mode, the request, the base it
// starts from, the seed sound, the engine, and the outcome with its status, log line and, for
// a failed Transform that moved the sound, the way back to it.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "core/DataSharingConsent.h"
#include "intent/IntentCatalogs.h"
#include "intent/IntentLexicon.h"
#include "intent/PresetSearchSnapshot.h"
#include "intent/PromptToIntentLocal.h"
#include "intent/WavetableBehaviorAccess.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/state/intentpreview/IntentStateTree.h"
#include "ui/intent/AcceptedBaseEdits.h"
#include "ui/intent/VelmiraGenerationEngine.h"
#include "ui/intent/VelmiraModeNames.h"
#include "ui/intent/VelmiraPlainWords.h"

namespace orlune::intent
{
namespace
{
// Stands in wherever a result carries no message of its own, so that the status never ends up
// empty.
constexpr const char* kUnchangedMessage = "Velmira finished without changing your patch.";

// The position in the table is the code returned by baseStateCode, so the two must change
// together. Code 5, for example, gives "saved_preset_current". Codes outside the table read as
// "unknown".
const char* baseStateName (int state) noexcept
{
    static const char* const names[] = {"none",
                                        "generated_candidates_no_preview",
                                        "preview_unaccepted",
                                        "accepted_current",
                                        "accepted_current_with_manual_edits",
                                        "saved_preset_current",
                                        "restored_previous",
                                        "unknown"};
    return state >= 0 && state < (int) std::size (names) ? names[state] : "unknown";
}

// What the compatibility analysis asks of a wavetable slot, answered from the processor's catalog.
orlune::PresetCompatibilityAnalyzer::Resolver makeCatalogResolver (MirewhelpAudioProcessor& processor)
{
    orlune::PresetCompatibilityAnalyzer::Resolver resolver;
    // The lambdas hold the processor by reference, so a resolver must not outlive it.
    // runGeneration keeps its resolver as a local for one engine call.
    resolver.wavetableSetName = [&processor] (int slot) { return processor.getWavetableCatalogEntryForSlot (slot).name; };
    resolver.isGeneratedWavetable = [&processor] (int slot)
    { return processor.getWavetableCatalogEntryForSlot (slot).kind == ORLUNE::WavetableCatalog::GeneratedFromSample; };
    return resolver;
}

// Compares full paths without regard to case. The result points into the given vector, so it holds
// only while that vector is unchanged, and it is null when no entry matches.
const orlune::PresetInfo* findLibraryEntry (const std::vector<orlune::PresetInfo>& entries, const juce::File& stateFile)
{
    const auto path = stateFile.getFullPathName();
    for (const auto& entry : entries)
        if (entry.stateFile.getFullPathName().equalsIgnoreCase (path))
            return &entry;
    return nullptr;
}

bool isUsableLibraryEntry (const orlune::PresetInfo& entry)
{
    // An index entry can outlast its file, so the file is looked up on disk as well.
    return entry.stateFile.getFullPathName().isNotEmpty() && entry.stateFile.existsAsFile() && entry.name.isNotEmpty();
}
} // namespace

// Brings the panel out of its waiting state once, however the run ends: the outcome handling
// finishes and disarms it; an early return or an exception leaves it to the destructor.
class OrluneDevIntentPanel::WaitingStateGuard
{
public:
    // Starts unarmed, so a run that stops at one of the early gates keeps the status that gate has
    // set.
    explicit WaitingStateGuard (OrluneDevIntentPanel& owner) noexcept : panel (owner) {}
    // Reached armed when a run leaves early or throws after arm. finish then puts an outcome and a
    // status in place of the waiting text.
    ~WaitingStateGuard()
    {
        if (armed)
            finish();
    }

    // Remembers whether the run is a Transform, because finishWaitingState words its fallback
    // message differently for one.
    void arm (bool refine) noexcept
    {
        refineCurrent = refine;
        armed = true;
    }
    void finish()
    {
        if (done)
            return;
        // Set before the call, so that if finishWaitingState throws, the destructor does not run
        // it a second time while the exception is passing through.
        done = true;
        panel.finishWaitingState (refineCurrent);
    }
    void disarm() noexcept { armed = false; }

private:
    OrluneDevIntentPanel& panel;
    bool refineCurrent = false;
    bool armed = false;
    bool done = false;
};

void OrluneDevIntentPanel::generate()
{
    try
    {
        // Declared inside the try block, so its destructor has run by the time the catch is
        // reached.
        WaitingStateGuard guard (*this);
        runGeneration (guard);
    }
    catch (...)
    {
        // The guard has already left the waiting state with a hard safety failure in the status;
        // a button, key or controller callback must not take the host down with it.
    }
}

// Passes the gates, settles the mode, records the base, leaves a preview if a Transform needs it,
// clears the last run, prepares the seed and calls the engine. Until guard.arm an early return
// speaks for itself through setStatus; after it, the guard answers for the run.
void OrluneDevIntentPanel::runGeneration (WaitingStateGuard& guard)
{
    refreshVelmiraParticipationState();
    setFeedbackExpanded (false);
    if (!participationEnabled)
    {
        setStatus ("Velmira Learning is turned off.", true, false);
        return;
    }
    if (!welcomeSeen)
        return; // the welcome card is showing
    // The button's enabled flag doubles as the test for a usable prompt. It is refreshed first
    // because a run can also be started by other means than a click.
    updateGenerateButtonState();
    if (!generateButton.isEnabled())
    {
        setStatus ("Enter a sound description first.", true, false);
        return;
    }

    followUndoOfAccept();
    featureFlags.engineEnabled = true;
    featureFlags.intentPanelEnabled = true;
    featureFlags.dataLogEnabled = true;
    featureFlags.renderValidationWarnings = false;
    // Asked anew on each run, so a change of the setting counts from the next Generate.
    dataLog.enabled = orlune::isDataSharingSettingOn();
    dataLog.includeRawPrompt = true;

    // These copies are taken before the branches below clear the flags they come from. The request
    // and the interlock still need the values.
    const bool pendingTransform = pendingTransformAfterAccept;
    const bool manuallySelected = pendingTransform ? pendingTransformManuallySelected : modeManuallySelected;
    const auto prompt = promptEditor.getText().trim();

    // Three sources in order of rank: a Transform that waited for an accept, a manual choice, and
    // last a suggestion drawn from the prompt. Mode 1 is Transform.
    int mode = 0;
    if (pendingTransform)
    {
        // Cleared at once, so the waiting Transform is used up by this run and the next Generate
        // chooses its mode afresh.
        pendingTransformAfterAccept = false;
        pendingTransformPrompt.clear();
        pendingTransformManuallySelected = modeManuallySelected = false;
        applyModeIndex (1, "Base: Current sound", false);
        mode = 1;
    }
    else if (modeManuallySelected)
    {
        // A manual choice holds for this one run.
        mode = modeIndex == 1 || modeIndex == 2 ? modeIndex : 0;
        modeReasonText = "Manual: " + juce::String (velmiraModeShortName (mode));
        modeManuallySelected = false;
        promptAtManualSelection.clear();
        for (int i = 0; i < 3; ++i)
        {
            // This branch does not go through applyModeIndex, so it brings the buttons in line
            // with the mode by itself.
            modeButtons[(size_t) i].selected = i == mode;
            modeButtons[(size_t) i].repaint();
        }
        repaint();
    }
    else
    {
        juce::String prefix = "Auto: ";
        const auto suggested = IntentLexicon::suggestSeedMode (prompt);
        // A suggestion outside 0 to 2 is treated like none, since the number becomes a button
        // index and an enum value.
        if (suggested.has_value() && *suggested >= 0 && *suggested <= 2)
        {
            mode = *suggested;
        }
        else
        {
            prefix = "Context: ";
            // Without a suggestion, a Transform or Library Seed mode is kept only if there is a
            // Velmira sound to go with it. With modeIndex at 1 and no such sound, the run becomes
            // mode 0.
            mode = hasVelmiraContext() && (modeIndex == 1 || modeIndex == 2) ? modeIndex : 0;
        }
        applyModeIndex (mode, prefix + velmiraModeShortName (mode), false);
    }

    const bool refineCurrent = mode == 1;
    // A Transform over a live preview would be unclear about its base, so the user is asked first.
    // Nothing of the last result has been cleared yet. A pending Transform has been through this
    // question and passes.
    if (refineCurrent && !pendingTransform && hasLivePreview())
    {
        // modeManuallySelected is already false here, so the saved copy is handed over to keep the
        // choice known.
        showTransformBaseInterlock (prompt, manuallySelected);
        return;
    }

    OrluneIntentRequest request;
    request.prompt = prompt;
    request.candidateCount = 4;
    // The number is cast directly, so the mode numbers and the values of OrluneSeedMode must stay
    // in step.
    request.seedMode = (OrluneSeedMode) mode;
    request.constraints.allowSamples = true;
    request.constraints.maxCpu = IntentCpuBudget::Normal;
    request.refineCurrent = refineCurrent;
    request.manuallySelectedMode = manuallySelected;

    // Has to come before the preview ids and the accepted sound are cleared below, or the record
    // would describe an empty base.
    const auto base = takeGenerationBase (pendingTransform);

    // A Transform starts from the sound itself, never from a preview of a candidate.
    juce::ValueTree preTransformState;
    juce::String preTransformHash;
    if (refineCurrent)
    {
        // Asks the processor rather than the panel, because a pending Transform, or a preview the
        // panel has no id for, can still reach this point with a preview active.
        if (processor.isIntentPreviewActive())
        {
            juce::String error;
            MirewhelpAudioProcessor::IntentPreviewTransactionDiagnostics diagnostics;
            const bool restored = processor.restoreIntentPreviewStateOnMessageThread (&error, &diagnostics);
            juce::NamedValueSet extra;
            extra.set ("candidatePreviewStateCleared", diagnostics.candidatePreviewStateCleared);
            extra.set ("postPreviewSnapshotHash", diagnostics.postPreviewSnapshotHash);
            // Logged before the result is checked, so that a failed restore is recorded too, and
            // before the candidate id is cleared.
            dataLog.logInteraction ("restore", activePreviewCandidateId, restored, error, &extra);
            // Stopping here leaves the candidates and the preview ids as they were. Going on would
            // take the previewed candidate for the user's sound.
            if (!restored)
            {
                setStatus ("Transform stopped: the previous preview could not be restored safely.", true, false);
                updateActionStates();
                repaint();
                return;
            }
            candidateManager.restorePreviousState();
        }
        activePreviewCandidateId.clear();
        activePreviewCandidateIndex = -1;
        // Copied after the preview is gone. finishGeneration uses this copy to put the sound back,
        // and the hash to tell whether it has to.
        preTransformState = processor.getValueTreeState().copyState();
        preTransformHash = orlune::state::hashIntentValueTree (preTransformState);
    }

    activePreviewCandidateId.clear();
    activePreviewCandidateIndex = hoveredCandidateIndex = -1;
    hoverTooltipText.clear();
    candidatePreviewFailed.fill (false);
    if (!refineCurrent)
    {
        // Create and Library Seed make a new sound: the accepted one is no longer the base.
        accepted = false;
        clearAcceptedDeltaCapture();
        clearAcceptedCurrentBase();
    }

    // The run's result starts empty, so that a run ending without an outcome never reports the
    // previous run's message or candidates as its own.
    lastResult = {};
    // A Transform's candidates are named after the sound it starts from (the preview is left).
    transformedName = refineCurrent ? transformedSoundName (processor.getPresetManager().getCurrentPresetName(), prompt)
                                    : juce::String();
    undoneAccept.reset();
    candidateManager.setCandidates ({});
    statusIsError = statusMarksCurrent = false;
    // Written directly instead of through setStatus, so the waiting text does not enter the
    // details. finishWaitingState later compares against this same text to see whether the run is
    // still shown as waiting.
    statusText = generatingStatusText;
    publishViewModel();
    updateActionStates();
    repaint();
    // From here on the waiting text is showing, so each way out has to end in finishWaitingState.
    guard.arm (refineCurrent);

    OrluneSeedState seed;
    seed.seedMode = request.seedMode;
    seed.loadedPatchIndependent = request.seedMode == OrluneSeedMode::CreateFromInit;
    seedNotes.clear();
    PresetSearchSnapshot snapshot;
    switch (request.seedMode)
    {
        case OrluneSeedMode::VariationOfCurrent:
            seedNotes.add ("Mode auto-detect selected Transform; seeding from the current live patch to protect the "
                           "active Velmira sound.");
            // For a Transform the preview was left above, so this copy is taken from the sound
            // itself and not from a candidate.
            seed.state = processor.copyCurrentStateForIntentTransformSeed();
            seed.sourceName = "current_loaded_patch";
            seed.loadedPatchIndependent = false;
            break;
        case OrluneSeedMode::RetrievalSeed:
            // Takes request and seed by reference and can turn both into a Create when no library
            // preset fits.
            resolveLibrarySeed (request, seed, snapshot);
            break;
        case OrluneSeedMode::CreateFromInit:
        {
            auto init = generationEngine->createInitState (processor);
            seed.sourceName = init.source;
            seed.state = init.state;
            seed.loadedPatchIndependent = true;
            seedNotes = init.warnings;
            // Without a start state there is nothing to give the engine. failCreateInit writes the
            // whole outcome and finishes the guard, so the run ends here.
            if (!init.success)
            {
                failCreateInit (request, base, init.source, init.error, guard);
                return;
            }
            break;
        }
    }

    const auto catalogs = makeIntentCatalogs();
    // This and the resolver are locals passed by address, so they have to live until the engine
    // call returns.
    const auto access = makeWavetableBehaviorAccess (behaviorLibrary, processor.getWavetableCatalogEntries());
    const auto resolver = makeCatalogResolver (processor);
    lastResult = generationEngine->generateCandidates (request, snapshot, seed, catalogs, 4, featureFlags, &access,
                                                       &resolver);
    // Set after the call because the engine's result replaces lastResult as a whole. For Create
    // and Library Seed the hash is empty.
    lastResult.preTransformSnapshotHash = preTransformHash;
    finishGeneration (request, base, preTransformState, guard);
}

// Takes a snapshot of where the run starts, for the diagnostics and for later comparison, while
// the panel still holds the preview and the accepted sound.
OrluneDevIntentPanel::GenerationBase OrluneDevIntentPanel::takeGenerationBase (bool pendingTransform)
{
    // Must come first: both baseStateCode and currentVelmiraBaseLabel read this flag.
    manualEditsSinceAccept = currentAcceptedBaseHasManualEdits();

    GenerationBase base;
    base.state = baseStateCode();
    base.label = currentVelmiraBaseLabel();
    base.previewId = activePreviewCandidateId;
    base.previewIndex = activePreviewCandidateIndex;
    base.acceptedId = acceptedCurrentCandidateId;
    base.acceptedIndex = acceptedCurrentCandidateIndex;
    base.manualEdits = manualEditsSinceAccept;
    base.pendingTransform = pendingTransform;
    // Hashes the live state as it is now, which is before a preview still active is undone.
    base.hash = liveStateHash();
    return base;
}

// Takes the best library preset that can be loaded as the seed, or falls back to Create. The
// snapshot is filled for the caller too, which passes it on to the engine.
void OrluneDevIntentPanel::resolveLibrarySeed (OrluneIntentRequest& request, OrluneSeedState& seed,
                                               PresetSearchSnapshot& snapshot)
{
    const auto& index = processor.getPresetManager().getIndex();
    snapshot = PresetSearchSnapshot::captureOnMessageThread (index);
    const auto spec = PromptToIntentLocal().parse (request.prompt, request.constraints);

    for (const auto& result : generationEngine->findSeeds (spec, snapshot, 8))
    {
        // A score of exactly 2.5 still counts; 2.49 ends the search.
        if (result.score < 2.5f)
            break; // best first: nothing after it scores enough either
        // An entry found in the index must be usable. A result missing from the index is not
        // turned down here; whether its file loads decides.
        if (const auto* entry = findLibraryEntry (index.getEntries(), result.entry.stateFile);
            entry != nullptr && !isUsableLibraryEntry (*entry))
            continue;
        auto tree = PresetStorage::loadStateTree (result.entry.stateFile);
        // A file that does not load as a state is passed over, and the next best match gets its
        // turn.
        if (!tree.isValid())
            continue;
        seed.state = tree;
        seed.sourceName = "library:" + result.entry.name;
        seed.loadedPatchIndependent = true;
        seedNotes.add ("Seeded from library preset '" + result.entry.name + "' with match score " +
                       juce::String (result.score, 2) + ".");
        return;
    }

    const auto init = generationEngine->createInitState (processor);
    seed.state = init.state;
    seed.sourceName = init.source;
    seed.loadedPatchIndependent = true;
    // Both copies of the mode change, so the engine and the log treat the run as the Create it has
    // become.
    request.seedMode = seed.seedMode = OrluneSeedMode::CreateFromInit;
    seedNotes.add ("No matching library seed found; fell back to Create.");
}

// Writes the outcome of an engine run. A passed result shows its candidates and previews the first
// one. A failed one, if it was a Transform, is checked for changes to the live sound and rolled
// back when needed.
void OrluneDevIntentPanel::finishGeneration (const OrluneIntentRequest& request, const GenerationBase& base,
                                             const juce::ValueTree& preTransformState, WaitingStateGuard& guard)
{
    // The base fields were lost when lastResult was replaced by the engine's result, so they are
    // filled in before anything is shown or logged.
    captureBaseDiagnostics (base);
    auto& result = lastResult;
    const bool transform = request.refineCurrent;
    // A failed result hands over an empty list, even if it carries candidates.
    candidateManager.setCandidates (result.passed ? result.candidates : juce::Array<OrluneCandidate>());

    if (result.passed)
    {
        rebuildHeardChips();
        const juce::String message = result.userMessage.isNotEmpty() ? result.userMessage : kUnchangedMessage;
        buildDetailsText (message);
        setStatus (message, false, false);
        result.candidatePreviewStateCleared = !processor.isIntentPreviewActive();
        result.baseSnapshotHashAfterGenerate = liveStateHash();
        if (transform)
        {
            // True when the live sound still hashes as it did when the run began.
            result.transformBasePreserved = result.baseSnapshotHashAfterGenerate == base.hash;
            // A Transform gives up the accepted base only here, once it has passed. Create and
            // Library Seed did so before the engine ran. A failed Transform therefore keeps the
            // accepted sound as its base.
            accepted = false;
            clearAcceptedDeltaCapture();
            clearAcceptedCurrentBase();
            acceptedCandidateIndex = -1;
        }
        else
        {
            result.transformBasePreserved = true;
        }
        // Comes before the log call, because it sets uiExitedWaitingState, which is part of the
        // logged result.
        guard.finish();
        dataLog.logGeneration (request, result);
        guard.disarm();
        // Left to the end, so the hashes and the log entry above are finished before a preview
        // begins.
        if (candidateCount() > 0)
            previewCandidate (0);
        return;
    }

    juce::String rollbackLine;
    if (transform)
    {
        // The engine is expected to leave the live sound alone. Comparing hashes shows whether it
        // did, and the rollback runs only when they differ.
        result.liveStateMutatedDuringFailedGenerate = liveStateHash() != result.preTransformSnapshotHash;
        if (result.liveStateMutatedDuringFailedGenerate)
        {
            juce::String report;
            result.restoreAppliedOnFailure = processor.restoreIntentStateSnapshotOnMessageThread (preTransformState, &report);
            rollbackLine = result.restoreAppliedOnFailure
                               ? juce::String ("The sound was put back as it was before this Transform.")
                               : "The sound could not be put back as it was before this Transform: " + report;
        }
        // Hashed again after the rollback, so the fields below follow from the sound actually
        // present and not from the return value of the restore.
        result.postFailureSnapshotHash = liveStateHash();
        result.baseSnapshotHashAfterGenerate = result.postFailureSnapshotHash;
        result.transformBasePreserved = result.postFailureSnapshotHash == result.preTransformSnapshotHash;
        result.candidatePreviewStateCleared = !processor.isIntentPreviewActive();
        // Needs both: the sound equals the one before the Transform, and no preview is left
        // active.
        result.failureWasSafeNoMutation = result.transformBasePreserved && result.candidatePreviewStateCleared;
    }
    activePreviewCandidateId.clear();
    activePreviewCandidateIndex = -1;
    // A failed Transform has its hash from above; this fills it in for the other modes.
    if (result.baseSnapshotHashAfterGenerate.isEmpty())
        result.baseSnapshotHashAfterGenerate = liveStateHash();
    if (!transform)
        result.transformBasePreserved = true;

    juce::String message = result.userMessage.isNotEmpty() ? result.userMessage : kUnchangedMessage;
    // Added to a local copy, so the logged userMessage stays as the engine gave it.
    if (transform && result.transformBasePreserved)
        message << " Base preserved: Current sound.";
    rebuildHeardChips();
    buildDetailsText (message);
    // After the rebuild, which would otherwise drop it.
    if (rollbackLine.isNotEmpty())
        appendDetailLine (rollbackLine);
    // Only a hard safety failure is shown as an error. Other runs without a result appear as
    // ordinary status.
    setStatus (message, result.userOutcomeKind == VelmiraUserOutcomeKind::HardSafetyFailure, false);
    guard.finish();
    dataLog.logGeneration (request, result);
    guard.disarm();
}

// The engine never ran, so the result is put together by hand and then goes through the same steps
// as an engine result: details, status, guard, log.
void OrluneDevIntentPanel::failCreateInit (const OrluneIntentRequest& request, const GenerationBase& base,
                                           const juce::String& source, const juce::String& error,
                                           WaitingStateGuard& guard)
{
    lastResult = {};
    auto& result = lastResult;
    // Without this, finishWaitingState would take the run for one without an outcome and replace
    // the message and outcome kind.
    result.resolved = true;
    result.developerFailureReason = "Create init failed: " + error;
    result.error = result.developerFailureReason;
    result.userMessage = "Velmira could not start Create safely. Your current patch is unchanged.";
    result.userOutcomeKind = VelmiraUserOutcomeKind::HardSafetyFailure;
    result.seedMode = request.seedMode;
    result.seedSource = source;
    result.loadedPatchIndependent = true;
    // Must follow the reset of lastResult above, which would wipe these fields.
    captureBaseDiagnostics (base);
    result.baseSnapshotHashAfterGenerate = liveStateHash();
    result.transformBasePreserved = request.refineCurrent && result.baseSnapshotHashAfterGenerate == base.hash;
    candidateManager.setCandidates ({});

    rebuildHeardChips();
    buildDetailsText (result.userMessage);
    setStatus (result.userMessage, true, false);
    guard.finish();
    dataLog.logGeneration (request, result);
    guard.disarm();
}

// Copies the recorded base into lastResult. The values come from the start of the run, since the
// panel's own fields may have been cleared by now.
void OrluneDevIntentPanel::captureBaseDiagnostics (const GenerationBase& base)
{
    auto& result = lastResult;
    result.velmiraBaseState = baseStateName (base.state);
    result.velmiraBaseLabel = base.label;
    result.activePreviewCandidateId = base.previewId;
    result.activePreviewCandidateIndex = base.previewIndex;
    result.acceptedCurrentCandidateId = base.acceptedId;
    result.acceptedCurrentCandidateIndex = base.acceptedIndex;
    result.manualEditsSinceAccept = base.manualEdits;
    result.transformBaseInterlockShown = base.pendingTransform;
    result.transformBaseInterlockChoice = base.pendingTransform ? "accept_and_generate" : "";
    // Both hashes hold the same moment, the start of the run.
    result.transformBaseSnapshotHash = base.hash;
    result.baseSnapshotHashBeforeGenerate = base.hash;
}

// The common end of a run, reached through the guard. It makes sure there is an outcome and that
// the waiting text is gone, then refreshes the panel.
void OrluneDevIntentPanel::finishWaitingState (bool refineCurrent)
{
    auto& result = lastResult;
    // No outcome was recorded, as when the run was cut short by an exception. It is then reported
    // as a hard safety failure.
    if (!result.resolved)
    {
        result.resolved = true;
        result.userOutcomeKind = VelmiraUserOutcomeKind::HardSafetyFailure;
        result.userMessage = refineCurrent ? "Velmira could not run this Transform safely. Your patch is unchanged."
                                           : "Velmira could not finish safely. Please try again.";
        // A reason that is already there is more exact and is kept.
        if (result.developerFailureReason.isEmpty())
            result.developerFailureReason = "Generation left without an explicit engine outcome.";
        result.error = result.developerFailureReason;
    }
    // A status set by the outcome handling no longer equals the waiting text and is left alone.
    if (statusText == generatingStatusText)
        setStatus (result.userMessage.isNotEmpty() ? result.userMessage : juce::String (kUnchangedMessage),
                   result.userOutcomeKind == VelmiraUserOutcomeKind::HardSafetyFailure, false);
    result.uiExitedWaitingState = statusText != generatingStatusText;
    rebuildHeardChips();
    updateActionStates();
    repaint();
}

// The numbers are positions in the table of baseStateName. The first test that holds decides: an
// accepted sound with manual edits gives 4 even if candidates are still listed.
int OrluneDevIntentPanel::baseStateCode() const
{
    if (transformBaseInterlockVisible || hasLivePreview())
        return 2;
    if (accepted)
        return manualEditsSinceAccept ? 4 : 3;
    if (acceptedAndSaved)
        return manualEditsSinceAccept ? 4 : 5;
    if (restoredPreviousIsCurrent)
        return 6;
    if (lastResult.passed && candidateCount() > 0)
        return 1;
    // Something points to a Velmira sound, but none of the clear states above fits, so the answer
    // is 7, "unknown", rather than 0, "none".
    if (activePreviewCandidateId.isNotEmpty() || velmiraSoundInSession || activePreviewCandidateIndex >= 0 ||
        acceptedCandidateIndex >= 0)
        return 7;
    return 0;
}

juce::String OrluneDevIntentPanel::currentBaseStateName() const
{
    return baseStateName (baseStateCode());
}

// Covers the full state tree. The accepted base is hashed from editableSoundView instead, so the
// two kinds of hash must not be compared with each other.
juce::String OrluneDevIntentPanel::liveStateHash() const
{
    return orlune::state::hashIntentValueTree (processor.getValueTreeState().copyState());
}

bool OrluneDevIntentPanel::currentAcceptedBaseHasManualEdits() const
{
    // No accepted base means nothing to compare with. During a live preview the sound heard is the
    // candidate's, and its differences are not the user's edits.
    if (acceptedBaseSnapshotHash.isEmpty() || hasLivePreview())
        return false;
    const auto hash = orlune::state::hashIntentValueTree (editableSoundView (processor));
    // An empty hash counts as no edits, so a failure to hash is not reported as a change.
    return hash.isNotEmpty() && hash != acceptedBaseSnapshotHash;
}

void OrluneDevIntentPanel::rememberAcceptedBase()
{
    // The hash is made from this stored view, with the same two functions the check for manual
    // edits uses, so it matches until the editable sound changes.
    acceptedBaseView = editableSoundView (processor);
    acceptedBaseSnapshotHash = orlune::state::hashIntentValueTree (acceptedBaseView);
}

// Forgets which sound was the base. It leaves the accepted flag to its callers, which clear it
// themselves in this code.
void OrluneDevIntentPanel::clearAcceptedCurrentBase()
{
    acceptedCurrentCandidateId.clear();
    acceptedCurrentCandidateIndex = -1;
    acceptedBaseView = {};
    // An empty hash is what makes currentAcceptedBaseHasManualEdits answer false until a new base
    // is remembered.
    acceptedBaseSnapshotHash.clear();
    manualEditsSinceAccept = acceptedAndSaved = restoredPreviousIsCurrent = false;
}
} // namespace orlune::intent
