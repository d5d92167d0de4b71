#pragma once

#include "ui/keyseal/OrluneKeysealDiscreteChoiceMenu.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A combo box of a choice parameter (`Box`: juce::ComboBox or one derived from it) that,
// while Key Seal WRITE is on, locks the choice for the selected note instead of setting the
// parameter: a press opens the choice menu (the locked choice ticked) and the chosen item
// becomes the note's lock; a wheel step moves the lock one choice. Each is one undo step named
// "Key Seal Discrete Choice"; the box then shows the parameter's own choice again. With WRITE
// off, for a parameter that is no discrete lockable target, or until the owner fills
// `parameters`, `parameterId` and the bridge, it is the plain box. Items are the parameter's
// choices in order. Message thread only.
template <typename Box>
class OrluneKeysealDiscreteChoiceControl : public Box
{
public:
    OrluneKeysealDiscreteChoiceControl() = default;
    // Cancels a gesture still running, so a box deleted with its menu open leaves no
    // half-written lock.
    ~OrluneKeysealDiscreteChoiceControl() override { bridge.cancel(); }

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (!choiceMenu.mouseDown())
            Box::mouseDown (e);
    }

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        if (!choiceMenu.mouseWheelMove (wheel))
            Box::mouseWheelMove (e, wheel);
    }

    void showKeysealChoiceMenu() { choiceMenu.showKeysealChoiceMenu(); }
    void restoreParentPresentation() { choiceMenu.restoreParentPresentation(); }

    juce::AudioProcessorValueTreeState* parameters = nullptr;
    juce::String parameterId;
    OrluneKeysealDiscreteControlBridge bridge;

private:
    OrluneKeysealDiscreteChoiceMenu choiceMenu{*this, bridge, parameters, parameterId};

    JUCE_DECLARE_NON_COPYABLE (OrluneKeysealDiscreteChoiceControl)
};
