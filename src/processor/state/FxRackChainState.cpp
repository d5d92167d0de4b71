// The FX rack's chain in the sound state: "ZuzorudivChain" written from the running rack, the
// rebuild that turns it back into a running rack after a restore, and the focus that picks
// the instance of a type the editor panels show.

#include "processor/PluginProcessor.h"

#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/StateSyncParameterWrites.h"

namespace
{
using namespace orlune::state::rack;
const juce::String dynamicEqType{"OrluneEQ"};
} // namespace

juce::ValueTree orlune::state::makeEmptyZuzorudivChainState()
{
    juce::ValueTree chain (zuzorudivChainType);
    chain.setProperty ("version", 1, nullptr);
    return chain;
}

void MirewhelpAudioProcessor::writeZuzorudivChainStateInto (juce::ValueTree& state) const
{
    const auto& rack = *zuzorudivEngine;
    auto chain = orlune::state::makeEmptyZuzorudivChainState();
    for (int p = 0; p < rack.getMirrorCount(); ++p)
    {
        const auto& entry = rack.getMirrorEntry (p);
        juce::ValueTree slot (slotType);
        slot.setProperty (typeProperty, entry.type, nullptr);
        slot.setProperty (idProperty, entry.id, nullptr);
        slot.setProperty (bypassProperty, entry.bypass ? 1 : 0, nullptr);
        slot.setProperty (laneProperty, (int)entry.lane, nullptr);
        // A dynamic EQ keeps its owner: the live state names it by the EQ's lane, as the
        // module states do.
        if (entry.type == dynamicEqType)
            if (const auto owner = orlune::state::dynamicEqInstanceIdOnLane (apvts.state, entry.lane); owner.isNotEmpty())
                slot.setProperty (instanceIdProperty, owner, nullptr);
        chain.appendChild (slot, nullptr);
    }

    orlune::state::replaceStateChild (state, chain);
}

void MirewhelpAudioProcessor::syncZuzorudivChainTreeToEngine()
{
    if (zuzorudivEngine == nullptr)
        return;
    writeZuzorudivChainStateInto (apvts.state);
    syncZuzorudivModuleStateTreeToEngine();
}

void MirewhelpAudioProcessor::rebuildZuzorudivChainFromState()
{
    if (zuzorudivEngine == nullptr)
        return;
    auto& rack = *zuzorudivEngine;

    // The modules go in one pass over a copy of their ids. A dynamic EQ leaves the EQ
    // analyzer first: nothing it sends is taken for the rebuilt rack's EQs.
    juce::StringArray ids;
    for (int p = 0; p < rack.getMirrorCount(); ++p)
    {
        const auto& entry = rack.getMirrorEntry (p);
        if (auto* eq = dynamic_cast<ORLUNE::DSP::OrluneEQ*> (entry.module))
            eq->clearTelemetryBinding();
        ids.add (entry.id);
    }
    for (const auto& id : ids)
        rack.removeModule (id);

    // A slot the rack refuses (a type it does not build, a full rack) takes no position.
    int position = 0;
    const auto insert = [&rack, &position] (const juce::String& type, int lane, bool bypass)
    {
        const auto id = rack.insertModuleAtWithLane (position, type, lane);
        if (id.isEmpty())
            return;
        rack.setModuleBypass (id, bypass);
        ++position;
    };

    if (const auto chain = apvts.state.getChildWithName (orlune::state::zuzorudivChainType); chain.isValid())
    {
        for (const auto& slot : chain)
        {
            if (!slot.hasType (slotType))
                continue;
            const auto type = slot.getProperty (typeProperty).toString();
            if (type.isNotEmpty())
                insert (type, slot.getProperty (laneProperty, -1), (int)slot.getProperty (bypassProperty, 0) != 0);
        }
    }
    else
    {
        for (const auto& [type, lane] : orlune::state::kClassicZuzorudivLayout)
            insert (type, lane, false);
    }

    restoreZuzorudivModuleStatesFromState();
}

void MirewhelpAudioProcessor::focusZuzorudivModule (const juce::String& moduleId, const juce::String& moduleType)
{
    if (zuzorudivEngine == nullptr || moduleId.isEmpty() || moduleType.isEmpty())
        return;
    auto& rack = *zuzorudivEngine;

    // Every module's values are stored before the shown instance changes.
    syncZuzorudivModuleStateTreeToEngine();

    if (const auto typeIndex = ZuzorudivEngine::typeToEditorTargetIndex (moduleType); typeIndex >= 0)
    {
        int ordinal = 0;
        for (int p = 0; p < rack.getMirrorCount(); ++p)
        {
            const auto& entry = rack.getMirrorEntry (p);
            if (entry.type != moduleType)
                continue;
            if (entry.id == moduleId)
            {
                rack.setEditorTargetIndex (typeIndex, ordinal);
                break;
            }
            ++ordinal;
        }
    }

    syncZuzorudivModuleStateTreeToEngine();

    // The single-instance panels read the type's global parameters: they now show the
    // focused instance's values.
    const auto states = apvts.state.getChildWithName (orlune::state::zuzorudivModuleStatesType);
    const auto moduleState = states.getChildWithProperty (idProperty, moduleId);
    if (!moduleState.isValid())
        return;
    for (const auto& id : orlune::state::getZuzorudivParamIdsForType (moduleType))
        if (moduleState.hasProperty (id) && apvts.getParameter (id) != nullptr)
            orlune::state::setParameterNativeValueForStateSync (apvts, id, (float)moduleState.getProperty (id));
}
