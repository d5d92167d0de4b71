/*
 * Finds the five parameters of a route slot by their IDs and reads or writes them by choice index.
 * A lookup yields a plain bundle of pointers owned by the parameter tree, and the free-slot search
 * runs on those bundles. Missing parameters show up as null pointers, which the helpers accept.
 */
#include "processor/state/RouteSlotParameters.h"

namespace orlune::state
{
namespace
{
constexpr int kNumRouteSlots = 32;

// A null from an unknown ID passes through the cast as null, so an absent parameter and one of
// another kind look the same to callers.
juce::AudioParameterChoice* findChoice (juce::AudioProcessorValueTreeState& parameters, const juce::String& id)
{
    return dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (id));
}
} // namespace

bool RouteSlotParameters::complete() const noexcept
{
    return source != nullptr && destination != nullptr && grainDestination != nullptr && eqDestination != nullptr &&
           depth != nullptr;
}

bool RouteSlotParameters::isFree() const noexcept
{
    // A missing choice reads as index 0, so a slot with no parameters at all also counts as free.
    // Test complete() first, as findLowestFreeRouteSlot does.
    return choiceIndex (source) == 0 && choiceIndex (destination) == 0 && choiceIndex (grainDestination) == 0 &&
           choiceIndex (eqDestination) == 0;
}

RouteSlotParameters findRouteSlotParameters (juce::AudioProcessorValueTreeState& parameters, int slot)
{
    // IDs count from 1: slot 0 reads "MOD1_SRC" and slot 31 reads "MOD32_SRC".
    const auto prefix = "MOD" + juce::String (slot + 1);
    RouteSlotParameters found;
    found.source = findChoice (parameters, prefix + "_SRC");
    found.destination = findChoice (parameters, prefix + "_DST");
    found.grainDestination = findChoice (parameters, prefix + "_GRAIN_DST");
    found.eqDestination = findChoice (parameters, prefix + "_OEQ_DST");
    found.depth = parameters.getParameter (prefix + "_DEPTH");
    return found;
}

int findLowestFreeRouteSlot (juce::AudioProcessorValueTreeState& parameters)
{
    for (int slot = 0; slot < kNumRouteSlots; ++slot)
        if (const auto route = findRouteSlotParameters (parameters, slot); route.complete() && route.isFree())
            return slot;
    return -1;
}

int choiceIndex (const juce::AudioParameterChoice* choice) noexcept
{
    return choice != nullptr ? choice->getIndex() : 0;
}

void setChoiceIndex (juce::AudioParameterChoice* choice, int index)
{
    if (choice == nullptr)
        return;
    const int last = choice->choices.size() - 1;
    // With five entries last is 4, so index 2 is sent as 0.5 and index 9 is limited to 4 and sent
    // as 1.0. The test on last avoids a division by zero for a single entry.
    choice->setValueNotifyingHost (last > 0 ? (float)juce::jlimit (0, last, index) / (float)last : 0.0f);
}

void setOrRemoveProperty (juce::ValueTree& tree, const juce::Identifier& property, const juce::String& text)
{
    if (text.isNotEmpty())
        tree.setProperty (property, text, nullptr);
    else
        tree.removeProperty (property, nullptr);
}
} // namespace orlune::state
