#pragma once

#include "processor/state/CanonicalRestoreStage.h"
#include "processor/state/IntentPreviewRecord.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class MirewhelpAudioProcessor;

namespace orlune::state
{
class DeferredStateLoadClear;
class MidiLearnStateParticipant;
class StateTransitionCoordinator;
class UndoHistory;

// The processor's sound-state authority: the transaction coordinator (created by the
// processor's constructor and kept for its whole life), the generation and load flags, the
// last restore's diagnostics, the undo history and the prompt-to-patch preview record. The
// code that works on it is in src/processor/state/.
struct SoundStateRecords
{
    // Makes the deferred clear of the load flag and the processor's undo history (defined with
    // the processor's constructor, where every type here is complete).
    explicit SoundStateRecords (MirewhelpAudioProcessor& processor);

    std::unique_ptr<StateTransitionCoordinator> stateCoordinator;
    MidiLearnStateParticipant* midiLearnParticipant = nullptr;
    std::atomic<std::uint64_t> stateAuthorityGeneration{1};
    std::atomic<bool> stateLoadInProgress{false};
    std::unique_ptr<DeferredStateLoadClear> deferredStateLoadClear;
    mutable std::mutex canonicalRestoreDiagnosticsLock;
    CanonicalRestoreDiagnostics canonicalRestoreDiagnostics;
    std::unique_ptr<UndoHistory> undoHistory;
    IntentPreviewRecord intentPreview; // message thread
};
} // namespace orlune::state
