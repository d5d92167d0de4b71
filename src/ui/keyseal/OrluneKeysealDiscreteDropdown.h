#pragma once

#include "ui/foundation/OrluneDropdown.h"
#include "ui/keyseal/OrluneKeysealDiscreteChoiceMenu.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The animated dropdown of a choice parameter with the Key Seal behaviour of
// OrluneKeysealDiscreteComboBox: while WRITE is on a press opens the choice menu that locks
// the choice for the selected note, and a wheel step moves that lock one choice. Hover,
// press and focus animate as on every dropdown. Message thread only.
class OrluneKeysealDiscreteDropdown : public OrluneDropdown
{
public:
    OrluneKeysealDiscreteDropdown();
    // Cancels a gesture still running, so a box deleted with its menu open leaves no
    // half-written lock.
    ~OrluneKeysealDiscreteDropdown() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void showKeysealChoiceMenu() { choiceMenu.showKeysealChoiceMenu(); }
    void restoreParentPresentation() { choiceMenu.restoreParentPresentation(); }

    juce::AudioProcessorValueTreeState* parameters = nullptr;
    juce::String parameterId;
    OrluneKeysealDiscreteControlBridge bridge;

private:
    OrluneKeysealDiscreteChoiceMenu choiceMenu{*this, bridge, parameters, parameterId};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrluneKeysealDiscreteDropdown)
};
