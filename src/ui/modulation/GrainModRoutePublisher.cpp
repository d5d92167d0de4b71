/*
 * Fills or clears the grain part of a route slot, which is spread over host parameters and
 * properties of the state tree. Creating a route writes both kinds inside one edit and then
 * notifies the processor's listeners; clearing touches a single parameter.
 */
#include "ui/modulation/GrainModRoutePublisher.h"

#include "core/OrluneModRouting.h"
#include "processor/PluginProcessor.h"
#include "processor/state/RouteSlotParameters.h"
#include "ui/foundation/edit/SoundEdit.h"

namespace ORLUNE::UI
{
int GrainModRoutePublisher::createGrainRoute (MirewhelpAudioProcessor& processor, int sourceId, int grainSelector,
                                              const juce::String& paramId, const juce::String& displayName)
{
    auto& parameters = processor.getValueTreeState();
    const int slot = orlune::state::findLowestFreeRouteSlot (parameters);
    if (slot < 0)
        return -1;

    const auto route = orlune::state::findRouteSlotParameters (parameters, slot);
    // A juce::ValueTree is a handle to shared data, so writing to this copy changes the
    // processor's own state.
    auto state = parameters.state;
    {
        const orlune::ui::SoundEdit edit (parameters, "Add Modulation", orlune::ui::SoundEdit::Part{});
        edit.setNormalised (route.depth, 0.5f); // depth 0
        state.setProperty (OrluneModRouting::makeRouteLanePropertyId (slot), -1, nullptr);
        orlune::state::setOrRemoveProperty (state, OrluneModRouting::makeRouteParamIdPropertyId (slot), paramId);
        orlune::state::setOrRemoveProperty (state, OrluneModRouting::makeRouteDisplayPropertyId (slot), displayName);
        // Out-of-range ids are pulled to the nearest end: -1 becomes source 0 and 30 becomes 25.
        edit.setChoiceIndex (route.source, juce::jlimit (0, OrluneModRouting::kNumModSources - 1, sourceId));
        edit.setChoiceIndex (route.destination, 0);
        edit.setChoiceIndex (route.grainDestination, juce::jmin (grainSelector, 18));
    }
    // The block above has closed the edit by now, so the message goes out after all of the slot's
    // values are written.
    processor.sendChangeMessage();
    return slot;
}

void GrainModRoutePublisher::clearGrainSideband (MirewhelpAudioProcessor& processor, int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= 32)
        return;
    auto& parameters = processor.getValueTreeState();
    orlune::ui::SoundEdit (parameters, "Clear Modulation", orlune::ui::SoundEdit::Part{})
        .setChoiceIndex (orlune::state::findRouteSlotParameters (parameters, slotIndex).grainDestination, 0);
}
} // namespace ORLUNE::UI
