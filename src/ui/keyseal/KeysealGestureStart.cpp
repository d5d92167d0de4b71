/*
 * Turns a control's press into a route: the processor overload looks up the service's adapter with
 * adapterOf and passes it, null or not, to the adapter overload, which asks beginGesture and
 * translates the answer.
 */
#include "ui/keyseal/KeysealGestureStart.h"

#include "ui/keyseal/KeysealInteractionService.h"

namespace KeysealGestureStart
{
Route begin (KeysealGestureAdapter* adapter, juce::Component& control, const juce::StringArray& parameterIds,
             const juce::String& gestureName)
{
    if (adapter == nullptr || parameterIds.isEmpty())
        return Plain;
    switch (adapter->beginGesture (control, parameterIds, gestureName))
    {
        case KeysealGestureAdapter::NotHandled: return Plain;
        case KeysealGestureAdapter::Began: return Locking;
        // beginGesture returns a plain int, so Blocked and any value outside BeginResult both end
        // up as Refused.
        default: return Refused;
    }
}

Route begin (MirewhelpAudioProcessor& processor, juce::Component& control, const juce::StringArray& parameterIds,
             const juce::String& gestureName)
{
    return begin (adapterOf (&processor), control, parameterIds, gestureName);
}

KeysealGestureAdapter* adapterOf (MirewhelpAudioProcessor* processor)
{
    auto* service = processor != nullptr ? KeysealInteractionService::findFor (*processor) : nullptr;
    return service != nullptr ? service->gestureAdapter.get() : nullptr;
}
} // namespace KeysealGestureStart
