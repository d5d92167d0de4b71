// The preset manager's init patch: the whole sound reset to a defined starting point.
#include "presets/PresetManager.h"

#include "core/ParamIDs.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "keyseal/Controller.h"
#include "presets/PresetHost.h"

namespace
{
using Kind = orlune::PresetHost::TransactionKind;

const juce::Identifier presetNameProperty{"uiPresetName"};

// Sets a choice or integer parameter to the real value `index`, limited to its range, with
// host notification. An unknown ID does nothing.
void setChoiceParameterToIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, int index)
{
    auto* parameter = tree.getParameter (parameterId);
    if (parameter == nullptr)
        return;

    const auto& range = parameter->getNormalisableRange();
    const auto value = juce::jlimit (range.start, range.end, (float)index);
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (value)));
}

// Both oscillators' Dedav design after the init patch: four plain saw corners.
juce::String makeInitForgeJson()
{
    ORLUNE::OrluneForgePreset design;
    design.presetName = "Init";
    for (auto& corner : design.corners)
        corner.recipe = "Classic Saw";
    return juce::JSON::toString (design.toVar(), false, 15);
}

void removeProperties (juce::ValueTree& state, std::initializer_list<const char*> names)
{
    for (const auto* name : names)
        state.removeProperty (name, nullptr);
}

// Removes every module of the rack. A module whose removal the engine refuses (its command
// ring full) ends the loop rather than spinning on it.
void emptyFxRack (ZuzorudivEngine& engine)
{
    while (engine.getMirrorCount() > 0)
    {
        const auto id = engine.getMirrorEntry (0).id;
        const auto countBefore = engine.getMirrorCount();
        if (id.isEmpty())
            return;
        engine.removeModule (id);
        if (engine.getMirrorCount() >= countBefore)
            return;
    }
}

void resetFxChainTrees (juce::ValueTree& state)
{
    for (int i = state.getNumChildren(); --i >= 0;)
    {
        const auto child = state.getChild (i);
        if (child.hasType ("ZuzorudivChain") || child.hasType ("ZuzorudivModuleStates") || child.hasType ("ZuzorudivUI"))
            state.removeChild (i, nullptr);
    }

    juce::ValueTree chain ("ZuzorudivChain");
    chain.setProperty ("version", 1, nullptr);
    state.appendChild (chain, nullptr);

    juce::ValueTree ui ("ZuzorudivUI");
    ui.setProperty ("version", 1, nullptr);
    ui.setProperty ("focusedIndex", -1, nullptr);
    state.appendChild (ui, nullptr);
}
} // namespace

void PresetManager::loadInitPreset()
{
    auto* processor = findHost();
    orlune::PresetHost::Token token;
    if (processor != nullptr)
    {
        token = processor->beginStateAuthorityTransaction (Kind::InitPatch);
        if (!token.isGranted())
            return;
    }

    // A newer transaction may take over between any two of the many writes below; the steps
    // already taken then stay, and the undo step recorded first leads back.
    const auto stillFinal = [&] { return processor == nullptr || processor->isStateAuthorityStillFinal (token); };
    const auto finish = [&]
    {
        if (processor != nullptr)
            processor->finishStateAuthorityTransaction (token);
    };

    // An open prompt-to-patch preview ends as if accepted: its candidate and the sound before
    // it stay reachable by undo.
    if (processor != nullptr && processor->isIntentPreviewActive())
        processor->acceptIntentPreviewOnMessageThread();

    if (processor != nullptr && !processor->isStateLoadInProgress() && !processor->isUndoRedoInProgress())
    {
        processor->flushPendingUndoCommit();
        processor->setAsideOpenUndoEdits();
        auto before = processor->captureUndoSnapshot();
        processor->commitStagedUndoSnapshot ({std::move (before.blob), std::move (before.key)});
    }

    for (auto* parameter : parameters.processor.getParameters())
    {
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
        if (!stillFinal())
            return finish();
    }

    for (const auto* id : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"})
    {
        setChoiceParameterToIndex (parameters, id, 0);
        if (!stillFinal())
            return finish();
    }

    auto& live = parameters.state;
    removeProperties (live, {"AMP_MSEG_JSON", "FILTER_MSEG_JSON", "MOD1_MSEG_JSON", "MOD2_MSEG_JSON"});

    const auto forgeJson = makeInitForgeJson();
    live.setProperty ("OSC1_FORGE_JSON", forgeJson, nullptr);
    live.setProperty ("OSC2_FORGE_JSON", forgeJson, nullptr);

    removeProperties (live, {"OSC1_PRISM_UI_JSON", "OSC2_PRISM_UI_JSON", "OSC1_WT_STABLE_ID", "OSC2_WT_STABLE_ID"});

    for (const auto* type : {"GeneratedWavetables", "SampleAssets"})
        live.removeChild (live.getChildWithName (type), nullptr);

    if (processor != nullptr)
        if (auto* engine = processor->getZuzorudivEngine())
            emptyFxRack (*engine);

    resetFxChainTrees (live);
    if (processor != nullptr)
        processor->syncZuzorudivModuleStateTreeToEngine();

    removeProperties (live, {"OSC1_IS_MUTATED", "OSC2_IS_MUTATED", "OSC1_MUTATE_SRC_TABLE", "OSC2_MUTATE_SRC_TABLE",
                             "OSC1_MUTATE_SEED", "OSC2_MUTATE_SEED"});

    for (int macro = 0; macro < 8; ++macro)
        live.setProperty (ParamIDs::getMacroLabelID (macro), "MACRO " + juce::String (macro + 1), nullptr);

    if (processor != nullptr)
    {
        if (!stillFinal())
            return finish();
        if (!processor->getKeySealController().clearAllLocks())
            return finish();
        if (!stillFinal())
            return finish();
    }

    live.setProperty (presetNameProperty, "Init", nullptr);

    if (onStateReplaced)
        onStateReplaced();

    if (!stillFinal())
        return finish();

    currentPreset = {};
    currentPreset.name = "Init";
    currentPreset.source = orlune::PresetSourceType::User;
    currentPresetSound = parameters.state;

    const auto state = parameters.copyState();
    history.push (state, "Init");
    dirtyTracker.setLoadedState (state);
    dirtyTracker.setCurrentState (state);

    sendChangeMessage();
    finish();
}
