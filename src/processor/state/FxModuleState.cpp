// The FX rack's module states in the sound state: "ZuzorudivModuleStates" keeps every
// module's lane values under their global IDs and, per type, which instance the editor
// panels show. Written from the running rack, applied after a rebuild.

#include "processor/PluginProcessor.h"

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivModuleType.h"
#include "core/ZuzorudivParams.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/LegacyFxMigration.h"
#include "processor/state/StateSyncParameterWrites.h"

namespace
{
namespace Lanes = Orlune::ZuzorudivParams;

using namespace orlune::state::rack;
// The one type treated apart when module states are written: its state starts from the earlier one
// and also carries a lane and, when known, an instance id.
const juce::String dynamicEqType{"OrluneEQ"};

// The type names that carry an "activeOrdinal_" entry, in editor-target order.
juce::StringArray editorTargetTypeNames()
{
    // Both the writer and the restore walk this list, so a type left out here is neither saved nor
    // read back.
    juce::StringArray names;
    for (int type = 0; type < Zuzorudiv::kNumModuleTypeNames; ++type)
        if (type != Zuzorudiv::Unknown)
            names.add (Zuzorudiv::getModuleTypeName (type));
    return names;
}

// Turns "Reverb" into "activeOrdinal_Reverb". Saved sounds hold these names: with another prefix
// the stored choice would read as -1.
juce::Identifier activeOrdinalProperty (const juce::String& type)
{
    return "activeOrdinal_" + type;
}

// Gives the upper bound for a type's ordinals: with two Delay modules the count is 2, so 0 and 1
// are valid. A type that is not in the rack gives 0, which makes every ordinal invalid.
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
    // A position past the last child gives an invalid tree, which has no type, so the search by id
    // takes over.
    const auto atPosition = states.getChild (position);
    if (atPosition.hasType (moduleStateType) && atPosition.getProperty (typeProperty).toString() == entry.type)
        return atPosition;
    // Only the id is compared here, not the module's type. A state without an id reads as an empty
    // string, which is why the caller skips rack entries whose id is empty.
    for (const auto& state : states)
        if (state.hasType (moduleStateType) && state.getProperty (idProperty).toString() == entry.id)
            return state;
    return {};
}
} // namespace

// Reads the owner from the chain's slots, not from the module states. Without a chain the loop has
// no children to visit and the result is empty; callers then leave the instance id property
// unwritten.
juce::String orlune::state::dynamicEqInstanceIdOnLane (const juce::ValueTree& state, int lane)
{
    for (const auto& slot : state.getChildWithName (orlune::state::zuzorudivChainType))
        if (slot.hasType (slotType) && slot.getProperty (typeProperty).toString() == dynamicEqType &&
            (int)slot.getProperty (laneProperty, -1) == lane)
            return slot.getProperty (instanceIdProperty).toString();
    return {};
}

