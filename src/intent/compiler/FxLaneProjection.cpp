// The rack plays its lane parameters, not the global FX parameters the body stages write: this
// stage copies what the compile moved onto the lanes of the modules that will be heard.

#include "core/ZuzorudivParams.h"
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
} // namespace

void OrlunePatchCompiler::applyFxLaneProjection (juce::ValueTree& state, const juce::ValueTree& seedState,
                                                 bool variationOfCurrent, OrluneCompileReport& report) const
{
    // Decide every write first: the reads below index the candidate, which must not change
    // while they run.
    std::vector<LaneWrite> writes;
    {
        const velmiraperf::IndexedState candidate (state);
        const velmiraperf::IndexedState seed (seedState);
        const auto& rackState = variationOfCurrent ? seedState : state;
        const auto instances = velmiraperf::fxInstancesFromState (rackState);

        for (const juce::String type : kClassicTypes)
        {
            const int played = velmiraperf::playedInstanceIndex (rackState, instances, type);
            velmiraperf::FxInstance instance;
            const bool inserted = played < 0;
            if (!inserted)
                instance = instances[(size_t)played];
            else if (variationOfCurrent && velmiraperf::candidateAsksForModule (candidate, type))
                instance = {type, {}, velmiraperf::legacyLane (type), false, false, true};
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
