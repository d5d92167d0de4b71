/*
 * Carries one discrete lock gesture from start to finish: begin asks the service's adapter to
 * start it, index writes go through that adapter while state is 1, and end and cancel both pass
 * through finish, which returns the bridge to idle. A refused start also holds its state, so it
 * needs an end or cancel before the next begin can try again. lockIndexOnce packs the whole
 * sequence into one call on a temporary bridge.
 */
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include "keyseal/TargetRegistry.h"
#include "keyseal/ValueCodec.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <juce_audio_processors/juce_audio_processors.h>

OrluneKeysealDiscreteControlBridge::~OrluneKeysealDiscreteControlBridge()
{
    cancel();
}

KeysealInteractionService* OrluneKeysealDiscreteControlBridge::service() const
{
    return processor != nullptr ? KeysealInteractionService::findFor (*processor) : nullptr;
}

KeysealGestureAdapter* OrluneKeysealDiscreteControlBridge::gestureRunningFor (MirewhelpAudioProcessor* processor,
                                                                              const juce::Component* control)
{
    auto* service = processor != nullptr ? KeysealInteractionService::findFor (*processor) : nullptr;
    if (service == nullptr || control == nullptr)
        return nullptr;
    auto& adapter = *service->gestureAdapter;
    // The adapter serves the processor's other controls too, so an active gesture counts only when
    // this control owns it.
    return adapter.isGestureActive() && adapter.getGestureOwner() == control ? &adapter : nullptr;
}

int OrluneKeysealDiscreteControlBridge::begin (juce::Component& control, const juce::String& gestureName)
{
    if (state != 0)
        return state;

    auto* keyseal = service();
    const auto* definition = ORLUNE::KeySeal::TargetRegistry::findByPersistentId (parameterId);
    // These checks come before the adapter is asked, so a continuous or unknown parameter answers
    // 0 with no gesture to clean up.
    if (parameters == nullptr || parameterId.isEmpty() || keyseal == nullptr || definition == nullptr ||
        !definition->isDiscrete)
        return 0;

    const int result =
        KeysealGestureStart::begin (keyseal->gestureAdapter.get(), control, juce::StringArray (parameterId), gestureName);
    if (result == 0)
        return 0;

    component = &control;
    // A nonzero result other than 1 is stored as 2, so state never claims a running gesture that
    // did not begin.
    state = (std::uint8_t)(result == 1 ? 1 : 2);
    return state;
}

void OrluneKeysealDiscreteControlBridge::finish (bool commit)
{
    // A refused press has no gesture to close. If the control was deleted or the adapter now has
    // another owner, the lookup gives null and only the reset below happens.
    if (state == 1)
        if (auto* adapter = gestureRunningFor (processor, component.getComponent()))
        {
            if (commit)
                adapter->endGesture();
            else
                adapter->cancelUserGesture();
        }
    component = nullptr;
    state = 0;
}

void OrluneKeysealDiscreteControlBridge::end()
{
    finish (true);
}

void OrluneKeysealDiscreteControlBridge::cancel()
{
    finish (false);
}

void OrluneKeysealDiscreteControlBridge::endWithFlippedIndex (const juce::Component& control)
{
    if (state != 1)
    {
        end();
        return;
    }
    // The index is read while the gesture still runs, so it is the note's and not the parameter's:
    // 0 gives 1, while 1 or a higher index such as 3 gives 0.
    const int written = latestIndex() == 0 ? 1 : 0;
    auto* adapter = gestureRunningFor (processor, &control);
    if (adapter != nullptr && adapter->updateDiscreteIndex (parameterId, written))
        end();
    else
        cancel();
}

int OrluneKeysealDiscreteControlBridge::lockIndexOnce (MirewhelpAudioProcessor& processor,
                                                       juce::AudioProcessorValueTreeState& parameters,
                                                       const juce::String& parameterId, juce::Component& control,
                                                       const juce::String& gestureName,
                                                       const std::function<int (int)>& nextIndex)
{
    OrluneKeysealDiscreteControlBridge bridge;
    bridge.processor = &processor;
    bridge.parameters = &parameters;
    bridge.parameterId = parameterId;
    const int result = bridge.begin (control, gestureName);
    if (result == 1)
    {
        const int next = nextIndex (bridge.latestIndex());
        // The adapter is looked up after nextIndex has run, so if the callback ended the gesture
        // or deleted the control, this cancels instead of writing.
        auto* adapter = gestureRunningFor (&processor, bridge.component.getComponent());
        if (adapter != nullptr && adapter->updateDiscreteIndex (parameterId, next))
            bridge.end();
        else
            bridge.cancel();
    }
    else if (result != 0)
        bridge.end();
    return result; // the bridge cancels whatever still runs as it goes
}

int OrluneKeysealDiscreteControlBridge::latestIndex() const
{
    // Only state 1 has a gesture index to ask for; idle and refused bridges fall through to the
    // parameter's own.
    if (auto* keyseal = service(); state == 1 && keyseal != nullptr)
        return keyseal->gestureAdapter->getCurrentDiscreteIndex (parameterId);
    return parentIndex();
}

int OrluneKeysealDiscreteControlBridge::parentIndex() const
{
    return parameterIndex (parameters, parameterId);
}

int OrluneKeysealDiscreteControlBridge::parameterIndex (const juce::AudioProcessorValueTreeState* parameters,
                                                        const juce::String& parameterId)
{
    const auto* raw = parameters != nullptr ? parameters->getRawParameterValue (parameterId) : nullptr;
    return raw != nullptr ? ORLUNE::KeySeal::ValueCodec::roundIndex ((double)raw->load()) : 0;
}
