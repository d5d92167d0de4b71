/*
 * Judges what a route slot targets and turns an EQ selector into a lane parameter id and names.
 * classifySlot gathers a slot's values and hands them to classify, which decides from its
 * arguments and an ownership lookup. resolveExactOwner is the shared ownership test:
 * classification and the owner catalogue call it directly, and resolveSelection reaches it through
 * the catalogue. A menu built from the catalogue therefore holds to the same rule as the routes.
 * Nothing is remembered between calls, so a result holds only until the tree changes.
 */
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"

#include "core/OrluneEQOwnershipState.h"
#include "core/OrluneEQSchema.h"
#include "core/OrluneModRouting.h"
#include "core/ZuzorudivStateIds.h"
#include "processor/state/RouteSlotParameters.h"

#include <algorithm>
#include <array>

namespace ORLUNE::UI::OrluneEQLivingMatrixRouting
{
namespace
{
using namespace orlune::state::rack;

// The route publisher has its own constant of this value; the two must change together.
constexpr int kNumRouteSlots = 32;
constexpr int kFieldsPerBand = 5;
// The position in both arrays is the field index of a selector, so an entry moved in one must move
// in the other.
constexpr std::array<const char*, kFieldsPerBand> kFieldKeys{"freq", "q", "gain", "dyn_thresh", "dyn_amt"};
constexpr std::array<const char*, kFieldsPerBand> kFieldLabels{"Frequency", "Q", "Gain", "Dyn Threshold",
                                                               "Dyn Amount"};

bool isSelector (int selector) noexcept
{
    // 30 is six bands of five fields. Selector 0 stands for no EQ target and fails here.
    return selector >= 1 && selector <= 30;
}

bool isLane (int lane) noexcept
{
    return lane >= 0 && lane <= 7;
}
} // namespace

SlotClassification classifySlot (juce::AudioProcessorValueTreeState& parameters, int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= kNumRouteSlots)
        return {};

    using orlune::state::choiceIndex;
    const auto route = orlune::state::findRouteSlotParameters (parameters, slotIndex);
    const auto& state = parameters.state;
    // A slot without a lane property reads -1, which isLane refuses, so an EQ selector alone does
    // not count as bound.
    return classify (state, choiceIndex (route.source), choiceIndex (route.destination),
                     choiceIndex (route.grainDestination), choiceIndex (route.eqDestination),
                     state.getProperty (OrluneModRouting::makeRouteLanePropertyId (slotIndex), -1),
                     state.getProperty (OrluneModRouting::makeRouteOrluneEQInstanceIdPropertyId (slotIndex)).toString());
}

SlotClassification classify (juce::ValueTree state, int sourceId, int destinationId, int grainDestination,
                             int eqSelector, int lane, const juce::String& instanceId)
{
    SlotClassification result;
    result.sourceId = sourceId;
    result.destinationId = destinationId;
    result.grainDestination = grainDestination;
    result.eqSelector = eqSelector;
    result.lane = lane;
    result.instanceId = instanceId;

    if (eqSelector != 0)
    {
        result.eqRequested = true;
        result.exactOwner = isSelector (eqSelector) && resolveExactOwner (state, instanceId, lane);
    }
    else
    {
        // With selector 0 a valid instance id still counts as a request, so an id left on a slot
        // without another target is reported as unresolved.
        result.eqRequested = Orlune::OrluneEQSchema::isValidInstanceId (instanceId);
    }

    // A plain destination hides a failed EQ binding: selector 7 with an unknown id and destination
    // 4 gives Plain, and with destination 0 OrluneEQUnresolved.
    if (grainDestination > 0)
        result.kind = SlotKind::Grain;
    else if (result.exactOwner)
        result.kind = SlotKind::OrluneEQLane;
    else if (destinationId > 0)
        result.kind = SlotKind::Plain;
    else if (result.eqRequested)
        result.kind = SlotKind::OrluneEQUnresolved;

    result.empty = sourceId == 0 && destinationId == 0 && grainDestination == 0 && eqSelector == 0 &&
                   instanceId.isEmpty();
    result.active = sourceId > 0 && (result.kind == SlotKind::Plain || result.kind == SlotKind::OrluneEQLane ||
                                     result.kind == SlotKind::Grain);
    // A source without a target and a target without a source are neither active nor empty, so
    // both land here.
    result.needsAttention = !(result.active || result.empty);
    return result;
}

