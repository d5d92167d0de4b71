#include "ui/sample/GrainPositionGesture.h"

#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace GrainPositionGesture
{
Route begin (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
             const juce::String& parameterId, juce::Component& control)
{
    auto* service = KeysealInteractionService::findFor (processor);
    const int result = service != nullptr ? service->gestureAdapter->beginGesture (control, juce::StringArray (parameterId),
                                                                                  "Key Seal Grain Position")
                                          : KeysealGestureAdapter::NotHandled;
    if (result == KeysealGestureAdapter::NotHandled)
    {
        if (auto* position = parameters.getParameter (parameterId))
            position->beginChangeGesture();
        return Plain;
    }
    return result == KeysealGestureAdapter::Began ? Locking : Refused;
}

void move (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
           const juce::String& parameterId, int route, float value)
{
    if (route == Locking)
    {
        if (auto* service = KeysealInteractionService::findFor (processor))
            service->gestureAdapter->updateNativeValue (parameterId, value);
    }
    else if (route == Plain)
    {
        if (auto* position = parameters.getParameter (parameterId))
            position->setValueNotifyingHost (position->convertTo0to1 (value));
    }
}

void end (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
          const juce::String& parameterId, int route, const juce::Component* control)
{
    if (route == Plain)
    {
        if (auto* position = parameters.getParameter (parameterId))
            position->endChangeGesture();
    }
    else if (route == Locking)
    {
        if (auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (&processor, control))
            adapter->endGesture();
    }
}
} // namespace GrainPositionGesture
