#pragma once

#include "core/StateAuthorityToken.h"
#include "core/StateAuthorityTransactionKind.h"
#include "processor/state/restore/CanonicalRestoreStage.h"
#include "processor/state/IntentPreviewRecord.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class MirewhelpAudioProcessor;

namespace ORLUNE::DSP
{
class OrluneEQModRouting;
}

namespace orlune::state
{
class DeferredStateLoadClear;
class MidiLearnStateParticipant;
class StateTransitionCoordinator;
class StateTransitionHost;
class UndoHistory;

// The processor's sound-state authority, owned for its whole life: the transactions every
// save and replacement of the whole sound runs in, the state-load flag, the last canonical
// restore's outcome, the undo history, the prompt-to-patch preview record and the sound's
// cutoff-envelope law. The engine work of a save or a restore is the processor's (the rest
// of src/processor/state/); this is what that work opens, reads and records.
class SoundState
{
public:
    // `routes` is the route mirror a transaction holds for writing; neither it nor the
    // processor is used before the first transaction.
    SoundState (MirewhelpAudioProcessor& processor, ORLUNE::DSP::OrluneEQModRouting& routes);
    ~SoundState();

    // Makes the transaction coordinator, once, before the first transaction begins.
    void createCoordinator (StateTransitionHost& host);
    StateTransitionCoordinator& coordinator() const noexcept { return *stateCoordinator; }

    // Transactions, as the processor's begin, finality test and finish (documented at the end
    // of StateTransitionCoordinator.h). A granted outermost begin holds the route bank for
    // writing until its finish.
    StateAuthorityToken begin (StateAuthorityTransactionKind kind);
    bool isStillFinal (StateAuthorityToken token) const;
    void finish (StateAuthorityToken token);
    // True when `token`'s transaction may no longer change the state: it is gone, or a newer
    // host restore superseded it. Any thread.
    bool isSupersededAtCheckpoint (StateAuthorityToken token) const;
    // Advanced by every begin attempt except host saves. Any thread.
    std::uint64_t getGeneration() const noexcept { return generation.load(); }

    // A change of the whole sound, nested (the outermost counts): its begin fades the sound
    // out and waits for the silence (StateTransitionHost::fadeOutForSoundChange), its end lets
    // the new sound play (endSoundChange). Every transaction but a host save, an undo and a redo
    // is one from its begin to its finish, and so is every canonical restore; an undo or a
    // redo is one when the step it takes back or again changed the whole sound. Message thread.
    void beginWholeSoundChange();
    void endWholeSoundChange();
    // True inside a change that faded the sound out. Message thread.
    bool isChangingWholeSound() const noexcept { return wholeSoundChanges > 0 && changeFaded; }

    class ScopedWholeSoundChange
    {
    public:
        explicit ScopedWholeSoundChange (SoundState& state) : sound (state) { sound.beginWholeSoundChange(); }
        ~ScopedWholeSoundChange() { sound.endWholeSoundChange(); }
        ScopedWholeSoundChange (const ScopedWholeSoundChange&) = delete;
        ScopedWholeSoundChange& operator= (const ScopedWholeSoundChange&) = delete;

    private:
        SoundState& sound;
    };

    // While one lives, a change of the whole sound that begins does not fade: the undo or redo
    // of an edit (a knob's move, a rack edit) restores the whole sound, which plays on as the
    // edit itself did. Message thread.
    class ScopedEditRestore
    {
    public:
        explicit ScopedEditRestore (SoundState& state) : sound (state) { ++sound.editRestores; }
        ~ScopedEditRestore() { --sound.editRestores; }
        ScopedEditRestore (const ScopedEditRestore&) = delete;
        ScopedEditRestore& operator= (const ScopedEditRestore&) = delete;

    private:
        SoundState& sound;
    };

    // While the route bank is held, the audio thread's parameter push keeps using the last
    // consistent routes.
    void holdRouteBank();
    void releaseRouteBank();

    // Set while a restore is applied and until the message thread has handled the
    // notifications it queued (the end is asked for from any thread). Any thread.
    bool isLoadInProgress() const noexcept { return loadInProgress.load(); }
    void markLoadStarted() noexcept { loadInProgress.store (true); }
    void endLoadAfterQueuedNotifications();

    // Raised once by every restore as it ends (the voices' first notes after it start at the
    // restored sound's values). Any thread.
    std::uint32_t getSoundLoads() const noexcept { return soundLoads.load(); }
    void noteSoundLoaded() noexcept { soundLoads.fetch_add (1); }

    // The last canonical restore's stage and message. Any thread.
    void setRestoreDiagnostics (CanonicalRestoreStage stage, juce::String message);
    CanonicalRestoreDiagnostics getLastRestoreDiagnostics() const;
    // "STAGE: message", or the stage alone without a message.
    juce::String describeLastRestoreFailure() const;

    // The MIDI-learn manager whose map a session blob carries; set once, by the processor's
    // constructor, before the first transaction.
    void attachMidiLearnParticipant (MidiLearnStateParticipant* participant) noexcept { midiLearn = participant; }
    MidiLearnStateParticipant* getMidiLearnParticipant() const noexcept { return midiLearn; }

    // The undo history (UndoHistory.h). Message thread only.
    UndoHistory& undoHistory() noexcept { return *history; }
    const UndoHistory& undoHistory() const noexcept { return *history; }

    // The open prompt-to-patch preview (IntentPreviewRecord.h). Message thread only.
    IntentPreviewRecord& intentPreview() noexcept { return preview; }
    const IntentPreviewRecord& intentPreview() const noexcept { return preview; }
    // Records the preview's staged step back to the sound before it, if it still waits: the
    // undo history does so before the first user step of an open preview takes its baseline.
    void commitStagedIntentPreviewUndoStep();

    // The sound's cutoff-envelope law: 2 for new sounds; a restored sound without the
    // "cutoffEnvLawVersion" property uses 1. Written by the restore; the voices read it.
    // Any thread.
    std::int32_t getCutoffEnvLawVersion() const noexcept { return cutoffEnvLaw.load(); }
    void setCutoffEnvLawVersion (std::int32_t version) noexcept { cutoffEnvLaw.store (version); }

    SoundState (const SoundState&) = delete;
    SoundState& operator= (const SoundState&) = delete;

private:
    ORLUNE::DSP::OrluneEQModRouting& routeMirror;
    std::unique_ptr<StateTransitionCoordinator> stateCoordinator;
    StateTransitionHost* transitionHost = nullptr;
    int wholeSoundChanges = 0;
    bool changeFaded = false;
    int editRestores = 0;
    MidiLearnStateParticipant* midiLearn = nullptr;
    std::atomic<std::uint64_t> generation{1};
    std::atomic<bool> loadInProgress{false};
    std::atomic<std::uint32_t> soundLoads{0};
    std::unique_ptr<DeferredStateLoadClear> deferredLoadClear;
    mutable std::mutex diagnosticsLock;
    CanonicalRestoreDiagnostics diagnostics;
    std::unique_ptr<UndoHistory> history;
    IntentPreviewRecord preview;
    std::atomic<std::int32_t> cutoffEnvLaw{2};
};
} // namespace orlune::state
