#pragma once

#include "keyseal/TargetDefinition.h"
#include "ui/foundation/timing/ShowingTimer.h"
#include "ui/keyseal/KeysealGestureAdapter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class OrluneNativeReadoutOverlay;

// The Key Seal authoring state of the interface, one per processor, owned by the editor:
// whether WRITE turns control gestures into per-note locks, the selected note (played on a
// MIDI keyboard or chosen in the interface), the gesture adapter the controls hand their
// gestures to, two lock caches the controls read on every paint (which notes hold locks,
// which targets the selected note locks) and the readout of lock gestures. Other parts of
// the interface reach it through findFor.
//
// A 16 ms timer watches the processor: a note-on selects its note, and a state-authority
// transaction (preset load, undo, redo, host restore, prompt-to-patch preview) drops any lock
// work in progress and leaves WRITE. It sleeps while neither came, each frame of the editor's
// window looking at the two counters, and ticks once for each change. Message thread only.
class KeysealInteractionService : public OrluneUI::ShowingTimer
{
public:
    static constexpr int numTargets = 296; // the lockable Key Seal targets
    static constexpr int numNotes = 128;
    static constexpr int timerIntervalMs = 16;

    // A parameter's lock state as controls draw it. Discrete targets report indices; the
    // index fields are left as they were for continuous ones.
    struct TargetVisualState
    {
        bool isTarget = false;             // one of the lockable targets
        bool eligible = false;             // may be locked in the current context
        bool lockedOnSelectedNote = false; // the selected note has a lock on it
        float globalValue = 0.0f;          // the parameter's own value (discrete: its index)
        float effectiveValue = 0.0f;       // the value in force on the selected note
        int globalIndex = 0;
        int effectiveIndex = 0;
        bool isDiscrete = false;
        ORLUNE::KeySeal::TargetId targetId = 0;
    };

    // One readout of the service: four lines, an accent and the overlay's underline flag.
    struct ReadoutPayload
    {
        juce::String title, primary, secondary, footer;
        juce::Colour accent;
        bool overlayFlag = false;
    };

    enum WriteState
    {
        Off = 0,
        Armed = 1,        // WRITE on, no note selected
        NoteSelected = 2, // WRITE on, a note selected
        Capturing = 3,    // a lock gesture runs
    };

    // The amber of every lock readout and failure.
    static constexpr juce::uint32 accentArgb = 0xfff2ac40;

    // Registers the service for the processor (findFor returns it until it is destroyed),
    // takes the processor's note and transaction counters as seen, fills the caches and
    // starts the timer.
    KeysealInteractionService (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor& editor);
    ~KeysealInteractionService() override;

    KeysealInteractionService (const KeysealInteractionService&) = delete;
    KeysealInteractionService& operator= (const KeysealInteractionService&) = delete;

    // The service registered for the processor, or null.
    static KeysealInteractionService* findFor (MirewhelpAudioProcessor& processor);
    // Leaves WRITE when the processor's service has it on; a MIDI learn never runs beside it.
    static void exitWriteBeforeMidiLearn (MirewhelpAudioProcessor& processor);

    // Disarms WRITE when it is on and arms it when it is off. Arming clears a MIDI learn
    // that waits for a controller; with the Key Seal page hidden WRITE starts without a note,
    // with it showing on the page's note (the remembered one when it has none). Notes played
    // before arming select nothing. `origin` is the asking component and may be null.
    void toggleWrite (juce::Component* origin);
    // Leaves WRITE, cancelling a running gesture: the selected note stays only while the Key
    // Seal page is showing.
    void disarm();
    // A note chosen in the interface (clamped to 0..127). While a gesture or a page edit runs
    // it waits and is taken when that ends.
    void selectNoteFromUi (int note);
    // The Key Seal page tells whether it is showing.
    void setPanelActive (bool active);
    // The page's own value edit: notes chosen meanwhile wait until it ends.
    void beginFullPanelValueEdit (int note);
    void endFullPanelValueEdit (bool committed);
    // Updates the caches after a committed change of the note's lock on the target.
    void notePersistentEditSucceeded (int note, ORLUNE::KeySeal::TargetId target, bool locked);
    // Rebuilds the caches; `full` relists every note.
    void refreshCaches (bool full);
    void rebuildSelectedTargetCache();

    // A lock gesture is being captured.
    bool isGestureInProgress() const noexcept { return writeState == Capturing; }
    // Abandons the lock gesture being captured, restoring the locks it changed; WRITE stays
    // on with the note it had.
    void cancelUserGesture();

    // Fills `out` with the parameter's lock state; false, leaving `out` as it was, when the
    // parameter is no lockable target. Cheap: called on every knob paint.
    bool getTargetVisualState (const juce::String& parameterId, TargetVisualState& out) const;
    // Shows the payload next to `anchor` (component coordinates; `bounds` the component's
    // area) in the editor. Trigger: the overlay's (0 hover, 1 press, 2 drag, 4 release);
    // `force` refreshes the texts at once.
    void showReadout (juce::Component& component, juce::Point<float> anchor, juce::Rectangle<float> bounds,
                      const ReadoutPayload& payload, int trigger, bool force);
    // Hides the service's readout at once.
    void hideReadout();

    // The note's name as readouts show it, middle C (60) being "C4".
    static juce::String noteName (int note);

    // Called after every change of state or caches.
    std::function<void()> onStateChanged;

    MirewhelpAudioProcessor& processor;
    MirewhelpAudioProcessorEditor& editor;
    // Never null.
    std::unique_ptr<KeysealGestureAdapter> gestureAdapter;
    std::unique_ptr<OrluneNativeReadoutOverlay> readoutOverlay;
    int writeState = Off;
    bool pageActive = false;          // the Key Seal page is showing
    bool fullPanelEditActive = false; // a value edit of the page runs
    int selectedNote = -1;            // MIDI note 0..127, or -1
    int gestureNote = -1;             // the note the running gesture writes, or -1
    int pendingNote = -1;             // chosen while a gesture or page edit ran, or -1
    KeysealGestureAdapter* activeGesture = nullptr; // the adapter whose gesture runs
    std::bitset<numNotes> notesWithLocks;           // bit n: note n holds a lock
    // The targets the selected note has locks on, by target index; empty without a note.
    std::bitset<numTargets> selectedNoteTargets;
    std::uint64_t seenPlayedNoteCount = 0;
    std::uint64_t seenStateAuthorityGeneration = 0;

    // The running gesture has ended, failed or been cancelled: adopts a note chosen meanwhile
    // and returns from Capturing. Only for the adapter whose gesture it was.
    void releaseGesture (const KeysealGestureAdapter& adapter);
    // The sound state was replaced under the adapter's running gesture: leaves WRITE without
    // restoring anything.
    void dropGestureForStateAuthority (const KeysealGestureAdapter& adapter);
    // Adopts the pending note as the selected one (WRITE on: NoteSelected). False when none.
    bool adoptPendingNote();

    // Every 16 ms while a counter moved: a state-authority transaction since the last tick
    // drops the lock work and leaves WRITE; a note played since then selects it (while WRITE is
    // on or the page shows).
    void timerCallback() override;
    // Whether a note was played or a transaction ran since the last tick: two atomic loads.
    bool timerHasWork() const;

protected:
    bool workArrived() override { return timerHasWork(); }

private:
    void arm();
    void takeSeenCounters();
    void setSelectedNote (int note);
    // A played or chosen note (0..127): selected, or kept pending while a gesture or a page
    // edit runs.
    void chooseNote (int note);
    int rememberedNote() const;
    void notifyStateChanged();
};
