/*
 * Binds modulation route slots to EQ fields and takes such bindings away again. A route is spread
 * over the slot's choice parameters and its properties on the state tree, while the owner binding
 * also goes through the processor, so the order of the writes matters. createRoute prepares a free
 * slot and leaves the binding to applySelectionToSlot, which silences the slot, writes the new
 * target, reads it back and rolls back on a mismatch. The source is switched on last, once the
 * target stands. clearRoute removes the EQ part and empties the slot if no other target remains.
 */
#include "ui/modulation/OrluneEQModRoutePublisher.h"

#include "core/OrluneEQOwnershipState.h"
#include "core/OrluneEQSchema.h"
#include "core/OrluneModRouting.h"
#include "processor/PluginProcessor.h"
#include "processor/state/RouteSlotParameters.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"

namespace ORLUNE::UI
{
namespace
{
using orlune::state::choiceIndex;
using orlune::ui::SoundEdit;
namespace Routing = OrluneEQLivingMatrixRouting;

constexpr int kNumRouteSlots = 32;

bool isSlot (int slotIndex) noexcept
{
    return slotIndex >= 0 && slotIndex < kNumRouteSlots;
}

// The slot's root properties, by key.
struct SlotProperties
{
    explicit SlotProperties (int slotIndex)
        : lane (OrluneModRouting::makeRouteLanePropertyId (slotIndex))
        , paramId (OrluneModRouting::makeRouteParamIdPropertyId (slotIndex))
        , display (OrluneModRouting::makeRouteDisplayPropertyId (slotIndex))
        , instanceId (OrluneModRouting::makeRouteOrluneEQInstanceIdPropertyId (slotIndex))
    {
    }

    juce::Identifier lane, paramId, display, instanceId;
};

// What a route was before a re-targeting started, to give it back when the re-targeting
// fails: the targets and descriptions, not the EQ binding that is being replaced.
struct RouteSnapshot
{
    int source = 0, destination = 0, grain = 0;
    juce::var lane, paramId, display; // void when the property was absent

    static RouteSnapshot take (const orlune::state::RouteSlotParameters& route, const juce::ValueTree& state,
                               const SlotProperties& keys)
    {
        return {choiceIndex (route.source), choiceIndex (route.destination),
                choiceIndex (route.grainDestination), state.getProperty (keys.lane), state.getProperty (keys.paramId),
                state.getProperty (keys.display)};
    }

