// The route slot row's destination menu and the writes its choices (and destination drops)
// make.
#include "ui/modulation/SynapseComponent.h"

#include "core/OrluneModRouting.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"
#include "ui/modulation/OrluneEQModRoutePublisher.h"

#include <map>

namespace
{
// With 32 route slots the two ranges sit back to back, 232..263 and 264..295. Slot 3, for
// instance, uses 235 for its destination and 267 for its grain destination.
constexpr int kSynapseDstKeySealTarget = 232;   // + slot: the slot's MOD<n>_DST
constexpr int kSynapseGrainKeySealTarget = 264; // + slot: the slot's MOD<n>_GRAIN_DST
// Indexed by field 0..4 in the order the EQ index counts them, so reordering the labels would make
// a menu entry write a different field from the one it names.
constexpr const char* kSynapseEqFieldLabels[] = {"Frequency", "Q", "Gain", "Dyn Threshold", "Dyn Amount"};

// Takes the tree by value, but a juce::ValueTree copy refers to the same shared node, so the
// removal reaches the caller's state. The null undo manager means that these removals record no
// undo action of their own.
void removeSynapseLaneProperties (juce::ValueTree state, int slot)
{
    for (const auto& key : {OrluneModRouting::makeRouteLanePropertyId (slot),
                            OrluneModRouting::makeRouteParamIdPropertyId (slot),
                            OrluneModRouting::makeRouteDisplayPropertyId (slot)})
        state.removeProperty (key, nullptr);
}
} // namespace

// Tells the apply methods whether the selected note already locks the opposite kind of target,
// which then has to be cleared in the same gesture. The range check comes first because a negative
// target cast to size_t would turn into a huge bit index.
bool SynapseComponent::selectedNoteLocksTarget (int target) const
{
    if (processor == nullptr || target < 0 || target >= KeysealInteractionService::numTargets)
        return false;
    const auto* service = KeysealInteractionService::findFor (*processor);
    return service != nullptr && service->selectedNoteTargets.test ((size_t)target);
}

// Callers go on to write the slot only when the result equals KeysealGestureAdapter::NotHandled.
// The Plain returned without a service must therefore keep that same value, or the ordinary slot
// write would be skipped.
int SynapseComponent::writeDiscreteLocks (const juce::StringArray& ids,
                                          const std::vector<std::pair<juce::String, int>>& updates,
                                          const juce::String& gestureName)
{
    auto* service = processor != nullptr ? KeysealInteractionService::findFor (*processor) : nullptr;
    if (service == nullptr)
        return KeysealGestureStart::Plain;
    auto& adapter = *service->gestureAdapter;
    const int result = KeysealGestureStart::begin (&adapter, *this, ids, gestureName);
    // A menu choice has no drag phase, so the gesture is begun, given all its updates in one call
    // and ended right here.
    if (result == KeysealGestureStart::Locking)
    {
        std::vector<KeysealGestureAdapter::DiscreteUpdate> discrete;
        for (const auto& [id, index] : updates)
            discrete.push_back ({id, index});
        adapter.updateDiscreteIndices (discrete);
        // Ends the gesture only if it is still running and still belongs to this row, so a gesture
        // owned by another component is left alone.
        if (adapter.isGestureActive() && adapter.getGestureOwner() == this)
            adapter.endGesture();
    }
    // The callers return early on a locked or refused choice and never reach their own repaint, so
    // it happens here.
    if (result != KeysealGestureStart::Plain)
        repaint();
    return result;
}

