/*
 * Moves global effect values into lane parameters and makes sure the state ends with a chain. Both
 * entry points first put the lanes at their defaults, then copy type by type into the chosen
 * lanes; the chain walk falls back on the fixed layout. Values are read from the live parameters,
 * not from the tree, so the restored values must have reached those parameters before either is
 * called.
 */
#include "processor/state/restore/LegacyFxMigration.h"

#include "core/ZuzorudivParams.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/restore/StateSyncParameterWrites.h"

#include <algorithm>
#include <array>

namespace orlune::state
{
namespace
{
namespace Lanes = Orlune::ZuzorudivParams;

using namespace orlune::state::rack;

// The module types whose lanes are reset before seeding; the six-band EQ keeps its lanes.
constexpr const char* kAllTypes[] = {"Distortion", "EQ",      "Delay", "Reverb",  "Chorus",
                                     "Phaser",     "Parallax", "Rerarera", "Prism", "Dynamics"};

void resetAllZuzorudivLaneParams (juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto* type : kAllTypes)
        for (int lane = 0; lane < Lanes::kNumLanes; ++lane)
            for (const auto& binding : Lanes::getBindingsForType (type))
            {
                // The default is stored normalised while the writer takes native values, hence the
                // conversion: on a linear range of 0 to 10, a default of 0.5 is written as 5.
                const auto id = Lanes::makeLaneParamId (lane, type, binding.suffix);
                if (const auto* parameter = parameters.getParameter (id))
                    setParameterNativeValueForStateSync (
                        parameters, id, parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue())));
            }
}

// Copies the type's global values into the lane, as real values: a lane parameter whose
// range differs keeps the same value wherever both ranges hold it.
void copyLegacyZuzorudivTypeToLane (juce::AudioProcessorValueTreeState& parameters, const juce::String& type, int lane)
{
    for (const auto& binding : Lanes::getBindingsForType (type))
    {
        const auto id = Lanes::makeLaneParamId (lane, type, binding.suffix);
        const auto* legacy = parameters.getParameter (binding.legacyId);
        // Without a matching global parameter the lane keeps the default the reset gave it. The
        // writer limits to the lane's range, so a global 12 copied into a range of 0 to 10 becomes
        // 10.
        if (id.isNotEmpty() && legacy != nullptr)
            setParameterNativeValueForStateSync (parameters, id, getNativeValue (*legacy));
    }
}
} // namespace

void seedLegacyFixedZuzorudivState (juce::AudioProcessorValueTreeState& parameters)
{
    resetAllZuzorudivLaneParams (parameters);
    for (const auto& [type, lane] : kClassicZuzorudivLayout)
        copyLegacyZuzorudivTypeToLane (parameters, type, lane);

    // A chain already present is kept, even one without a usable slot; only the lane values follow
    // the layout then.
    if (parameters.state.getChildWithName (zuzorudivChainType).isValid())
        return;

    auto chain = makeEmptyZuzorudivChainState();
    for (const auto& [type, lane] : kClassicZuzorudivLayout)
    {
        juce::ValueTree slot (slotType);
        slot.setProperty (typeProperty, type, nullptr);
        slot.setProperty ("id", juce::String(), nullptr);
        slot.setProperty ("bypass", 0, nullptr);
        slot.setProperty (laneProperty, lane, nullptr);
        chain.appendChild (slot, nullptr);
    }
    replaceStateChild (parameters.state, chain);
}

void seedLegacyZuzorudivStateFromExistingChain (juce::AudioProcessorValueTreeState& parameters)
{
    auto chain = parameters.state.getChildWithName (zuzorudivChainType);
    if (!chain.isValid())
        return seedLegacyFixedZuzorudivState (parameters);

    resetAllZuzorudivLaneParams (parameters);

    std::array<bool, Lanes::kNumLanes> taken{};
    bool seeded = false;
    for (auto slot : chain)
    {
        const auto type = slot.getProperty (typeProperty).toString();
        if (!slot.hasType (slotType) || type.isEmpty())
            continue;

        // A slot without a stored lane reads -1, fails the range check and takes a free lane.
        int lane = slot.getProperty (laneProperty, -1);
        if (!juce::isPositiveAndBelow (lane, Lanes::kNumLanes) || taken[(size_t)lane])
        {
            // Stored lanes 2, 2, 9, 0 become 2, 0, 1, 3: the last finds its 0 already given away.
            const auto free = std::find (taken.begin(), taken.end(), false);
            if (free == taken.end())
                break; // eight lanes seeded: this slot and the later ones stay as they are
            lane = (int)(free - taken.begin());
        }

        taken[(size_t)lane] = true;
        slot.setProperty (laneProperty, lane, nullptr);
        // A type without bindings still takes its lane.
        copyLegacyZuzorudivTypeToLane (parameters, type, lane);
        // Set for types without bindings too, so a chain made up of these does not trigger the
        // fixed layout.
        seeded = true;
    }

    if (!seeded)
        seedLegacyFixedZuzorudivState (parameters);
}
} // namespace orlune::state
