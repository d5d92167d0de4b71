// The FX rack in the sound state: "ZuzorudivChain" written from the running rack and the
// rebuild that turns it back into a running rack after a restore; "ZuzorudivModuleStates",
// every module's lane values under their global IDs and, per type, which instance the editor
// panels show, written from the running rack and applied after a rebuild; and the focus that
// picks the instance of a type the editor panels show.

#include "processor/fx/FxRackState.h"

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivModuleType.h"
#include "core/ZuzorudivParams.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/restore/LegacyFxMigration.h"
#include "processor/state/restore/StateSyncParameterWrites.h"

#include <vector>

namespace
{
namespace Lanes = Orlune::ZuzorudivParams;

using namespace orlune::state::rack;
const juce::String dynamicEqType{"OrluneEQ"};

// The type names that carry an "activeOrdinal_" entry, in editor-target order.
juce::StringArray editorTargetTypeNames()
{
    juce::StringArray names;
    for (int type = 0; type < Zuzorudiv::kNumModuleTypeNames; ++type)
        if (type != Zuzorudiv::Unknown)
            names.add (Zuzorudiv::getModuleTypeName (type));
    return names;
}

juce::Identifier activeOrdinalProperty (const juce::String& type)
{
    return "activeOrdinal_" + type;
}

int countModulesOfType (const ZuzorudivEngine& rack, const juce::String& type)
{
    int count = 0;
    for (int p = 0; p < rack.getMirrorCount(); ++p)
        if (rack.getMirrorEntry (p).type == type)
            ++count;
    return count;
}

// The module state of the module at `position`: the entry at the same position when it has
// the module's type (a rebuilt module has a new id), else the first entry with its id.
juce::ValueTree findModuleState (const juce::ValueTree& states, int position, const ZuzorudivEngine::MirrorEntry& entry)
{
    const auto atPosition = states.getChild (position);
    if (atPosition.hasType (moduleStateType) && atPosition.getProperty (typeProperty).toString() == entry.type)
        return atPosition;
    for (const auto& state : states)
        if (state.hasType (moduleStateType) && state.getProperty (idProperty).toString() == entry.id)
            return state;
    return {};
}
} // namespace

namespace orlune::fx
{
void FxRackState::writeZuzorudivChainStateInto (juce::ValueTree& state) const
{
    const auto& rack = host.rack;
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
            if (const auto owner = orlune::state::dynamicEqInstanceIdOnLane (host.apvts.state, entry.lane); owner.isNotEmpty())
                slot.setProperty (instanceIdProperty, owner, nullptr);
        chain.appendChild (slot, nullptr);
    }

    orlune::state::replaceStateChild (state, chain);
}

void FxRackState::syncZuzorudivChainTreeToEngine()
{
    writeZuzorudivChainStateInto (host.apvts.state);
    syncZuzorudivModuleStateTreeToEngine();
}

void FxRackState::replaceModules (const std::vector<Slot>& slots)
{
    auto& rack = host.rack;

    // The modules go in one pass over a copy of their ids. A dynamic EQ leaves the EQ analyzer
    // first: nothing it sends is taken for the new rack's EQs.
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

    // The modules keep their ids. A slot the rack refuses (a type it does not build, a full
    // rack) takes no position.
    int position = 0;
    for (const auto& slot : slots)
    {
        const auto id = rack.insertModuleAtWithLane (position, slot.type, slot.lane, slot.id);
        if (id.isEmpty())
            continue;
        rack.setModuleBypass (id, slot.bypass);
        ++position;
    }
    modulesRenewed = true;
}

void FxRackState::renewModules()
{
    const auto& rack = host.rack;
    std::vector<Slot> running;
    for (int p = 0; p < rack.getMirrorCount(); ++p)
    {
        const auto& entry = rack.getMirrorEntry (p);
        running.push_back ({entry.type, entry.id, (int)entry.lane, entry.bypass});
    }
    if (running.empty())
        return;
    replaceModules (running);
    host.rack.sendSynchronousChangeMessage();
}

void FxRackState::rebuildZuzorudivChainFromState()
{
    auto& rack = host.rack;

    // The stored chain, or the classic layout for a sound from before the rack.
    std::vector<Slot> stored;
    if (const auto chain = host.apvts.state.getChildWithName (orlune::state::zuzorudivChainType); chain.isValid())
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
    // keeps its modules: only their bypass and settings follow the state. While the whole
    // sound changes, what the modules hold of the old one must not play into the new one.
    const auto runsStoredChain = [&]
    {
        if (host.soundChanges && host.soundChanges())
            return false;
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
        replaceModules (stored);
    }

    restoreZuzorudivModuleStatesFromState();

    // What shows the rack follows the rebuilt chain now, before anything else can act on
    // modules that are gone.
    rack.sendSynchronousChangeMessage();
}