// Lists the global parameter ids that focusZuzorudivModule fills from the focused module's stored
// state. They have to match the property names written from the bindings, as an id the module
// state lacks is skipped there.
std::vector<juce::String> orlune::state::getZuzorudivParamIdsForType (const juce::String& type)
{
    if (type == "Distortion")
        return {"DIST_ALGO",     "DIST_DRIVE",      "DIST_TONE",      "DIST_MIX",
                "DIST_BITDEPTH", "DIST_RATEREDUCE", "DIST_DOWNSAMPLE"};
    if (type == "EQ")
        return {"EQ_LOW_GAIN", "EQ_MID_FREQ", "EQ_MID_GAIN", "EQ_MID_Q", "EQ_HIGH_GAIN"};
    if (type == "Delay")
    {
        std::vector<juce::String> ids{"DELAY_TIME", "DELAY_RATE_SYNC", "DELAY_SYNC",      "DELAY_PING_PONG",
                                      "DELAY_FEEDBACK", "DELAY_TONE", "DELAY_MOD_RATE", "DELAY_MOD_DEPTH",
                                      "DELAY_MIX",  "DELAY_RHYTHM",    "DELAY_SPREAD",    "DELAY_CHARACTER"};
        // Adds 8 taps of 4 fields to the 12 ids above, 44 in all.
        for (int tap = 1; tap <= 8; ++tap)
            for (const auto* field : {"DELAY_TAP_TIME_", "DELAY_TAP_LEVEL_", "DELAY_TAP_PAN_", "DELAY_TAP_FB_"})
                ids.push_back (field + juce::String (tap));
        return ids;
    }
    if (type == "Reverb")
        return {"REVERB_SIZE",     "REVERB_TONE",      "REVERB_PRE_DELAY", "REVERB_WIDTH",
                "REVERB_MIX",      "REVERB_ALGORITHM", "REVERB_LOW_DECAY", "REVERB_CHARACTER",
                "REVERB_FREEZE",   "REVERB_DUCKING",   "REVERB_BYPASS"};
    if (type == "Chorus")
        return {"CHORUS_RATE", "CHORUS_DEPTH", "CHORUS_FEEDBACK", "CHORUS_CENTRE_DELAY", "CHORUS_MIX"};
    if (type == "Phaser")
        return {"PHASER_RATE", "PHASER_DEPTH", "PHASER_FEEDBACK", "PHASER_CENTRE_FREQ", "PHASER_MIX"};
    if (type == "Parallax")
        return {"PARALLAX_WIDTH",      "PARALLAX_DEPTH", "PARALLAX_BLOOM",  "PARALLAX_CENTER_LOCK", "PARALLAX_SKEW",
                "PARALLAX_PRECEDENCE", "PARALLAX_AIR",   "PARALLAX_ANCHOR", "PARALLAX_MIX"};
    if (type == "Rerarera")
        return {"RERARERA_RATE",   "RERARERA_SYNC",   "RERARERA_SWING",  "RERARERA_SLICE",
                "RERARERA_REPEAT", "RERARERA_GATE",   "RERARERA_CHANCE", "RERARERA_JITTER",
                "RERARERA_REVERSE", "RERARERA_SPREAD", "RERARERA_MIX"};
    if (type == "Prism")
        return {"PRISM_FOCUS",  "PRISM_SPAN", "PRISM_WARP",  "PRISM_DIFFUSE",
                "PRISM_MEMORY", "PRISM_TILT", "PRISM_SPLIT", "PRISM_MIX"};
    if (type == "Dynamics")
        return {"DYN_MODE",      "DYN_DRIVE",    "DYN_THRESHOLD",      "DYN_RATIO",     "DYN_AMOUNT",
                "DYN_ATTACK",    "DYN_RELEASE",  "DYN_KNEE",           "DYN_MAKEUP",    "DYN_AUTO_MAKEUP",
                "DYN_OUTPUT",    "DYN_CEILING",  "DYN_MIX",            "DYN_SC_HPF",    "DYN_DETECTOR",
                "DYN_UPDOWN_BALANCE", "DYN_BAND_MODE", "DYN_LOW_XOVER", "DYN_HIGH_XOVER", "DYN_LOW_TRIM",
                "DYN_MID_TRIM",  "DYN_HIGH_TRIM", "DYN_CLIP",          "DYN_QUALITY"};
    return {};
}

// Without a rack the stored tree stays as it is. The chain has to be up to date in the live tree
// before this runs, because the EQ instance ids are looked up there.
void MirewhelpAudioProcessor::syncZuzorudivModuleStateTreeToEngine()
{
    if (zuzorudivEngine != nullptr)
        orlune::state::replaceStateChild (apvts.state, createZuzorudivModuleStateTree());
}

// A new "ZuzorudivModuleStates" tree of the running rack (which must exist).
juce::ValueTree MirewhelpAudioProcessor::createZuzorudivModuleStateTree() const
{
    // Lane values come from the parameters, ids and order from the rack's mirror, and EQ owners
    // from the live tree. Only the new tree is written, so a save can put it into a copy.
    const auto& rack = *zuzorudivEngine;

    juce::ValueTree states (orlune::state::zuzorudivModuleStatesType);
    states.setProperty ("version", 1, nullptr);

    // Adds one child per mirror entry in rack order, so a child's index is its module's position.
    // findModuleState relies on this when it tries the same position first.
    for (int p = 0; p < rack.getMirrorCount(); ++p)
    {
        const auto& entry = rack.getMirrorEntry (p);
        juce::ValueTree moduleState (moduleStateType);

        if (entry.type == dynamicEqType)
        {
            // Properties of the EQ's earlier state that are not written here survive.
            if (const auto earlier = Orlune::OrluneEQSchema::findMatchingModuleState (apvts.state, entry.lane);
                earlier.isValid())
                moduleState = earlier.createCopy();
            // Set after the copy, so that the running module's id, type and lane replace those of
            // the earlier state.
            moduleState.setProperty (idProperty, entry.id, nullptr);
            moduleState.setProperty (typeProperty, entry.type, nullptr);
            moduleState.setProperty (laneProperty, entry.lane, nullptr);
            // When the chain names no owner the property is not touched, and one copied from the
            // earlier state stays.
            if (const auto instanceId = orlune::state::dynamicEqInstanceIdOnLane (apvts.state, entry.lane); instanceId.isNotEmpty())
                moduleState.setProperty (instanceIdProperty, instanceId, nullptr);
        }
        else
        {
            moduleState.setProperty (idProperty, entry.id, nullptr);
            moduleState.setProperty (typeProperty, entry.type, nullptr);
        }

        // The dynamic EQ's bindings are its 56 fields under their "OEQ_" names.
        for (const auto& binding : Lanes::getBindingsForType (entry.type))
            if (const auto* parameter = apvts.getParameter (Lanes::makeLaneParamId (entry.lane, entry.type, binding.suffix)))
                moduleState.setProperty (binding.legacyId, (double)orlune::state::getNativeValue (*parameter), nullptr);

        states.appendChild (moduleState, nullptr);
    }

    const auto typeNames = editorTargetTypeNames();
    for (const auto& type : typeNames)
    {
        // A negative target counts as the first instance, and an ordinal beyond the last is stored
        // as -1. With two Delays, target -1 gives 0, 1 stays 1 and 2 gives -1; with none, 0 is not
        // below 0, so -1 is stored.
        const auto ordinal = juce::jmax (0, rack.getEditorTargetIndex (ZuzorudivEngine::typeToEditorTargetIndex (type)));
        states.setProperty (activeOrdinalProperty (type), ordinal < countModulesOfType (rack, type) ? ordinal : -1,
                            nullptr);
    }
    return states;
}

