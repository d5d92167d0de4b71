#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
struct MidiLearnBindingInfo;

// The MIDI-learn items of a control's context menu and what choosing one does. The items
// show the parameter's binding as it stood when the menu was built. Message thread.
namespace OrluneMidiLearnMenu
{
// Result ids of the items that act; the other items are disabled and carry -1.
enum ItemId
{
    learnItemId = 5001,   // "MIDI Learn": arm a learn for the parameter
    relearnItemId = 5002, // "MIDI Re-Learn": arm a new learn for a bound parameter
    removeItemId = 5003,  // "Remove MIDI CC": drop the binding
    cancelItemId = 5004   // "Cancel MIDI Learn": drop the armed learn
};

// Appends the items for the parameter's binding, read from the processor now; with
// separatorFirst a separator comes first (none on an empty menu or after another one).
void addItems (juce::PopupMenu& menu, MirewhelpAudioProcessor& processor, const juce::String& parameterId,
               bool separatorFirst);

// The items of one binding state: not learnable, a disabled "MIDI Learn"; armed (bound or
// not), the ticked "MIDI Learn — Waiting…" and "Cancel MIDI Learn"; unbound, "MIDI Learn";
// bound, the line "MIDI: CC <cc> · Ch <channel>", "MIDI Re-Learn" and "Remove MIDI CC".
void addItemsForBinding (juce::PopupMenu& menu, const MidiLearnBindingInfo& binding);

// What the items act on. The processor's form is used by performAction below; tests put a
// recording one in its place.
class Actions
{
public:
    virtual ~Actions() = default;
    virtual void leaveKeysealWrite() = 0;
    virtual bool arm (const juce::String& parameterId) = 0;
    virtual bool remove (const juce::String& parameterId) = 0;
    virtual void cancel() = 0;
};

// Carries out a chosen item for the parameter the menu was built for: learn and re-learn
// leave Key Seal WRITE and then arm, remove drops the binding, cancel drops the armed learn.
// Any other id (a dismissed menu, another section's item) does nothing. A refused request
// changes nothing and is not reported: the next menu shows the state as it is.
void performAction (int itemId, const juce::String& parameterId, Actions& actions);
void performAction (int itemId, const juce::String& parameterId, MirewhelpAudioProcessor& processor);

// Leaves Key Seal WRITE for this processor before a learn is armed, so the controller moves
// the parameter rather than a per-note lock.
void leaveKeysealWriteBeforeMidiLearn (MirewhelpAudioProcessor& processor);
} // namespace OrluneMidiLearnMenu
