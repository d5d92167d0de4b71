#pragma once

#include "ui/keyseal/OrluneKeysealDiscreteChoiceMenu.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A combo box of a choice parameter that, while Key Seal WRITE is on, locks the choice for the
// selected note instead of setting the parameter: a press opens the choice menu (the locked
// choice ticked) and the chosen item becomes the note's lock; a wheel step moves the lock one
// choice. Each is one undo step named "Key Seal Discrete Choice"; the box then shows the
// parameter's own choice again. With WRITE off, for a parameter that is no discrete
// lockable target, or until the owner fills `parameters`, `parameterId` and the bridge, it
// is a plain combo box. Items are the parameter's choices in order. Message thread only.
class OrluneKeysealDiscreteComboBox : public juce::ComboBox
{
public:
    OrluneKeysealDiscreteComboBox();
    // Cancels a gesture still running, so a box deleted with its menu open leaves no
    // half-written lock.
    ~OrluneKeysealDiscreteComboBox() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void showKeysealChoiceMenu() { choiceMenu.showKeysealChoiceMenu(); }
    void restoreParentPresentation() { choiceMenu.restoreParentPresentation(); }

    juce::AudioProcessorValueTreeState* parameters = nullptr;
    juce::String parameterId;
    OrluneKeysealDiscreteControlBridge bridge;

private:
    OrluneKeysealDiscreteChoiceMenu choiceMenu{*this, bridge, parameters, parameterId};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneKeysealDiscreteComboBox)
};