//==============================================================================
void SynapseComponent::showDestinationSelectionMenu()
{
    if (processor == nullptr || destinationParameter == nullptr)
        return;
    namespace Routing = ORLUNE::UI::OrluneEQLivingMatrixRouting;
    using Kind = ORLUNE::UI::SlotKind;

    // The values read from here on are a snapshot used to place the ticks; the item callbacks go
    // through the apply methods, which check the choice again.
    const int currentDestination = destinationParameter->getIndex();
    const int currentGrain = getGrainDestinationIndex();
    const int currentEq = getOrluneEQDestinationIndex();
    const auto currentOwner = getOrluneEQDestinationOwnerId();
    const auto& state = parameters.state;
    // The default of -1 stands for "no lane", because lane 0 is a valid stored lane.
    const int storedLane = slotIndex >= 0 ? (int)state.getProperty (OrluneModRouting::makeRouteLanePropertyId (slotIndex), -1) : -1;
    const auto storedParamId =
        slotIndex >= 0 ? state.getProperty (OrluneModRouting::makeRouteParamIdPropertyId (slotIndex)).toString()
                       : juce::String();
    // The parameter indices alone can't tell which kind of route the slot holds, so each tick
    // below also requires the matching kind.
    const auto slot = Routing::classifySlot (parameters, slotIndex);
    // The row may be deleted while the menu is open. The pointer then becomes null, and every
    // callback tests it before use.
    const juce::Component::SafePointer<SynapseComponent> safe (this);

    juce::PopupMenu menu;
    // Choosing destination 0 takes the plain path, which also resets the grain destination and
    // removes the lane properties, so "Off" ends any kind of route.
    menu.addItem ("Off", true, slot.empty,
                  [safe]
                  {
                      if (safe != nullptr)
                          safe->applyDestinationSelection (0, -1, {}, {});
                  });
    menu.addSeparator();

    // Every plain destination, by group.
    std::map<int, juce::PopupMenu> groups;
    for (const auto& row : OrluneModRouting::kModDestinations)
    {
        // Id 0 is already the "Off" item, and the Zuzorudiv destinations are offered further down
        // with their lane. Ids 191 to 222 are kept out of this list.
        if (row.id <= 0 || OrluneModRouting::isZuzorudivDestination (row.id) || (row.id >= 191 && row.id <= 222))
            continue;
        const int id = row.id;
        // The map creates a group's submenu at its first destination and keeps the groups in
        // numeric order. A route with a stored lane gets no tick here, since its tick belongs in
        // the rack menu.
        groups[row.group].addItem (row.name, true, slot.kind == Kind::Plain && id == currentDestination && storedLane < 0,
                                   [safe, id]
                                   {
                                       if (safe != nullptr)
                                           safe->applyDestinationSelection (id, -1, {}, {});
                                   });
    }
    juce::PopupMenu global;
    // Group numbers start at 1 and the name table at 0, so group 1 reads name 0. A group outside
    // the table is labelled "Other" instead of reading past its end.
    for (auto& [group, items] : groups)
        global.addSubMenu (group >= 1 && group <= OrluneModRouting::kNumModDestinationGroups
                               ? juce::String (OrluneModRouting::kModDestinationGroupNames[(size_t)(group - 1)])
                               : juce::String ("Other"),
                           items);
    menu.addSubMenu ("Global", global);

    // The grain targets of both oscillators.
    if (grainParameter != nullptr)
    {
        juce::PopupMenu grain;
        // Starts at 1 because choice 0 means no grain target. Dormant targets stay visible but
        // disabled, and a dormant current target still keeps its tick.
        for (int i = 1; i < grainParameter->choices.size(); ++i)
        {
            const bool applicable = isGrainDestinationStoredApplicable (i);
            grain.addItem (grainParameter->choices[i] + (applicable ? "" : "  [DORMANT]"), applicable,
                           slot.kind == Kind::Grain && i == currentGrain,
                           [safe, i]
                           {
                               if (safe != nullptr)
                                   safe->applyGrainSelection (i);
                           });
        }
        menu.addSubMenu ("Grainfield", grain);
    }

    // The rack's lane parameters by module, then every EQ owner's band fields.
    juce::PopupMenu rack;
    std::map<juce::String, juce::PopupMenu> modules;
    for (const auto& entry : processor->getRuntimeZuzorudivDestinationCatalog())
    {
        // Without a stored parameter id, destination and lane are enough for a match; with one,
        // the id must agree as well.
        const bool ticked = slot.kind == Kind::Plain && entry.destination == currentDestination &&
                            storedLane == entry.lane && (storedParamId.isEmpty() || storedParamId == entry.paramId);
        modules[entry.moduleLabel].addItem (entry.parameterLabel, true, ticked,
                                            [safe, entry]
                                            {
                                                if (safe != nullptr)
                                                    safe->applyDestinationSelection (entry.destination, entry.lane,
                                                                                     entry.paramId, entry.displayName);
                                            });
    }
    for (auto& [label, items] : modules)
        rack.addSubMenu (label, items);
    const auto owners = Routing::buildOwnerCatalog (state);
    for (const auto& owner : owners)
    {
        juce::PopupMenu bands;
        for (int band = 1; band <= 6; ++band)
        {
            juce::PopupMenu fields;
            for (int field = 0; field < 5; ++field)
            {
                // Numbers the fields 1..30 across six bands of five. "Gain" (field 2) of band 3
                // gives 5 * 2 + 2 + 1 = 13, and the last field of band 6 gives 30.
                const int index = 5 * (band - 1) + field + 1;
                // Every owner offers the same 30 indices, so the tick also needs the owner's id
                // and lane to match.
                const bool ticked = slot.kind == Kind::OrluneEQLane && index == currentEq &&
                                    owner.instanceId == currentOwner && storedLane == owner.lane;
                fields.addItem (kSynapseEqFieldLabels[field], true, ticked,
                                [safe, id = owner.instanceId, index]
                                {
                                    if (safe != nullptr)
                                        safe->applyOrluneEQSelection (id, index);
                                });
            }
            bands.addSubMenu ("B" + juce::String (band), fields);
        }
        rack.addSubMenu (owner.label, bands);
    }
    if (!modules.empty() || !owners.empty())
        menu.addSubMenu ("Zuzorudiv", rack);

    orlune::ui::showMenu (std::move (menu), destinationBox, nullptr);
}

