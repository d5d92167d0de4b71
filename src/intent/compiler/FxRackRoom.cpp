/*
 * Works out which effect modules a candidate turns on and which rack lane each could take, and
 * words the warning for those that find none. The state is only read: a lane is offered, not
 * reserved, so a caller placing several modules must add each one to its rack list before asking
 * for the next.
 */
#include "intent/compiler/FxRackRoom.h"

#include "core/ZuzorudivClassicLayout.h"
#include "core/ZuzorudivParams.h"

#include <algorithm>
#include <array>

namespace orlune::intent
{
namespace
{
constexpr float kFxOnEpsilon = 0.00001f;

const char* mixOf (const juce::String& type)
{
    // A type without a mix parameter here, such as EQ, yields null and so never counts as switched
    // on.
    if (type == "Distortion")
        return "DIST_MIX";
    if (type == "Delay")
        return "DELAY_MIX";
    if (type == "Reverb")
        return "REVERB_MIX";
    if (type == "Chorus")
        return "CHORUS_MIX";
    if (type == "Phaser")
        return "PHASER_MIX";
    return nullptr;
}
} // namespace

const juce::StringArray& switchableModuleTypes()
{
    static const juce::StringArray types{"Distortion", "Delay", "Reverb", "Chorus", "Phaser"};
    return types;
}

bool candidateSwitchesOnModule (const velmiraperf::IndexedState& candidate, const juce::String& type)
{
    const auto* mixId = mixOf (type);
    if (mixId == nullptr)
        return false;
    const auto mix = candidate.read (mixId);
    // Written as a negated comparison so that a NaN mix counts as off, like a missing one.
    if (!mix.has_value() || !(*mix > kFxOnEpsilon))
        return false;
    if (type != "Reverb")
        return true;
    // Reverb has a bypass besides its mix; a missing bypass value counts as not bypassed.
    const auto bypass = candidate.read ("REVERB_BYPASS");
    return !bypass.has_value() || *bypass < 0.5f;
}

int laneForJoiningModule (const std::vector<velmiraperf::FxInstance>& rack, const juce::String& type)
{
    std::array<bool, Orlune::ZuzorudivParams::kNumLanes> used{};
    for (const auto& module : rack)
        if (module.lane >= 0 && module.lane < Orlune::ZuzorudivParams::kNumLanes)
            used[(size_t)module.lane] = true;

    // The type's classic lane is preferred, then the lowest unused one. If that classic lane is 2
    // and lanes 0 and 2 are taken, the result is 1; a full rack gives -1. Bypassed modules still
    // hold their lanes.
    const int classic = velmiraperf::legacyLane (type);
    if (classic >= 0 && !used[(size_t)classic])
        return classic;
    const auto unused = std::find (used.begin(), used.end(), false);
    return unused != used.end() ? (int)(unused - used.begin()) : -1;
}

juce::StringArray modulesWithoutRoom (const juce::ValueTree& state)
{
    const velmiraperf::IndexedState indexed (state);
    auto rack = velmiraperf::fxInstancesFromState (state);
    juce::StringArray noRoom;
    for (const auto& type : switchableModuleTypes())
    {
        if (!candidateSwitchesOnModule (indexed, type) ||
            std::any_of (rack.begin(), rack.end(), [&type] (const velmiraperf::FxInstance& m) { return m.type == type; }))
            continue;
        // Placing the module in the local copy uses up its lane. With one lane left and both Delay
        // and Chorus joining, Delay gets it and Chorus is reported.
        if (const int lane = laneForJoiningModule (rack, type); lane >= 0)
            rack.push_back ({type, {}, lane, false, false, true});
        else
            noRoom.add (type);
    }
    return noRoom;
}

// Expects at least one name; three give "Delay, Reverb and Chorus".
juce::String moduleNames (const juce::StringArray& types)
{
    juce::String named = types[0];
    for (int i = 1; i < types.size(); ++i)
        named << (i == types.size() - 1 ? " and " : ", ") << types[i];
    return named;
}

juce::String rackFullMessage (const juce::StringArray& types)
{
    return types.isEmpty() ? juce::String() : "The FX rack is full: no room for the " + moduleNames (types) + ".";
}
} // namespace orlune::intent