    void restore (const SoundEdit& edit, const orlune::state::RouteSlotParameters& route, juce::ValueTree& state,
                  const SlotProperties& keys) const
    {
        for (const auto& [key, value] : {std::pair (keys.lane, lane), std::pair (keys.paramId, paramId),
                                         std::pair (keys.display, display)})
        {
            // Void marks a property that was absent, so it is removed again rather than stored
            // without a value.
            if (value.isVoid())
                state.removeProperty (key, nullptr);
            else
                state.setProperty (key, value, nullptr);
        }
        // Targets go back before the source, so the source does not drive a half-restored route.
        // The EQ selector is not touched and stays at the 0 the rollback gave it.
        edit.setChoiceIndex (route.destination, destination);
        edit.setChoiceIndex (route.grainDestination, grain);
        edit.setChoiceIndex (route.source, source);
    }
};

void resetDepth (const SoundEdit& edit, juce::RangedAudioParameter* depth)
{
    edit.setNormalised (depth, 0.0f); // -1, the parameter's default
}
} // namespace

int OrluneEQModRoutePublisher::createRoute (MirewhelpAudioProcessor& processor, int sourceId, int eqSelector,
                                            const juce::String& instanceId, const juce::String& paramId,
                                            const juce::String& displayName)
{
    auto& parameters = processor.getValueTreeState();
    Routing::SelectionDescriptor selection;
    if (eqSelector < 1 || eqSelector > 30 || !Orlune::OrluneEQSchema::isValidInstanceId (instanceId) ||
        !Routing::resolveSelection (parameters.state, instanceId, eqSelector, selection))
        return -1;

    const int slot = orlune::state::findLowestFreeRouteSlot (parameters);
    if (slot < 0)
        return -1;

    const auto route = orlune::state::findRouteSlotParameters (parameters, slot);
    if (sourceId <= 0 || sourceId >= route.source->choices.size() || eqSelector >= route.eqDestination->choices.size())
        return -1;

    // Writing starts here; the returns above leave the slot as it was.
    const SoundEdit edit (parameters, "Add Modulation", SoundEdit::Part{});
    // The middle of the normalised range is depth 0, while an emptied slot is reset to the bottom,
    // -1. A new route is thus bound without any modulation amount.
    edit.setNormalised (route.depth, 0.5f); // depth 0
    if (!applySelectionToSlot (processor, slot, eqSelector, instanceId, paramId, displayName))
    {
        // applySelectionToSlot rolls back its own writes when it fails, which leaves the depth set
        // above to be reset.
        resetDepth (edit, route.depth);
        return -1;
    }
    // applySelectionToSlot puts back a source only if the slot had one before, so the new source
    // is set here, after the target is in place.
    edit.setChoiceIndex (route.source, sourceId);

    // Being active is not enough, since a plain or grain route is active too. Kind, selector, lane
    // and id must all match what was asked for.
    const auto check = Routing::classifySlot (parameters, slot);
    if (check.active && check.kind == SlotKind::OrluneEQLane && check.eqSelector == eqSelector &&
        check.lane == selection.lane && check.instanceId == instanceId)
    {
        processor.sendChangeMessage();
        return slot;
    }

    // The source goes first, so the slot drives nothing while its target is taken apart.
    edit.setChoiceIndex (route.source, 0);
    rollbackFailedPublication (processor, slot);
    resetDepth (edit, route.depth);
    processor.sendChangeMessage();
    return -1;
}

// Re-targets a slot in stages: resolve and check without writing, remember the old route, empty
// the slot, bind, verify. A refusal in the first stage changes nothing and sends no change
// message; a later failure restores what RouteSnapshot holds and does send one.
bool OrluneEQModRoutePublisher::applySelectionToSlot (MirewhelpAudioProcessor& processor, int slotIndex,
                                                      int eqSelector, const juce::String& instanceId,
                                                      const juce::String& paramId, const juce::String& displayName)
{
    auto& parameters = processor.getValueTreeState();
    Routing::SelectionDescriptor selection;
    if (!isSlot (slotIndex) || !Routing::resolveSelection (parameters.state, instanceId, eqSelector, selection))
        return false;

    const auto route = orlune::state::findRouteSlotParameters (parameters, slotIndex);
    if (eqSelector <= 0 || route.source == nullptr || route.destination == nullptr ||
        route.grainDestination == nullptr || route.eqDestination == nullptr ||
        eqSelector >= route.eqDestination->choices.size())
        return false;

    // A copied ValueTree refers to the same data, so properties set through it land in
    // parameters.state. The nullptr passed with direct property writes keeps them out of an undo
    // manager.
    auto state = parameters.state;
    const SlotProperties keys (slotIndex);
    const auto before = RouteSnapshot::take (route, state, keys);
    // The normalised value is kept beside the snapshot's index so that success returns the source
    // exactly as it was. The cast is needed because JUCE's choice parameter declares getValue
    // private, while the base class has it public.
    const float sourceValue = static_cast<const juce::AudioProcessorParameter*> (route.source)->getValue();

    const SoundEdit edit (parameters, "Mod EQ Destination", SoundEdit::Part{});
    // With the source at 0 first, the slot is inactive during all the steps that follow.
    edit.setChoiceIndex (route.source, 0);
    edit.setChoiceIndex (route.destination, 0);
    edit.setChoiceIndex (route.grainDestination, 0);
    // The old selector and owner are both dropped before the new selector is set, so the new field
    // is not paired with the former owner's id.
    edit.setChoiceIndex (route.eqDestination, 0);
    processor.clearOrluneEQRouteOwner (slotIndex);
    edit.setChoiceIndex (route.eqDestination, eqSelector);

    // Empty arguments fall back to the resolved names, so a caller may pass just the selector and
    // the id.
    const auto routeParamId = paramId.isNotEmpty() ? paramId : selection.laneParamId;
    const auto routeDisplay = displayName.isNotEmpty() ? displayName : selection.displayName;
    const auto describe = [&state, &keys, &routeParamId, &routeDisplay]
    {
        orlune::state::setOrRemoveProperty (state, keys.paramId, routeParamId);
        orlune::state::setOrRemoveProperty (state, keys.display, routeDisplay);
    };

    bool published = false;
    // The selection is resolved a second time because the state has been written to since the
    // first. The tree is bound before the processor, and a failure at any step leaves published
    // false.
    if (Routing::SelectionDescriptor again;
        state.isValid() && Routing::resolveSelection (state, instanceId, eqSelector, again) &&
        Orlune::OrluneEQOwnershipState::bindRoute (state, slotIndex, instanceId))
    {
        describe();
        if (processor.bindOrluneEQRouteOwner (slotIndex, instanceId))
        {
            // Binding rewrites the descriptions of every EQ route into their saved form; this
            // route keeps the one it is published with until the state is next taken.
            describe();
            // The lane is compared with the first resolution, not with the second, so an owner
            // that changed lane in between counts as a failure.
            published = choiceIndex (route.eqDestination) == eqSelector &&
                        (int)state.getProperty (keys.lane, -1) == selection.lane &&
                        state.getProperty (keys.instanceId).toString() == instanceId;
        }
    }

    if (!published)
    {
        // The rollback must come before the restore: it removes the lane, parameter id and display
        // properties, and run afterwards it would delete the values just given back.
        rollbackFailedPublication (processor, slotIndex);
        before.restore (edit, route, state, keys);
        processor.sendChangeMessage();
        return false;
    }

    // A slot that had no source keeps 0 here; createRoute relies on this and sets its own source
    // afterwards.
    if (before.source > 0)
        edit.setNormalised (route.source, sourceValue);
    processor.sendChangeMessage();
    return true;
}

// Undoes just the EQ side of a slot. Source, depth and the plain and grain choices are left to the
// caller, and so is the change message.
void OrluneEQModRoutePublisher::rollbackFailedPublication (MirewhelpAudioProcessor& processor, int slotIndex)
{
    if (!isSlot (slotIndex))
        return;
    auto& parameters = processor.getValueTreeState();
    const SoundEdit edit (parameters, "Clear Modulation", SoundEdit::Part{});
    edit.setChoiceIndex (orlune::state::findRouteSlotParameters (parameters, slotIndex).eqDestination, 0);
    processor.clearOrluneEQRouteOwner (slotIndex);

    auto state = parameters.state;
    const SlotProperties keys (slotIndex);
    for (const auto& key : {keys.lane, keys.paramId, keys.display})
        state.removeProperty (key, nullptr);
}

void OrluneEQModRoutePublisher::clearRoute (MirewhelpAudioProcessor& processor, int slotIndex)
{
    if (!isSlot (slotIndex))
        return;
    auto& parameters = processor.getValueTreeState();
    const auto route = orlune::state::findRouteSlotParameters (parameters, slotIndex);
    const SoundEdit edit (parameters, "Clear Modulation", SoundEdit::Part{});
    clearSideband (processor, slotIndex);

    auto state = parameters.state;
    const SlotProperties keys (slotIndex);
    // A slot that still has a plain or grain target remains a route, so its source and depth stay.
    // Its descriptions may belong to that target, hence the text tests before removing them.
    if (choiceIndex (route.destination) != 0 || choiceIndex (route.grainDestination) != 0)
    {
        if (state.getProperty (keys.paramId).toString().containsIgnoreCase ("_oeq_"))
            state.removeProperty (keys.paramId, nullptr);
        if (state.getProperty (keys.display).toString().startsWithIgnoreCase ("ORLUNE EQ"))
            state.removeProperty (keys.display, nullptr);
    }
    else
    {
        // No target is left, so the source must go too: a source above 0 without a target would
        // make classify report the slot as needing attention.
        edit.setChoiceIndex (route.source, 0);
        resetDepth (edit, route.depth);
        for (const auto& key : {keys.lane, keys.paramId, keys.display})
            state.removeProperty (key, nullptr);
    }
    processor.sendChangeMessage();
}

// The EQ step of clearRoute, also usable alone. It sends no change message, and it does not itself
// write the source, depth or other targets.
void OrluneEQModRoutePublisher::clearSideband (MirewhelpAudioProcessor& processor, int slotIndex)
{
    if (!isSlot (slotIndex))
        return;
    auto& parameters = processor.getValueTreeState();
    const SoundEdit edit (parameters, "Clear Modulation", SoundEdit::Part{});
    edit.setChoiceIndex (orlune::state::findRouteSlotParameters (parameters, slotIndex).eqDestination, 0);
    processor.clearOrluneEQRouteOwner (slotIndex);
}
} // namespace ORLUNE::UI
