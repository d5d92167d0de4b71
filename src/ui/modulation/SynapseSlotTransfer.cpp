// Copying one route slot into another and exchanging two slots' routes.
#include "ui/modulation/SynapseComponent.h"

#include "core/OrluneModRouting.h"
#include "processor/PluginProcessor.h"
#include "ui/modulation/OrluneEQLivingMatrixRouting.h"

#include <array>
#include <optional>

namespace
{
// Positions matter: readSynapseRoute and writeSynapseRoute pair entry i with value i, so the
// stored arrays follow this order.
constexpr std::array<const char*, 5> kSynapseRouteParameters{"_SRC", "_DST", "_DEPTH", "_GRAIN_DST", "_OEQ_DST"};
// These are properties of the state tree, not parameters, so a slot may lack some or all of them.
constexpr std::array<const char*, 4> kSynapseRouteProperties{"_LANE", "_PARAM_ID", "_DISPLAY", "_OEQ_INSTANCE_ID"};

juce::String synapseSlotKey (int slot, const char* suffix)
{
    // Slots count from 0 and keys from 1: slot 0 with "_SRC" gives "MOD1_SRC".
    return "MOD" + juce::String (slot + 1) + suffix;
}

// The five plain values of a slot, in the order source, destination, depth, grain, EQ.
std::array<float, 5> readSynapseRoute (juce::AudioProcessorValueTreeState& tree, int slot)
{
    // Zero-filled, so a parameter the tree does not have reads as 0.
    std::array<float, 5> values{};
    for (size_t i = 0; i < kSynapseRouteParameters.size(); ++i)
        if (auto* parameter = tree.getParameter (synapseSlotKey (slot, kSynapseRouteParameters[i])))
            values[i] = parameter->convertFrom0to1 (parameter->getValue());
    return values;
}

void writeSynapseRoute (const orlune::ui::SoundEdit& edit, int slot, const std::array<float, 5>& values)
{
    for (size_t i = 0; i < kSynapseRouteParameters.size(); ++i)
        edit.setValue (edit.parameters.getParameter (synapseSlotKey (slot, kSynapseRouteParameters[i])), values[i]);
}

// A slot's four route properties, each as its value or absent (void).
using SynapseRouteMetadata = std::array<std::optional<juce::var>, 4>;

SynapseRouteMetadata readSynapseMetadata (const juce::ValueTree& state, int slot)
{
    SynapseRouteMetadata metadata;
    // Only keys that exist fill their entry; an empty entry later tells writeSynapseMetadata to
    // remove the key.
    for (size_t i = 0; i < kSynapseRouteProperties.size(); ++i)
        if (const auto key = synapseSlotKey (slot, kSynapseRouteProperties[i]); state.hasProperty (key))
            metadata[i] = state.getProperty (key);
    return metadata;
}

// The tree is passed by value, yet a ValueTree is a handle to shared data, so the writes reach the
// caller's state.
void writeSynapseMetadata (juce::ValueTree state, int slot, const SynapseRouteMetadata& metadata)
{
    for (size_t i = 0; i < kSynapseRouteProperties.size(); ++i)
    {
        const auto key = synapseSlotKey (slot, kSynapseRouteProperties[i]);
        // Without the removal the target would keep a property of its former route beside the new
        // values. No undo manager is passed, so neither change is recorded for undo.
        if (metadata[i])
            state.setProperty (key, *metadata[i], nullptr);
        else
            state.removeProperty (key, nullptr);
    }
}

void copyRouteMetadata (juce::AudioProcessorValueTreeState& tree, int fromSlot, int toSlot)
{
    writeSynapseMetadata (tree.state, toSlot, readSynapseMetadata (tree.state, fromSlot));
}

bool isSynapseSlot (int slot) noexcept
{
    return slot >= 0 && slot < SynapseComponent::numRouteSlots;
}
} // namespace

void SynapseComponent::fixOrluneEQOwner (int slot)
{
    if (processor == nullptr)
        return;
    const auto classified = ORLUNE::UI::OrluneEQLivingMatrixRouting::classifySlot (parameters, slot);
    // An EQ route with an exact owner is bound to that instance, an EQ route without one has its
    // owner cleared, and a slot whose selector is not above 0 is left alone. Call this after the
    // slot's values and properties are written, as both callers do, because it classifies what the
    // slot holds at that moment.
    if (classified.eqSelector > 0 && classified.exactOwner)
        processor->bindOrluneEQRouteOwner (slot, classified.instanceId);
    else if (classified.eqSelector > 0)
        processor->clearOrluneEQRouteOwner (slot);
}

void SynapseComponent::copyFromSlot (int sourceSlot)
{
    if (!isSynapseSlot (sourceSlot) || !isSynapseSlot (slotIndex))
        return;
    const orlune::ui::SoundEdit edit (parameters, "Copy Route");
    // Values go first and properties second, so that lane properties dropped in response to the
    // values are put back from the source slot.
    writeSynapseRoute (edit, slotIndex, readSynapseRoute (parameters, sourceSlot));
    copyRouteMetadata (parameters, sourceSlot, slotIndex);
    fixOrluneEQOwner (slotIndex);
}

void SynapseComponent::swapWithSlot (int otherSlot)
{
    if (!isSynapseSlot (otherSlot) || !isSynapseSlot (slotIndex))
        return;
    const orlune::ui::SoundEdit edit (parameters, "Swap Routes");
    // Both slots' properties are taken before any parameter is written: a row's destination
    // handler drops the lane properties of a slot that turns plain.
    auto state = parameters.state;
    const auto ownMetadata = readSynapseMetadata (state, slotIndex);
    const auto otherMetadata = readSynapseMetadata (state, otherSlot);
    // Both routes are held in locals before the first write; otherwise the second write would hand
    // back values already replaced.
    const auto own = readSynapseRoute (parameters, slotIndex);
    const auto other = readSynapseRoute (parameters, otherSlot);
    writeSynapseRoute (edit, slotIndex, other);
    writeSynapseRoute (edit, otherSlot, own);
    // Follows both value writes, so properties dropped during those are restored, each set now
    // under the other slot.
    writeSynapseMetadata (state, slotIndex, otherMetadata);
    writeSynapseMetadata (state, otherSlot, ownMetadata);
    // Ownership is worked out again for both slots, since each now holds the other's route.
    fixOrluneEQOwner (slotIndex);
    fixOrluneEQOwner (otherSlot);
}
