/*
 * Builds the MIDI-learn part of a context menu from a parameter's binding and later turns the
 * chosen id into calls on the processor. Building and acting are separate steps linked only by the
 * item id and the parameter id, so the binding may have changed by the time an item is chosen. The
 * calls go through an interface, whose processor version is a thin adapter made for a single
 * action.
 */
#include "ui/foundation/menus/OrluneMidiLearnMenu.h"

#include "processor/PluginProcessor.h"
#include "ui/keyseal/KeysealInteractionService.h"

namespace OrluneMidiLearnMenu
{
namespace
{
class ProcessorActions final : public Actions
{
public:
    explicit ProcessorActions (MirewhelpAudioProcessor& p)
        : processor (p)
    {
    }

    void leaveKeysealWrite() override { leaveKeysealWriteBeforeMidiLearn (processor); }
    bool arm (const juce::String& parameterId) override { return processor.armMidiLearnForParameter (parameterId); }
    bool remove (const juce::String& parameterId) override
    {
        return processor.removeMidiLearnForParameter (parameterId);
    }
    void cancel() override { processor.cancelMidiLearn(); }

private:
    MirewhelpAudioProcessor& processor;
};

void addDisabled (juce::PopupMenu& menu, const juce::String& text, bool ticked)
{
    // An item built from text alone has id -1, which performAction ignores.
    juce::PopupMenu::Item item (text);
    item.setEnabled (false).setTicked (ticked);
    menu.addItem (std::move (item));
}
} // namespace

void addItems (juce::PopupMenu& menu, MirewhelpAudioProcessor& processor, const juce::String& parameterId,
               bool separatorFirst)
{
    if (separatorFirst)
        menu.addSeparator();
    addItemsForBinding (menu, processor.getMidiLearnBindingInfo (parameterId));
}

void addItemsForBinding (juce::PopupMenu& menu, const MidiLearnBindingInfo& binding)
{
    if (!binding.valid)
    {
        addDisabled (menu, "MIDI Learn", false);
        return;
    }
    // Checked before `bound`, so a bound parameter that is being learned again shows the waiting
    // state instead of its present controller.
    if (binding.armed)
    {
        // The dash and ellipsis are not ASCII, which a plain juce::String literal must be, so the
        // text is read as UTF-8.
        addDisabled (menu, juce::String::fromUTF8 ("MIDI Learn — Waiting…"), true);
        menu.addItem (cancelItemId, "Cancel MIDI Learn");
        return;
    }
    if (!binding.bound)
    {
        menu.addItem (learnItemId, "MIDI Learn");
        return;
    }
    // With cc 74 and channel 1 this reads "MIDI: CC 74 · Ch 1".
    addDisabled (menu,
                 "MIDI: CC " + juce::String (binding.cc) + juce::String::fromUTF8 (" · Ch ") +
                     juce::String (binding.channel),
                 false);
    menu.addItem (relearnItemId, "MIDI Re-Learn");
    menu.addItem (removeItemId, "Remove MIDI CC");
}

void performAction (int itemId, const juce::String& parameterId, Actions& actions)
{
    switch (itemId)
    {
    case learnItemId:
    case relearnItemId:
        actions.leaveKeysealWrite();
        actions.arm (parameterId);
        break;
    case removeItemId:
        actions.remove (parameterId);
        break;
    case cancelItemId:
        actions.cancel();
        break;
    default:
        break;
    }
}

void performAction (int itemId, const juce::String& parameterId, MirewhelpAudioProcessor& processor)
{
    ProcessorActions actions (processor);
    performAction (itemId, parameterId, actions);
}

void leaveKeysealWriteBeforeMidiLearn (MirewhelpAudioProcessor& processor)
{
    KeysealInteractionService::exitWriteBeforeMidiLearn (processor);
}
} // namespace OrluneMidiLearnMenu
