#pragma once

#include "keyseal/LockInfo.h"
#include "keyseal/LockMode.h"
#include "keyseal/TargetDefinition.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

class KeysealInteractionService;

namespace ORLUNE::KeySeal
{
class Controller;
} // namespace ORLUNE::KeySeal

// Turns a gesture on a parameter control into per-note locks while Key Seal WRITE is on. A
// control asks beginGesture on mouse-down (or a wheel step, a menu choice, a toggle) and,
// when it has begun, sends every value it would have written to its parameter here instead;
// each becomes a lock of the selected note. endGesture makes the gesture one undo step named
// after it; cancelUserGesture puts the note's locks back as they were. A gesture is refused,
// with the reason shown beside the control, without a note, for a target that is dormant in
// the current sound, beyond 16 locks on the note, or while another gesture runs. Values are
// native (the parameter's own units); discrete targets take choice indices.
//
// Calling protocol of a control: begin on mouse-down; NotHandled: work as without Key Seal;
// Blocked: swallow the press and its drag; Began: show getInitialNativeValue (or the
// initial index), pass each new value to an update and show it only when the update returns
// true, never write the parameter; on mouse-up endGesture when this control owns the gesture
// (getGestureOwner), then show the parameter's own value again; a control destroyed or
// abandoned while it owns the gesture calls cancelUserGesture.
//
// One adapter per interaction service, which owns it. Virtual, so tests put recording fakes
// in the service's place. Message thread only.
class KeysealGestureAdapter
{
public:
    // Results of beginGesture.
    enum BeginResult : int
    {
        NotHandled = 0, // no Key Seal gesture: the control does its normal work
        Began = 1,      // the lock gesture runs for the selected note
        Blocked = 2,    // Key Seal took the press and refused it: the control changes nothing
    };

    // Why a gesture or an edit was refused (selects the failure readout's lines).
    enum FailureKind : int
    {
        NoNote = 1,
        TargetUnavailable = 2,
        LockLimit = 3,
        GestureActive = 4,
        Rejected = 5,
    };

    struct NativeUpdate
    {
        juce::String parameterId;
        float value = 0.0f;
    };

    struct DiscreteUpdate
    {
        juce::String parameterId;
        int index = 0;
    };

    // One target of the running gesture.
    struct TargetState
    {
        juce::String parameterId;
        ORLUNE::KeySeal::TargetId targetId = 0;
        bool isDiscrete = false;
        ORLUNE::KeySeal::LockMode mode = ORLUNE::KeySeal::LockMode::Relative; // of the locks written
        bool hadLock = false;                     // the note locked the target before
        ORLUNE::KeySeal::LockInfo previousLock;   // that lock
        float globalValue = 0.0f;                 // continuous: the parameter's value at the start
        float initialValue = 0.0f;                // continuous: the note's value at the start
        float currentValue = 0.0f;                // continuous: the value last written
        int globalIndex = 0;                      // discrete: the same three as indices
        int initialIndex = 0;
        int currentIndex = 0;
    };

    KeysealGestureAdapter (KeysealInteractionService& service, ORLUNE::KeySeal::Controller& controller);
    // Cancels a running gesture first.
    virtual ~KeysealGestureAdapter();

    KeysealGestureAdapter (const KeysealGestureAdapter&) = delete;
    KeysealGestureAdapter& operator= (const KeysealGestureAdapter&) = delete;

    // A BeginResult for a gesture of `component` over the parameters (empty and duplicate ids
    // are skipped). An empty name gives "Key Seal Write".
    virtual int beginGesture (juce::Component& component, const juce::StringArray& parameterIds,
                              const juce::String& gestureName);
    // Write the selected note's lock(s); true when written. Every update is checked before
    // any is written: an id outside the gesture, a discrete target on the native path, a
    // non-finite value or an index outside the target's legal values writes nothing. A write
    // the Key Seal controller refuses ends the gesture (restored, reported, no undo step).
    virtual bool updateNativeValue (const juce::String& parameterId, float value);
    virtual bool updateNativeValues (const std::vector<NativeUpdate>& updates);
    virtual bool updateDiscreteIndex (const juce::String& parameterId, int index);
    virtual bool updateDiscreteIndices (const std::vector<DiscreteUpdate>& updates);
    // The target's value for the note when the gesture began, and the value last written (a
    // discrete target's index); 0 for an id outside the gesture.
    virtual float getInitialNativeValue (const juce::String& parameterId) const;
    virtual float getCurrentNativeValue (const juce::String& parameterId) const;
    virtual int getInitialDiscreteIndex (const juce::String& parameterId) const;
    virtual int getCurrentDiscreteIndex (const juce::String& parameterId) const;
    // The id names a discrete lockable target.
    virtual bool isDiscreteTarget (const juce::String& parameterId) const;
    // Commits the running gesture's locks as one undo step; nothing when none runs.
    virtual void endGesture();
    // Abandons the running gesture, restoring the locks as they were before it.
    virtual void cancelUserGesture();
    // The sound state was replaced under the gesture: drops it, restoring nothing, and
    // leaves WRITE.
    virtual void invalidateForStateAuthority();
    // Removes the selected note's lock on the target (a control's double click while WRITE
    // is on); non-zero when Key Seal handled the request: removed, or explained beside the
    // component why not.
    virtual int removeSelectedLock (juce::Component& component, const juce::String& parameterId);
    // Whether a gesture runs, and the control it belongs to (null when none or gone).
    virtual bool isGestureActive() const;
    virtual juce::Component* getGestureOwner() const;
    // The failure readout beside the component: `text` (upper-cased) as its title, else
    // "KEY SEAL"; for Rejected also the reason.
    virtual void showFailure (juce::Component& component, FailureKind kind, const juce::String& text);

    // The running gesture's readout: its first target's local and parent values.
    void showReadyOrDragReadout (bool finished, bool claim);
    juce::String formatTargetValue (const TargetState& state, float value) const;
    juce::String formatTargetIndex (const TargetState& state, int index) const;

    KeysealInteractionService& service;
    ORLUNE::KeySeal::Controller& controller;
    std::vector<TargetState> targets;                     // in the order of the ids given
    juce::Component::SafePointer<juce::Component> component; // owner of the running gesture
    juce::String gestureName;
    int note = -1;                                        // the note written, -1 when idle
    std::uint64_t stateAuthorityGeneration = 0;
    bool active = false;
    bool changed = false;        // a lock was written in this gesture
    bool rollbackFailed = false; // the last cancel could not restore every lock

private:
    const TargetState* findTarget (const juce::String& parameterId) const;
    bool generationChanged() const;
    // Not active: false. The state was replaced since the gesture began: drops it, false.
    bool acceptsUpdates();
    // Writes each update's lock with `write` (the state, an error to fill -> written); the
    // first refusal ends the gesture. The readout follows when all were written.
    template <typename Update, typename Write>
    bool writeAll (const std::vector<Update>& updates, Write&& write);
    // A refused write: restores, cancels the undo step, reports and releases.
    void failureAbort (const juce::String& error);
    bool restorePreGestureLocks();
    void recordWrite (const TargetState& state);
    void reset();
    // Forces the controller's undo bracket closed without a step.
    void cancelUndoBracket();
    float currentBase (const TargetState& state) const;
};
