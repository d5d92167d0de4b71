/*
 * Turns a press or a wheel step on a combo box into a bridge gesture that writes one choice index,
 * then puts the parameter's own choice back in the box. A press leaves its gesture open while the
 * menu is up, and the menu's result closes it; a wheel step begins, writes and closes in one call.
 * A gesture that has begun must reach end or cancel on every path. Both handlers return false to
 * let the box handle the event itself.
 */
#include "ui/keyseal/OrluneKeysealDiscreteChoiceMenu.h"

#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/keyseal/KeysealGestureAdapter.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The tree pointer and the id are held by reference, so values the owner fills in after
// construction are seen here.
OrluneKeysealDiscreteChoiceMenu::OrluneKeysealDiscreteChoiceMenu (juce::ComboBox& boxToUse,
                                                                  OrluneKeysealDiscreteControlBridge& bridgeToUse,
                                                                  juce::AudioProcessorValueTreeState*& tree,
                                                                  juce::String& id)
    : box (boxToUse)
    , bridge (bridgeToUse)
    , parameters (tree)
    , parameterId (id)
{
}

bool OrluneKeysealDiscreteChoiceMenu::mouseDown()
{
    if (!box.isEnabled() || parameters == nullptr || parameterId.isEmpty())
        return false;

    // 0 means no gesture began and the box gets the press; only 1 goes on to a write.
    const int began = bridge.begin (box, gestureName);
    if (began == 0)
        return false;

    // The press is still consumed here, so the plain box cannot open its own list and set the
    // parameter.
    if (began == 2 || dynamic_cast<juce::AudioParameterChoice*> (parameters->getParameter (parameterId)) == nullptr)
    {
        bridge.end();
        restoreParentPresentation();
        return true;
    }

    showKeysealChoiceMenu();
    return true;
}

void OrluneKeysealDiscreteChoiceMenu::showKeysealChoiceMenu()
{
    const auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameters->getParameter (parameterId));
    if (choice == nullptr)
        return;

    juce::PopupMenu menu;
    // Item ids start at 1 because a popup menu returns 0 when dismissed. The third choice has id
    // 3, and menuResult turns it back into index 2.
    const int ticked = bridge.latestIndex();
    for (int i = 0; i < choice->choices.size(); ++i)
        menu.addItem (i + 1, choice->choices[i], true, i == ticked);

    orlune::ui::showMenu (std::move (menu), box,
                          [safeBox = juce::Component::SafePointer<juce::ComboBox> (&box), this] (int result)
                          {
                              if (safeBox != nullptr) // the box owns this menu helper
                                  menuResult (result);
                          });
}

void OrluneKeysealDiscreteChoiceMenu::menuResult (int result)
{
    // The state is tested again because the gesture may have ended while the menu was open.
    if (result > 0 && bridge.state == 1)
    {
        auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (bridge.processor, &box);
        // The adapter is looked up only now, for this box; if there is none or it refuses the
        // index, the gesture is cancelled instead of ended.
        if (adapter != nullptr && adapter->updateDiscreteIndex (parameterId, result - 1))
        {
            bridge.end();
            restoreParentPresentation();
            return;
        }
        bridge.cancel();
    }
    else
    {
        bridge.end(); // dismissed: nothing written, the gesture still closes
    }
    restoreParentPresentation();
}

bool OrluneKeysealDiscreteChoiceMenu::mouseWheelMove (const juce::MouseWheelDetails& wheel)
{
    if (parameters == nullptr || parameterId.isEmpty())
        return false;

    const int began = bridge.begin (box, gestureName);
    if (began == 0)
        return false;

    if (began == 1)
    {
        // With no items the upper limit would be -1, below the lower one. Steps count from the
        // bridge's latest index, not from the box, which is reset to the parameter's choice after
        // each step: from 2, up gives 1, and at 0 it stays 0.
        const int items = box.getNumItems();
        if (items <= 0)
        {
            bridge.end();
        }
        else
        {
            // Up (or a purely horizontal step) is the choice before.
            const int index = juce::jlimit (0, items - 1, bridge.latestIndex() + (wheel.deltaY >= 0.0f ? -1 : 1));
            auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (bridge.processor, &box);
            if (adapter != nullptr && adapter->updateDiscreteIndex (parameterId, index))
                bridge.end();
            else
                bridge.cancel();
        }
    }
    else
    {
        bridge.end();
    }
    restoreParentPresentation();
    return true;
}

void OrluneKeysealDiscreteChoiceMenu::restoreParentPresentation()
{
    const int items = box.getNumItems();
    if (items <= 0)
        return;
    // An unknown parameter falls back to the first item.
    const bool known = parameters != nullptr && parameters->getParameter (parameterId) != nullptr;
    const int index = known ? OrluneKeysealDiscreteControlBridge::parameterIndex (parameters, parameterId) : 0;
    // The index is clamped in case the box has fewer items than the parameter has choices: 5 with
    // three items selects 2. No notification is sent, so listeners do not take this as a user's
    // choice.
    box.setSelectedItemIndex (juce::jlimit (0, items - 1, index), juce::dontSendNotification);
}
