// The FX rack's chain in the sound state: "ZuzorudivChain" written from the running rack, the
// rebuild that turns it back into a running rack after a restore, and the focus that picks
// the instance of a type the editor panels show.

#include "processor/PluginProcessor.h"

#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/StateSyncParameterWrites.h"

#include <vector>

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

// Replaces every "ZuzorudivChain" of `state` (the live tree or a copy) by the running
// rack's (which must exist), appended as the last child.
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

    // The stored chain, or the classic layout for a sound from before the rack.
    struct StoredSlot
    {
        juce::String type, id;
        int lane = -1;
        bool bypass = false;
    };
    std::vector<StoredSlot> stored;
    if (const auto chain = apvts.state.getChildWithName (orlune::state::zuzorudivChainType); chain.isValid())
    {
        for (const auto& slot : chain)
            if (slot.hasType (slotType))
                if (const auto type = slot.getProperty (typeProperty).toString(); type.isNotEmpty())
                    stored.push_back ({type, slot.getProperty (idProperty).toString(), slot.getProperty (laneProperty, -1),
                                       (int)slot.getProperty (bypassProperty, 0) != 0});
    }
    else
    {
        for (const auto& [type, lane] : orlune::state::kClassicZuzorudivLayout)
            stored.push_back ({type, {}, lane, false});
    }

    // A rack that runs the stored chain already (an undo of an edit elsewhere in the sound)
    // keeps its modules: only their bypass and settings follow the state.
    const auto runsStoredChain = [&]
    {
        if (rack.getMirrorCount() != (int)stored.size())
            return false;
        for (int p = 0; p < rack.getMirrorCount(); ++p)
        {
            const auto& entry = rack.getMirrorEntry (p);
            const auto& slot = stored[(size_t)p];
            if (entry.type != slot.type || entry.id != slot.id || (int)entry.lane != slot.lane)
                return false;
        }
        return true;
    };

    if (runsStoredChain())
    {
        for (int p = 0; p < rack.getMirrorCount(); ++p)
            if (const auto& slot = stored[(size_t)p]; rack.getMirrorEntry (p).bypass != slot.bypass)
                rack.setModuleBypass (slot.id, slot.bypass);
    }
    else
    {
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

        // The modules keep their stored ids. A slot the rack refuses (a type it does not
        // build, a full rack) takes no position.
        int position = 0;
        for (const auto& slot : stored)
        {
            const auto id = rack.insertModuleAtWithLane (position, slot.type, slot.lane, slot.id);
            if (id.isEmpty())
                continue;
            rack.setModuleBypass (id, slot.bypass);
            ++position;
        }
    }

    restoreZuzorudivModuleStatesFromState();

    // What shows the rack follows the rebuilt chain now, before anything else can act on
    // modules that are gone.
    rack.sendSynchronousChangeMessage();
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
