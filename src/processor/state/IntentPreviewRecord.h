#pragma once

#include "core/UndoSnapshot.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <memory>

class WavetableSet;

namespace orlune::state
{
// The processor's bookkeeping of an open prompt-to-patch preview: the sound from before the
// first preview since the last restore, rollback or accept, and what the previews changed
// beyond it. The blob is also the undo step back to that sound: staged by the first preview,
// it joins the undo history when the preview is accepted (or ended by an undo, a preset load
// or the init patch) or when the user's first own edit during the preview begins. A live
// preview also keeps the oscillators' mutated tables from before it: a table choice it writes
// ends a mutation, and the parameter state alone cannot bring that table back. Message thread
// only.
struct IntentPreviewRecord
{
    juce::ValueTree snapshot;             // the pre-preview parameter tree as it was; invalid when none
    juce::MemoryBlock snapshotBlob;       // the whole pre-preview sound as a canonical state blob
    juce::String snapshotBlobKey;         // its undo key
    juce::StringArray touchedParamIds;    // parameters (global and lane) live previews wrote, each once
    juce::StringArray insertedModuleIds;  // FX modules live previews inserted into the rack
    bool snapshotActive = false;          // a preview is open
    bool fullPresetPreviewActive = false; // the open preview is a full-candidate preview
    bool undoStepStaged = false;          // the pre-preview sound still waits to become an undo step
    std::array<std::shared_ptr<const WavetableSet>, 2> mutatedTables; // each oscillator's, when it played one

    // The first preview since the last restore, rollback or accept: the whole sound before it
    // becomes the blob and the staged undo step back to it.
    void stageUndoStep (UndoSnapshot step)
    {
        snapshotBlob = std::move (step.blob);
        snapshotBlobKey = std::move (step.key);
        undoStepStaged = true;
    }

    bool isEmpty() const noexcept
    {
        return !snapshot.isValid() && snapshotBlob.isEmpty() && snapshotBlobKey.isEmpty() &&
               touchedParamIds.isEmpty() && insertedModuleIds.isEmpty() && !snapshotActive &&
               !fullPresetPreviewActive && !undoStepStaged && mutatedTables[0] == nullptr &&
               mutatedTables[1] == nullptr;
    }

    void clear()
    {
        snapshot = {};
        snapshotBlob.reset();
        snapshotBlobKey.clear();
        touchedParamIds.clear();
        insertedModuleIds.clear();
        snapshotActive = false;
        fullPresetPreviewActive = false;
        undoStepStaged = false;
        mutatedTables = {};
    }
};
} // namespace orlune::state

// MirewhelpAudioProcessor's prompt-to-patch transactions
// (src/processor/state/intentpreview/IntentStateTransactions.cpp, IntentLivePreview.cpp,
// IntentFullCandidatePreview.cpp and IntentPreviewEnding.cpp). Message thread only; each
// whole-state change runs inside one state-authority transaction, and none records an undo step
// of its own: the first preview stages the step back to the sound before it (see
// IntentPreviewRecord).
//
// copyCurrentStateForIntentTransformSeed: A copy of the live state whose global FX parameters
//   carry the lane values of the module of each classic type that the rack's editor shows: the
//   seed of a transform.
// restoreIntentStateSnapshotOnMessageThread: Puts a copy of the parameter state back (kind
//   IntentSnapshotRestore; inside this thread's open IntentCandidate transaction it joins it)
//   and proves by hash that the state now equals the snapshot. True only when it does.
//   `report`, when given, receives the failure text or the hash line ("... passed=true.").
// stateAuthoritySupersededAtCheckpoint: True when `token`'s transaction may no longer change
//   the state: it is gone, or a newer host restore superseded it. Any thread.
// applyIntentCandidateStateOnMessageThread: Lets the user hear a candidate sound live: writes,
//   as host-visible gestures, each approved parameter whose candidate value differs from the
//   live one, projects the classic FX values into the rack's lanes (inserting a classic module
//   the candidate asks for and the rack lacks) and reads every write back. True when every
//   write verified; the sound from before the first preview stays recorded for a restore.
//   Otherwise the sound goes back exactly to that state. `error` receives the report (or the
//   failure with the rollback report); `diagnostics` the details.
// removeIntentPreviewInsertedZuzorudivModules: Removes the FX modules live previews inserted
//   from the rack and forgets them.
// applyIntentFullCandidateStateOnMessageThread: Lets the user hear a whole candidate sound (FX
//   rack, tables, samples, locks, routes): loads it through the canonical restore, as a preset
//   load does. True when the candidate is live; `error` receives the confirmation or the
//   failure. A preview that fails after the candidate went live goes back to the sound before
//   the first preview; one that fails before changes nothing.
// restoreIntentPreviewStateOnMessageThread: Ends the open preview by bringing back the sound
//   from before the first preview: through the canonical restore and then the exact snapshot
//   restore after a full-candidate preview, through the exact snapshot restore after a live
//   one. True when that sound is back; a restore that failed while nothing superseded it keeps
//   the preview open for another try.
// acceptIntentPreviewOnMessageThread: Ends the open preview by keeping the previewed sound,
//   which becomes one undo step away from the sound before the first preview. The sound itself
//   does not change.
// isIntentPreviewActive: Whether a preview is open (its pre-preview sound can be restored).