bool resolveExactOwner (juce::ValueTree state, const juce::String& instanceId, int lane)
{
    if (instanceId.isEmpty() || !isLane (lane))
        return false;
    Orlune::OrluneEQOwnershipState::OwnerLocation location;
    // A route recorded for lane 2 stops matching once its EQ sits on lane 3.
    return Orlune::OrluneEQOwnershipState::resolveUniqueOwner (state, instanceId, location) && location.lane == lane;
}

std::vector<OwnerDescriptor> buildOwnerCatalog (juce::ValueTree state)
{
    std::vector<OwnerDescriptor> owners;
    const auto chain = state.getChildWithName (orlune::state::zuzorudivChainType);
    if (!chain.isValid())
        return owners;

    int ordinal = 0;
    for (int i = 0; i < chain.getNumChildren(); ++i)
    {
        const auto child = chain.getChild (i);
        if (!child.hasType (slotType) || child.getProperty (typeProperty).toString() != "OrluneEQ")
            continue;

        const auto instanceId = child.getProperty (instanceIdProperty).toString();
        const int lane = child.getProperty (laneProperty, -1);
        if (!resolveExactOwner (state, instanceId, lane))
            continue;

        // The chain index counts all children, the ordinal just accepted owners: a rejected EQ at
        // child 0 and a good one at child 3 on lane 2 give chain index 3 and "OrluneEQ 1 / L3".
        // Labels can shift as owners come and go, so identify an owner by its id.
        ++ordinal;
        owners.push_back ({instanceId, lane, i, "OrluneEQ " + juce::String (ordinal) + " / L" + juce::String (lane + 1)});
    }
    return owners;
}

bool resolveSelection (juce::ValueTree state, const juce::String& instanceId, int selector, SelectionDescriptor& out)
{
    if (!isSelector (selector))
        return false;

    const auto owners = buildOwnerCatalog (state);
    const auto owner = std::find_if (owners.begin(), owners.end(),
                                     [&instanceId] (const OwnerDescriptor& o) { return o.instanceId == instanceId; });
    if (owner == owners.end())
        return false;

    // Selectors start at 1, hence the subtraction: selector 8 gives 7 / 5 = 1 and 7 % 5 = 2, the
    // second band's "Gain".
    const int bandIndex = (selector - 1) / kFieldsPerBand;
    const int fieldIndex = (selector - 1) % kFieldsPerBand;
    const auto key = targetKeyForSelector (selector);
    const juce::String fieldLabel (kFieldLabels[(size_t)fieldIndex]);
    if (key.isEmpty() || fieldLabel.isEmpty())
        return false;

    // Writing to out starts here, so an empty lane id returns false with the other fields already
    // filled.
    out.instanceId = owner->instanceId;
    out.lane = owner->lane;
    out.ownerLabel = owner->label;
    out.selector = selector;
    out.bandIndex = bandIndex;
    out.fieldIndex = fieldIndex;
    out.fieldLabel = fieldLabel;
    out.laneParamId = Orlune::OrluneEQSchema::makeLaneParamId (owner->lane, key);
    out.displayName = owner->label + " / B" + juce::String (bandIndex + 1) + " " + fieldLabel;
    return out.laneParamId.isNotEmpty();
}

juce::String targetKeyForSelector (int selector)
{
    if (!isSelector (selector))
        return {};
    return "b" + juce::String ((selector - 1) / kFieldsPerBand + 1) + "_" +
           kFieldKeys[(size_t)((selector - 1) % kFieldsPerBand)];
}
} // namespace ORLUNE::UI::OrluneEQLivingMatrixRouting