// Applies "ZuzorudivModuleStates" to a freshly rebuilt rack (the last step of the rebuild).
void MirewhelpAudioProcessor::restoreZuzorudivModuleStatesFromState()
{
    // Needs the rebuilt modules in place, since states are matched to mirror entries. When the
    // sound has no module states, the lane parameters and editor targets stay as they are.
    const auto states = apvts.state.getChildWithName (orlune::state::zuzorudivModuleStatesType);
    if (zuzorudivEngine == nullptr || !states.isValid())
        return;
    auto& rack = *zuzorudivEngine;

    // States saved with lane parameters keep them; older ones take their values from here.
    bool hadLaneParams = false;
    // The recorded answer wins. Only without it is the tree searched, and a single marker
    // parameter found there is enough.
    if (apvts.state.hasProperty (orlune::state::loadedHadLaneParamsProperty))
        hadLaneParams = apvts.state.getProperty (orlune::state::loadedHadLaneParamsProperty);
    else
        for (const auto* marker : orlune::state::kLaneMarkerParameterIds)
            hadLaneParams = hadLaneParams || orlune::state::valueTreeHasParameterId (apvts.state, marker);

    // Writing the module states over lane parameters that were saved with the sound would replace
    // the values just restored.
    if (!hadLaneParams)
    {
        bool applied = false;
        for (int p = 0; p < rack.getMirrorCount(); ++p)
        {
            const auto& entry = rack.getMirrorEntry (p);
            // An empty id would match any stored state that has no id of its own.
            if (entry.id.isEmpty() || entry.type.isEmpty())
                continue;
            const auto moduleState = findModuleState (states, p, entry);
            if (!moduleState.isValid())
                continue;

            applied = true;
            // A binding whose property is missing is passed over, so its lane parameter keeps its
            // current value.
            for (const auto& binding : Lanes::getBindingsForType (entry.type))
                if (moduleState.hasProperty (binding.legacyId))
                    orlune::state::setParameterNativeValueForStateSync (
                        apvts, Lanes::makeLaneParamId (entry.lane, entry.type, binding.suffix),
                        (float)moduleState.getProperty (binding.legacyId));
        }
        // The engine takes the new lane values at the next block's parameter push.
        if (applied)
            requestParameterPush();
    }

    for (const auto& type : editorTargetTypeNames())
    {
        // A missing entry reads as -1. An ordinal is checked against the rack as rebuilt: a stored
        // 1 is valid with two Delays, but becomes -1 when only one was built.
        const int ordinal = states.getProperty (activeOrdinalProperty (type), -1);
        rack.setEditorTargetIndex (ZuzorudivEngine::typeToEditorTargetIndex (type),
                                   juce::isPositiveAndBelow (ordinal, countModulesOfType (rack, type)) ? ordinal : -1);
    }

    // Comes last, so the tree is written from the new lane values and editor targets. Run earlier,
    // it would store the values from before they were applied. Afterwards its children match the
    // rebuilt modules in id and order.
    syncZuzorudivModuleStateTreeToEngine();
}