//==============================================================================
void SynapseComponent::applyDestinationSelection (int destinationIndex, int lane, const juce::String& laneParamId,
                                                  const juce::String& displayText)
{
    const int numChoices = destinationParameter != nullptr ? destinationParameter->choices.size() : 0;
    if (numChoices <= 0)
        return;
    const int index = juce::jlimit (0, numChoices - 1, destinationIndex);

    // With WRITE on a note, the note locks the choice; the slot stays as it is.
    juce::StringArray ids (destinationParamId);
    std::vector<std::pair<juce::String, int>> updates{{destinationParamId, index}};
    // If the note already locks a grain target for this slot, the same gesture sets that to 0, so
    // the note doesn't end up aiming at both kinds.
    if (slotIndex >= 0 && selectedNoteLocksTarget (kSynapseGrainKeySealTarget + slotIndex))
    {
        ids.add (getGrainDestinationParamId());
        updates.emplace_back (getGrainDestinationParamId(), 0);
    }
    // Both a completed lock and a refused gesture stop here, leaving the slot's parameters and
    // lane properties untouched.
    if (writeDiscreteLocks (ids, updates, "Key Seal Mod Destination Write") != KeysealGestureAdapter::NotHandled)
        return;

    const orlune::ui::SoundEdit edit (parameters, "Mod Destination");
    writeRouteTarget (edit, destinationParameter, grainParameter, index);

    if (slotIndex >= 0)
    {
        auto state = parameters.state;
        // A lane is stored only together with a Zuzorudiv destination. In every other case the old
        // lane properties are removed, because a stored lane makes getRouteDisplayName treat the
        // slot as an FX-lane route.
        if (lane >= 0 && OrluneModRouting::isZuzorudivDestination (index))
        {
            state.setProperty (OrluneModRouting::makeRouteLanePropertyId (slotIndex), lane, nullptr);
            const auto paramKey = OrluneModRouting::makeRouteParamIdPropertyId (slotIndex);
            const auto displayKey = OrluneModRouting::makeRouteDisplayPropertyId (slotIndex);
            // An empty id or text removes its property, so the previous route's value can't linger
            // beside the new lane.
            if (laneParamId.isNotEmpty())
                state.setProperty (paramKey, laneParamId, nullptr);
            else
                state.removeProperty (paramKey, nullptr);
            if (displayText.isNotEmpty())
                state.setProperty (displayKey, displayText, nullptr);
            else
                state.removeProperty (displayKey, nullptr);
        }
        else
        {
            removeSynapseLaneProperties (state, slotIndex);
        }
    }
    // Has to follow the property writes, since the name is looked up from them.
    destinationBox.setTooltip (getRouteDisplayName (parameters, slotIndex, index));
    repaint();
}

