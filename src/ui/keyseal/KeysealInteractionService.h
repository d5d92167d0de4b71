#pragma once

#include "ui/keyseal/KeysealGestureAdapter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <bitset>
#include <functional>
#include <map>
#include <memory>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// The Key Seal authoring state of the interface, one per processor, owned by the editor:
// the WRITE state, the selected note, the gesture adapter the controls hand their gestures
// to, the lock state the controls draw and the service's readout. Other parts of the
// interface reach it through findFor. For now WRITE arms and disarms without lock caches: the
// adapter is the neutral one, the lock states are what `targetVisualStates` holds, and the
// readout requests are only recorded in the placeholder call log. Message thread only.
class KeysealInteractionService
{
public:
    static constexpr int numTargets = 296; // the lockable Key Seal targets

    // A parameter's lock state as controls draw it.
    struct TargetVisualState
    {
        bool isTarget = false;             // one of the lockable targets
        bool eligible = false;             // may be locked in the current context
        bool lockedOnSelectedNote = false; // the selected note has a lock on it
        float globalValue = 0.0f;          // the parameter's own value
        float effectiveValue = 0.0f;       // the value in force on the selected note
    };

    // One readout of the service: four lines, an accent and the overlay's preview flag.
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

    // Registers the service for the processor (findFor returns it until it is destroyed).
    KeysealInteractionService (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor& editor);
    ~KeysealInteractionService();

    KeysealInteractionService (const KeysealInteractionService&) = delete;
    KeysealInteractionService& operator= (const KeysealInteractionService&) = delete;

    // The service registered for the processor, or null.
    static KeysealInteractionService* findFor (MirewhelpAudioProcessor& processor);
    // Leaves WRITE when the processor's service has it on; a MIDI learn never runs beside it.
    static void exitWriteBeforeMidiLearn (MirewhelpAudioProcessor& processor);

    // Disarms WRITE when it is on and arms it when it is off. `origin` is the asking component
    // (the header bar passes itself) and may be null.
    void toggleWrite (juce::Component* origin);
    // Leaves WRITE: the selected note stays only while the Key Seal page is showing.
    void disarm();
    // A lock gesture is being captured.
    bool isGestureInProgress() const noexcept { return writeState == Capturing; }
    // Abandons the lock gesture being captured; WRITE stays on with the note it had.
    void cancelUserGesture();

    // Fills `out` with the parameter's lock state; false when the parameter is no lockable
    // target.
    bool getTargetVisualState (const juce::String& parameterId, TargetVisualState& out) const;
    // Shows the payload next to `anchor` (component coordinates; `bounds` the component's
    // area). Trigger 0 is a hover, shown after the readout's delay; `force` claims it at once.
    void showReadout (juce::Component& component, juce::Point<float> anchor, juce::Rectangle<float> bounds,
                      const ReadoutPayload& payload, int trigger, bool force);
    // Hides the service's readout at once.
    void hideReadout();

    // Called after every change of the WRITE state or the selected note.
    std::function<void()> onStateChanged;

    MirewhelpAudioProcessor& processor;
    MirewhelpAudioProcessorEditor& editor;
    int writeState = Off;
    bool pageActive = false; // the Key Seal page is showing
    int selectedNote = -1;   // MIDI note 0..127, or -1
    // The targets the selected note has locks on, by target index; empty without a note.
    std::bitset<numTargets> selectedNoteTargets;
    // Never null: the neutral adapter until the lock-writing one replaces it.
    std::unique_ptr<KeysealGestureAdapter> gestureAdapter = std::make_unique<KeysealGestureAdapter>();
    // The lock states getTargetVisualState reports, by parameter id.
    std::map<juce::String, TargetVisualState> targetVisualStates;
};