void FxRackState::focusZuzorudivModule (const juce::String& moduleId, const juce::String& moduleType)
{
    if (moduleId.isEmpty() || moduleType.isEmpty())
        return;
    auto& rack = host.rack;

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
    const auto states = host.apvts.state.getChildWithName (orlune::state::zuzorudivModuleStatesType);
    const auto moduleState = states.getChildWithProperty (idProperty, moduleId);
    if (!moduleState.isValid())
        return;
    for (const auto& id : orlune::state::getZuzorudivParamIdsForType (moduleType))
        if (moduleState.hasProperty (id) && host.apvts.getParameter (id) != nullptr)
            orlune::state::setParameterNativeValueForStateSync (host.apvts, id, (float)moduleState.getProperty (id));
}

void FxRackState::syncZuzorudivModuleStateTreeToEngine()
{
    orlune::state::replaceStateChild (host.apvts.state, createZuzorudivModuleStateTree());
}

juce::ValueTree FxRackState::createZuzorudivModuleStateTree() const
{
    const auto& rack = host.rack;

    juce::ValueTree states (orlune::state::zuzorudivModuleStatesType);
    states.setProperty ("version", 1, nullptr);

    for (int p = 0; p < rack.getMirrorCount(); ++p)
    {
        const auto& entry = rack.getMirrorEntry (p);
        juce::ValueTree moduleState (moduleStateType);

        if (entry.type == dynamicEqType)
        {
            // Properties of the EQ's earlier state that are not written here survive.
            if (const auto earlier = Orlune::OrluneEQSchema::findMatchingModuleState (host.apvts.state, entry.lane);
                earlier.isValid())
                moduleState = earlier.createCopy();
            moduleState.setProperty (idProperty, entry.id, nullptr);
            moduleState.setProperty (typeProperty, entry.type, nullptr);
            moduleState.setProperty (laneProperty, entry.lane, nullptr);
            if (const auto instanceId = orlune::state::dynamicEqInstanceIdOnLane (host.apvts.state, entry.lane); instanceId.isNotEmpty())
                moduleState.setProperty (instanceIdProperty, instanceId, nullptr);
        }
        else
        {
            moduleState.setProperty (idProperty, entry.id, nullptr);
            moduleState.setProperty (typeProperty, entry.type, nullptr);
        }

        // The dynamic EQ's bindings are its 56 fields under their "OEQ_" names.
        for (const auto& binding : Lanes::getBindingsForType (entry.type))
            if (const auto* parameter = host.apvts.getParameter (Lanes::makeLaneParamId (entry.lane, entry.type, binding.suffix)))
                moduleState.setProperty (binding.legacyId, (double)orlune::state::getNativeValue (*parameter), nullptr);

        states.appendChild (moduleState, nullptr);
    }

    const auto typeNames = editorTargetTypeNames();
    for (const auto& type : typeNames)
    {
        const auto ordinal = juce::jmax (0, rack.getEditorTargetIndex (ZuzorudivEngine::typeToEditorTargetIndex (type)));
        states.setProperty (activeOrdinalProperty (type), ordinal < countModulesOfType (rack, type) ? ordinal : -1,
                            nullptr);
    }
    return states;
}

void FxRackState::restoreZuzorudivModuleStatesFromState()
{
    const auto states = host.apvts.state.getChildWithName (orlune::state::zuzorudivModuleStatesType);
    if (!states.isValid())
        return;
    auto& rack = host.rack;

    // States saved with lane parameters keep them; older ones take their values from here.
    bool hadLaneParams = false;
    if (host.apvts.state.hasProperty (orlune::state::loadedHadLaneParamsProperty))
        hadLaneParams = host.apvts.state.getProperty (orlune::state::loadedHadLaneParamsProperty);
    else
        for (const auto* marker : orlune::state::kLaneMarkerParameterIds)
            hadLaneParams = hadLaneParams || orlune::state::valueTreeHasParameterId (host.apvts.state, marker);

    if (!hadLaneParams)
    {
        bool applied = false;
        for (int p = 0; p < rack.getMirrorCount(); ++p)
        {
            const auto& entry = rack.getMirrorEntry (p);
            if (entry.id.isEmpty() || entry.type.isEmpty())
                continue;
            const auto moduleState = findModuleState (states, p, entry);
            if (!moduleState.isValid())
                continue;

            applied = true;
            for (const auto& binding : Lanes::getBindingsForType (entry.type))
                if (moduleState.hasProperty (binding.legacyId))
                    orlune::state::setParameterNativeValueForStateSync (
                        host.apvts, Lanes::makeLaneParamId (entry.lane, entry.type, binding.suffix),
                        (float)moduleState.getProperty (binding.legacyId));
        }
        // The engine takes the new lane values at the next block's parameter push.
        if (applied)
            host.requestParameterPush();
    }

    for (const auto& type : editorTargetTypeNames())
    {
        const int ordinal = states.getProperty (activeOrdinalProperty (type), -1);
        rack.setEditorTargetIndex (ZuzorudivEngine::typeToEditorTargetIndex (type),
                                   juce::isPositiveAndBelow (ordinal, countModulesOfType (rack, type)) ? ordinal : -1);
    }

    syncZuzorudivModuleStateTreeToEngine();
}
} // namespace orlune::fx