// The order matters. The empty-slot test must run before any write makes the slot look used, and
// the other target is cleared before the chosen one is set, so the two are never both active.
// Moving a route from grain 12 to destination 5 writes grain 0, then destination 5. Index 0 starts
// no route and leaves the depth alone.
void SynapseComponent::writeRouteTarget (const orlune::ui::SoundEdit& edit, juce::AudioParameterChoice* chosen,
                                         juce::AudioParameterChoice* other, int index)
{
    if (index > 0)
        startEmptySlotAtDepthZero (edit);
    if (processor != nullptr && slotIndex >= 0)
        ORLUNE::UI::OrluneEQModRoutePublisher::clearSideband (*processor, slotIndex);
    edit.setChoiceIndex (other, 0);
    edit.setChoiceIndex (chosen, index);
}

void SynapseComponent::applyGrainSelection (int grainIndex)
{
    const int numChoices = grainParameter != nullptr ? grainParameter->choices.size() : 0;
    if (numChoices <= 0 || destinationParameter == nullptr)
        return;
    const int index = juce::jlimit (0, numChoices - 1, grainIndex);
    // Checked again here although the menu disables dormant entries, because the oscillator's
    // engine may have changed since the menu was built. Index 0 passes, so a grain target can
    // always be cleared.
    if (index > 0 && !isGrainDestinationStoredApplicable (index))
        return;

    juce::StringArray ids;
    std::vector<std::pair<juce::String, int>> updates;
    // Mirrors the plain case: a destination lock on the note is set to 0 along with the new grain
    // lock. Clearing the grain target (index 0) leaves that destination lock as it is.
    if (index > 0 && slotIndex >= 0 && selectedNoteLocksTarget (kSynapseDstKeySealTarget + slotIndex))
    {
        ids.add (destinationParamId);
        updates.emplace_back (destinationParamId, 0);
    }
    ids.add (getGrainDestinationParamId());
    updates.emplace_back (getGrainDestinationParamId(), index);
    if (writeDiscreteLocks (ids, updates, "Key Seal Mod Grain Destination Write") != KeysealGestureAdapter::NotHandled)
        return;

    const orlune::ui::SoundEdit edit (parameters, "Mod Grain Destination");
    writeRouteTarget (edit, grainParameter, destinationParameter, index);
    // Lane properties left from an earlier FX-lane route would no longer describe this slot.
    if (slotIndex >= 0)
        removeSynapseLaneProperties (parameters.state, slotIndex);
    destinationBox.setTooltip (getGrainDestinationDisplayText());
    repaint();
}

void SynapseComponent::applyOrluneEQSelection (const juce::String& instanceId, int eqIndex)
{
    if (processor == nullptr || slotIndex < 0)
        return;
    ORLUNE::UI::OrluneEQLivingMatrixRouting::SelectionDescriptor selection;
    // An EQ field that can't be resolved ends the call before an edit is opened or anything is
    // written.
    if (!ORLUNE::UI::OrluneEQLivingMatrixRouting::resolveSelection (parameters.state, instanceId, eqIndex, selection))
        return;
    // A failed publication is rolled back by the publisher.
    const orlune::ui::SoundEdit edit (parameters, "Mod EQ Destination");
    // Must be read before publishing, because afterwards the slot is no longer empty.
    const bool startsRoute = ORLUNE::UI::OrluneEQLivingMatrixRouting::classifySlot (parameters, slotIndex).empty;
    if (!ORLUNE::UI::OrluneEQModRoutePublisher::applySelectionToSlot (*processor, slotIndex, eqIndex, instanceId,
                                                                     selection.laneParamId, selection.displayName))
        return;
    // Only a route started in an empty slot gets depth 0; retargeting an existing route keeps its
    // depth. It follows the successful publish, so a failed one leaves the depth unchanged.
    if (startsRoute)
        edit.setValue (slots[(size_t)slotIndex].depth, 0.0f);
    // Sent without notification, so the box's listeners, the parameter attachment among them,
    // don't take this as a user's choice and write it back over the published route.
    destinationBox.setSelectedId (1, juce::dontSendNotification);
    destinationBox.setTooltip (selection.displayName);
    // Brings the cached index and owner in line with the tooltip just set.
    cachedOrluneEQIndex = eqIndex;
    cachedOrluneEQOwnerId = instanceId;
    repaint();
}
