#pragma once

#include <functional>

namespace juce
{
class Component;
} // namespace juce

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// The Key Seal authoring state of the interface, one per processor, owned by the editor:
// the WRITE state and the selected note. Other parts of the interface reach it through
// findFor. For now WRITE arms and disarms without lock caches, gesture adapter or readout.
// Message thread only.
class KeysealInteractionService
{
public:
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

    // Called after every change of the WRITE state or the selected note.
    std::function<void()> onStateChanged;

    MirewhelpAudioProcessor& processor;
    MirewhelpAudioProcessorEditor& editor;
    int writeState = Off;
    bool pageActive = false; // the Key Seal page is showing
    int selectedNote = -1;   // MIDI note 0..127, or -1
};
