/*
 * Carries one position drag through begin, move and end, which share the route begin returned and
 * the owner's optional edit. On the Plain route begin opens the edit, move writes through it and
 * end closes it. On the Locking route the edit stays empty and the values go to the gesture
 * adapter of the Key Seal service. With another route move writes nothing and end only empties the
 * edit.
 */
#include "ui/sample/GrainPositionGesture.h"

#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/OrluneKeysealDiscreteControlBridge.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace GrainPositionGesture
{
Route begin (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
             const juce::String& parameterId, juce::Component& control, std::optional<orlune::ui::SoundEdit>& edit)
{
    // An edit left over from an earlier press ends here, before the route is known, so it can't
    // stay open under a Key Seal gesture.
    edit.reset();
    const auto route =
        KeysealGestureStart::begin (processor, control, juce::StringArray (parameterId), "Key Seal Grain Position");
    if (route == Plain)
        edit.emplace (parameters, "Grain Position", orlune::ui::SoundEdit::HostGestures{parameters.getParameter (parameterId)});
    return route;
}

void move (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
           const juce::String& parameterId, int route, float value, const std::optional<orlune::ui::SoundEdit>& edit)
{
    if (route == Locking)
    {
        if (auto* service = KeysealInteractionService::findFor (processor))
            service->gestureAdapter->updateNativeValue (parameterId, value);
    }
    else if (route == Plain)
    {
        auto* position = parameters.getParameter (parameterId);
        // Without an open edit a temporary one carries this single value and ends with the
        // statement.
        if (edit)
            edit->setValue (position, value);
        else
            orlune::ui::SoundEdit (parameters, "Grain Position").setValue (position, value);
    }
}

void end (MirewhelpAudioProcessor& processor, int route, const juce::Component* control,
          std::optional<orlune::ui::SoundEdit>& edit)
{
    edit.reset();
    if (route == Locking)
        if (auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (&processor, control))
            adapter->endGesture();
}
} // namespace GrainPositionGesture
