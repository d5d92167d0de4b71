#pragma once

#include "keyseal/LockInfo.h"
#include "keyseal/LockMode.h"
#include "keyseal/OwnedMutex.h"
#include "keyseal/RuntimePublication.h"
#include "keyseal/TargetDefinition.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace ORLUNE::KeySeal
{
class LockReadCache;
struct RuntimeNote;

// The one path through which the interface, preset loading and state restores change
// per-note locks. Every edit is a candidate transaction: copy the live sound state, edit
// the copy, compile it, prepare its publication, then swap the copy's "KeySeal" child
// into the live state and commit the publication; a failure at any step changes nothing.
// Each edit is bracketed by an undo transaction of the owner, so one user action is one
// undo step.
//
// Message thread only. Callbacks are called with the controller's mutex released; value-
// tree listeners fired by a commit or a state sync do run while it is held, so a listener
// that calls back in reads the live state without locking again, and edits it starts are
// refused rather than deadlocking.
class Controller
{
public:
    // Hooks installed by the owner; an empty function means no hook (notifications are
    // skipped, predicates count as true).
    struct Callbacks
    {
        std::function<void (const juce::String& name)> beginUndoTransaction;
        std::function<void()> endUndoTransaction;
        std::function<void()> cancelUndoTransaction;
        std::function<void()> stateChanged;
        std::function<bool (TargetId)> targetEligible;
        std::function<bool (TargetId, int note)> targetEligibleForNote;
        std::function<bool (TargetId, int note, int nativeIndex)> discreteValueAllowed;
    };

    // Holds the controller's mutex and a prepared publication across the replacement of
    // the whole sound state, so the live tree and the published runtime change together.
    // Move-only; destroying it uncommitted releases both locks and publishes nothing.
    class PreparedStateSync
    {
    public:
        PreparedStateSync() = default;
        PreparedStateSync (PreparedStateSync&& other) noexcept;
        PreparedStateSync& operator= (PreparedStateSync&& other) noexcept;
        ~PreparedStateSync() = default;

        bool isValid() const noexcept { return controller != nullptr && publish.isValid(); }

        // Publishes the prepared runtime and releases both locks. Sends no stateChanged:
        // the restore that owns the sync announces the new state itself.
        bool commit();

    private:
        friend class Controller;

        // Destroyed bottom-up: the prepared record and writer lock go before the controller lock.
        Controller* controller = nullptr;
        OwnedMutex::Lock controllerLock;
        RuntimePublication::PreparedPublish publish;
    };

    using Edit = std::function<bool (juce::ValueTree& candidate, juce::String* error)>;

    Controller (juce::AudioProcessorValueTreeState& parameters, RuntimePublication& publication);
    ~Controller();

    void setCallbacks (Callbacks newCallbacks);

    // Edits. Each returns false with a message in `error` (when given) and changes nothing
    // when it fails.
    bool setLock (int note, TargetId target, LockMode mode, float value, juce::String* error = nullptr);
    bool setDiscreteLock (int note, TargetId target, int nativeIndex, juce::String* error = nullptr);
    bool removeLock (int note, TargetId target, juce::String* error = nullptr);
    bool restoreLockForRollback (int note, TargetId target, LockMode mode, float value, juce::String* error = nullptr);
    bool removeLockForRollback (int note, TargetId target, juce::String* error = nullptr);
    bool restoreDiscreteLockForRollback (int note, TargetId target, float value, bool hasNativeIndex, int nativeIndex,
                                         juce::String* error = nullptr);
    bool removeLockByPersistentTargetId (int note, const juce::String& persistentTargetId,
                                         juce::String* error = nullptr);
    bool clearNote (int note, juce::String* error = nullptr);
    bool pasteNote (int note, juce::String* error = nullptr);
    bool copyNote (int note);

    // Removes every lock without an undo step or stateChanged; for the init patch.
    bool clearAllLocks (juce::String* error = nullptr);

    // Runs `edit` on a copy of the live state as one candidate transaction named `name`.
    bool runAutoTransaction (const juce::String& name, const Edit& edit, juce::String* error = nullptr);

    // Makes every edit until the matching end one undo step (nestable). end(false) cancels.
    void beginGestureTransaction (const juce::String& name);
    void endGestureTransaction (bool commit);
    // How many of those brackets are open (0 when none).
    int getGestureDepth() const noexcept { return transactionDepth; }

    int getSelectedNote() const noexcept { return selectedNote; }
    void setSelectedNote (int note) noexcept { selectedNote = juce::jlimit (0, 127, note); }

    // Reads, answered from the live state. The lock tree is compiled and listed once and
    // kept until the next commit, state sync or change of the live lock tree, so these are
    // cheap enough for every paint of a control.
    std::vector<LockInfo> listLocks (int note);
    // The note's compiled locks as the live tree gives them; false for a note outside 0..127
    // or a live lock tree that does not compile.
    bool readCompiledNote (int note, RuntimeNote& out);
    float readGlobalBase (TargetId target) const;
    float readEffectiveNoteBase (int note, TargetId target);
    int readGlobalDiscreteIndex (TargetId target) const;
    int readEffectiveDiscreteIndex (int note, TargetId target);
    bool isTargetEligible (const juce::String& parameterId, int note) const;
    // Whether a lock on the target makes sense in the current sound, whatever the note: the
    // target-only eligibility hook, true without one.
    bool isTargetEligibleWithoutNote (TargetId target) const;
    bool isDiscreteValueAllowed (TargetId target, int note, int nativeIndex) const;

    // Compiles a sound state that is about to replace the live one and prepares its
    // publication. Invalid, with `error` set, when the state's locks do not compile or the
    // publication is saturated.
    PreparedStateSync prepareStateSync (const juce::ValueTree& newRoot, juce::String* error);

    // Test seam: called with every prepared edit publication before it is checked and
    // committed, so a test can spoil it.
    void setPublishFaultInjector (std::function<void (RuntimePublication::PreparedPublish&)> injector);

    Controller (const Controller&) = delete;
    Controller& operator= (const Controller&) = delete;

private:
    bool commitEditedCandidateLocked (juce::ValueTree candidate, bool notify, juce::String* error,
                                      OwnedMutex::Lock& lock);
    void swapKeySealChild (const juce::ValueTree& candidate);
    bool refuseReentrantEdit (juce::String* error) const;
    OwnedMutex::Lock lockForRead();
    bool isEligibleForNote (TargetId target, int note) const;

    juce::AudioProcessorValueTreeState& parameters;
    RuntimePublication& publication;
    OwnedMutex mutex;
    Callbacks callbacks;
    int selectedNote = 60;
    int transactionDepth = 0;
    juce::ValueTree clipboard;
    std::function<void (RuntimePublication::PreparedPublish&)> publishFaultInjector;
    std::unique_ptr<LockReadCache> readCache; // guarded by `mutex`
    // Each target's raw parameter value, resolved once (null where the tree has no parameter).
    std::vector<const std::atomic<float>*> rawValues;
};
} // namespace ORLUNE::KeySeal
