// The rack plays its lane parameters, not the global FX parameters the body stages write: this
// stage copies what the compile moved onto the lanes of the modules that will be heard, and
// gives a new sound's own rack the modules its effects need.

#include "core/ZuzorudivParams.h"
#include "core/ZuzorudivStateIds.h"
#include "intent/compiler/FxRackRoom.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PerformanceRouteEvaluation.h"

#include <cmath>
#include <vector>

namespace orlune::intent
{
namespace
{
namespace Lanes = Orlune::ZuzorudivParams;

constexpr const char* kClassicTypes[] = {"Distortion", "EQ", "Delay", "Reverb", "Chorus", "Phaser"};

// The live preview's own test of a changed value.
bool differs (float a, float b)
{
    return std::abs (a - b) > std::max (std::max (std::abs (a), std::abs (b)) * 0.00001f, 0.0001f);
}

struct LaneWrite
{
    juce::String laneId;
    juce::String globalId;
    float value;
};

namespace rack = orlune::state::rack;

// The first "<type>_<n>" no slot of the chain is called.
juce::String unusedSlotId (const juce::ValueTree& chain, const juce::String& type)
{
    for (int n = 1;; ++n)
    {
        const auto id = type + "_" + juce::String (n);
        if (!chain.getChildWithProperty (rack::idProperty, id).isValid())
            return id;
    }
}

// Appends a slot for each module to the state's chain, as the rack writes its own.
juce::StringArray addSlots (juce::ValueTree& state, const std::vector<velmiraperf::FxInstance>& modules)
{
    auto chain = state.getChildWithName (orlune::state::zuzorudivChainType);
    if (!chain.isValid())
    {
        chain = juce::ValueTree (orlune::state::zuzorudivChainType);
        chain.setProperty (rack::versionProperty, 1, nullptr);
        state.appendChild (chain, nullptr);
    }
    juce::StringArray lines;
    for (const auto& module : modules)
    {
        juce::ValueTree slot (rack::slotType);
        slot.setProperty (rack::typeProperty, module.type, nullptr);
        slot.setProperty (rack::idProperty, unusedSlotId (chain, module.type), nullptr);
        slot.setProperty (rack::bypassProperty, 0, nullptr);
        slot.setProperty (rack::laneProperty, module.lane, nullptr);
        chain.appendChild (slot, nullptr);
        lines.add (module.type + " on lane " + juce::String (module.lane));
    }
    return lines;
}
} // namespace

void OrlunePatchCompiler::applyFxLaneProjection (juce::ValueTree& state, const juce::ValueTree& seedState,
                                                 bool variationOfCurrent, OrluneCompileReport& report) const
{
    // Decide every write first: the reads below index the candidate, which must not change
    // while they run.
    std::vector<LaneWrite> writes;
    std::vector<velmiraperf::FxInstance> joining; // modules a new sound's own rack gains
    juce::StringArray noRoom;
    {
        const velmiraperf::IndexedState candidate (state);
        const velmiraperf::IndexedState seed (seedState);
        const auto& rackState = variationOfCurrent ? seedState : state;
        auto instances = velmiraperf::fxInstancesFromState (rackState);

        for (const juce::String type : kClassicTypes)
        {
            const int played = velmiraperf::playedInstanceIndex (rackState, instances, type);
            velmiraperf::FxInstance instance;
            const bool inserted = played < 0;
            if (!inserted)
                instance = instances[(size_t)played];
            else if (candidateSwitchesOnModule (candidate, type))
            {
                // On the lane the module will take: the live preview inserts it into the seed's
                // rack for a variation, the candidate's own rack gains it for a new sound.
                const int lane = laneForJoiningModule (instances, type);
                if (lane < 0)
                {
                    noRoom.add (type);
                    continue;
                }
                instance = {type, {}, lane, false, false, true};
                instances.push_back (instance);
                if (!variationOfCurrent)
                    joining.push_back (instance);
            }
            else
                continue;

            for (const auto& binding : Lanes::getBindingsForType (type))
            {
                const auto value = candidate.read (binding.legacyId);
                if (!value.has_value() || !std::isfinite (*value))
                    continue;
                const auto seedValue = seed.read (binding.legacyId);
                const bool cleared =
                    variationOfCurrent && velmiraperf::isForcedOff (instance, candidate, binding.legacyId);
                if (!inserted && !cleared && seedValue.has_value() && !differs (*seedValue, *value))
                    continue;

                std::vector<int> lanes{instance.lane};
                if (cleared && !inserted)
                {
                    lanes.clear();
                    for (const auto& other : instances)
                        if (other.type == type && std::find (lanes.begin(), lanes.end(), other.lane) == lanes.end())
                            lanes.push_back (other.lane);
                }
                for (const int lane : lanes)
                    if (const auto laneId = Lanes::makeLaneParamId (lane, type, binding.suffix); laneId.isNotEmpty())
                        writes.push_back ({laneId, binding.legacyId, *value});
            }
        }
    }
    if (!noRoom.isEmpty())
    {
        report.warnings.add (rackFullMessage (noRoom));
        for (const auto& type : noRoom)
        {
            const auto reason = "fx_rack_full:" + type;
            if (!report.degradationReasons.contains (reason))
            {
                report.degradationReasons.add (reason);
                report.degradationCount = report.degradationReasons.size();
            }
        }
    }
    if (!joining.empty())
        report.appliedActions.add ("FX rack gains " + addSlots (state, joining).joinIntoString (", ") + ".");
    if (writes.empty())
        return;

    const bool indexed = state == candidateIndex.tree();
    juce::StringArray lines;
    for (const auto& write : writes)
    {
        const juce::Identifier property (write.laneId);
        if (state.hasProperty (property))
            state.setProperty (property, (double)write.value, nullptr);
        else if (auto child = indexed ? candidateIndex.findChild (write.laneId) : findParamChild (state, write.laneId);
                 child.isValid())
            writeParamChildValue (child, (double)write.value);
        else
        {
            auto param = makeParamChild (write.laneId, (double)write.value);
            state.appendChild (param, nullptr);
            if (indexed)
                candidateIndex.noteAppendedChild (param);
        }
        lines.add (write.globalId + "=>" + write.laneId + "=" + juce::String (write.value, 6));
    }
    report.appliedActions.add ("FX lane projection: " + lines.joinIntoString (", ") + ".");
}
} // namespace orlune::intent
