/*
 * Checks the init preset load on a processor whose parameters, state properties, child trees, lock
 * and rack have been edited. The main test edits, flushes, takes a snapshot and a step count,
 * loads the init preset, inspects the live state and then undoes to compare with the snapshot. The
 * other two tests cover loads that add no undo step: the newest step already holds the sound, or
 * another transaction has the state authority. Snapshot keys stand for the sound, so equal keys
 * mean that nothing changed.
 */
#include "presets/PresetManager.h"

#include "dsp/fx/ZuzorudivEngine.h"
#include "keyseal/KeySealIds.h"
#include "keyseal/TargetRegistry.h"
#include "processor/PluginProcessor.h"
#include "processor/state/StateTestSupport.h"
#include "processor/state/undo/UndoHistory.h"

#include <gtest/gtest.h>

namespace
{
// Takes a value in the parameter's own units, such as 333 for a cutoff, and converts it first
// because the host-facing setter works on 0 to 1. The id must name a parameter of the tree.
void setNative (MirewhelpAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Everything the init patch resets, set away from its init value.
void editEverything (MirewhelpAudioProcessor& processor)
{
    setNative (processor, "FILTER1_CUTOFF", 333.0f);
    setNative (processor, "OSC1_ENGINE_TYPE", 0.0f);
    setNative (processor, "MOD1_MODE_SWITCH", 1.0f);
    setNative (processor, "OSC2_GRAIN_SIZE_MS", 250.0f);

    // Bound by reference, so the writes below land in the processor's live state. The null undo
    // manager keeps them out of JUCE's own undo recording.
    auto& state = processor.getValueTreeState().state;
    for (const auto* property : {"AMP_MSEG_JSON", "MOD2_MSEG_JSON", "OSC1_PRISM_UI_JSON", "OSC2_WT_STABLE_ID",
                                 "OSC1_IS_MUTATED", "OSC2_MUTATE_SEED", "MACRO4_LABEL"})
        state.setProperty (property, "edited", nullptr);
    state.setProperty ("uiPresetName", "Before", nullptr);
    for (const auto* child : {"GeneratedWavetables", "SampleAssets", "ZuzorudivModuleStates"})
        state.appendChild (juce::ValueTree (child), nullptr);

    // The lock is set under 64, the same number that the checks after the reset and after the undo
    // pass to listLocks. A failed ASSERT here ends this helper, not the test that called it.
    const auto target = ORLUNE::KeySeal::TargetRegistry::findByPersistentId ("OSC1_FINE")->id;
    ASSERT_TRUE (processor.getKeySealController().setLock (64, target, ORLUNE::KeySeal::LockMode::Relative, 0.25f));
    ASSERT_FALSE (processor.insertModuleAt (0, "Chorus").isEmpty());
    ASSERT_FALSE (processor.insertModuleAt (1, "Distortion").isEmpty());

    // The chain tree, as the rack panel writes it after an edit.
    auto chain = state.getChildWithName ("ZuzorudivChain");
    // A juce::ValueTree is a handle to shared data, so appending to the local chain changes the
    // live state. The slots follow the order in which the modules were inserted.
    for (const auto* type : {"Chorus", "Distortion"})
    {
        juce::ValueTree slot ("Slot");
        slot.setProperty ("type", type, nullptr);
        chain.appendChild (slot, nullptr);
    }
}

// The same sound: equal properties and children, parameter values equal up to the rounding of a
// value that went through its parameter's normalised form.
void expectSameSound (const juce::ValueTree& actual, const juce::ValueTree& expected)
{
    // Children are compared by index, so their order counts as part of the sound. Stopping on a
    // different count keeps the loop below from comparing shifted pairs.
    ASSERT_EQ (actual.getNumChildren(), expected.getNumChildren());
    for (int i = 0; i < expected.getNumProperties(); ++i)
    {
        const auto name = expected.getPropertyName (i);
        EXPECT_EQ (actual.getProperty (name), expected.getProperty (name)) << name.toString();
    }
    // The loop above visits just the expected names; comparing the counts as well catches a
    // property that exists only on the actual side.
    EXPECT_EQ (actual.getNumProperties(), expected.getNumProperties());

    for (int i = 0; i < expected.getNumChildren(); ++i)
    {
        const auto a = actual.getChild (i);
        const auto e = expected.getChild (i);
        if (e.hasType ("PARAM") && a.hasType ("PARAM") && a.getProperty ("id") == e.getProperty ("id"))
        {
            const auto want = (double)e.getProperty ("value");
            // The tolerance is relative above 1 and absolute below it: 333 may be off by 0.000333,
            // while 0.25 may be off by 0.000001.
            EXPECT_NEAR ((double)a.getProperty ("value"), want, 1e-6 * juce::jmax (1.0, std::abs (want)))
                << e.getProperty ("id").toString();
        }
        else
        {
            EXPECT_TRUE (a.isEquivalentTo (e)) << a.toXmlString() << "\nexpected\n" << e.toXmlString();
        }
    }
}
} // namespace

TEST (PresetManagerInitPatch, ResetsTheWholeSoundAsOneUndoStep)
{
    MirewhelpAudioProcessor processor;
    auto& manager = processor.getPresetManager();
    editEverything (processor);
    // Flushing first lets pending edits reach the history before the snapshot and the step count
    // are taken. The one extra step counted at the end then belongs to the init load.
    processor.flushPendingUndoCommit();
    const auto before = processor.captureUndoSnapshot();
    const auto steps = processor.soundState().undoHistory().getUndoStack().size();

    manager.loadInitPreset();

    EXPECT_EQ (manager.getCurrentPresetName(), "Init");
    EXPECT_EQ (manager.getCurrentPreset().name, "Init");
    EXPECT_EQ (manager.getCurrentPreset().source, orlune::PresetSourceType::User);

    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID;
        // Mode switches are left out here because the init patch wants them at raw 0, whatever
        // their default is; the next loop checks that. MOD1_MODE_SWITCH was edited to 1, so its
        // check needs a real reset.
        if (!id.endsWith ("_MODE_SWITCH"))
        {
            EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1e-6f) << id;
        }
    }
    for (const auto* id : {"AMP_MODE_SWITCH", "FILTER_MODE_SWITCH", "MOD1_MODE_SWITCH", "MOD2_MODE_SWITCH"})
        EXPECT_EQ (processor.getValueTreeState().getRawParameterValue (id)->load(), 0.0f) << id;

    const auto& state = processor.getValueTreeState().state;
    for (const auto* property : {"AMP_MSEG_JSON", "MOD2_MSEG_JSON", "OSC1_PRISM_UI_JSON", "OSC1_IS_MUTATED",
                                 "OSC2_MUTATE_SEED"})
        EXPECT_FALSE (state.hasProperty (property)) << property;
    // The edited sound's stable ids go; the resync names the default table again.
    for (const auto* property : {"OSC1_WT_STABLE_ID", "OSC2_WT_STABLE_ID"})
        EXPECT_EQ (state.getProperty (property).toString(), "orlune.basic.shapes") << property;
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ (state.getProperty ("MACRO" + juce::String (n) + "_LABEL").toString(), "MACRO " + juce::String (n));
    for (const auto* child : {"GeneratedWavetables", "SampleAssets"})
        EXPECT_FALSE (state.getChildWithName (child).isValid()) << child;

    // The module states describe the empty rack.
    const auto moduleStates = state.getChildWithName ("ZuzorudivModuleStates");
    // An invalid tree also reports no children. The next check covers that case: its fallback is
    // 0, so a missing tree or property gives 0 and fails against -1.
    EXPECT_EQ (moduleStates.getNumChildren(), 0);
    EXPECT_EQ ((int)moduleStates.getProperty ("activeOrdinal_Chorus", 0), -1);

    // Locks exist both as a child of the state and in the controller, and the reset has to clear
    // the two together.
    EXPECT_FALSE (state.getChildWithName (ORLUNE::KeySeal::Ids::keySeal).isValid());
    EXPECT_TRUE (processor.getKeySealController().listLocks (64).empty());

    EXPECT_EQ (processor.getZuzorudivEngine()->getMirrorCount(), 0);
    const auto chain = state.getChildWithName ("ZuzorudivChain");
    const auto ui = state.getChildWithName ("ZuzorudivUI");
    // A missing property converts to 0, so expecting version 1 also proves that the tree exists.
    // The child count alone would pass for an absent chain.
    EXPECT_EQ ((int)chain.getProperty ("version"), 1);
    EXPECT_EQ (chain.getNumChildren(), 0);
    EXPECT_EQ ((int)ui.getProperty ("version"), 1);
    EXPECT_EQ ((int)ui.getProperty ("focusedIndex"), -1);

    for (const auto* property : {"OSC1_FORGE_JSON", "OSC2_FORGE_JSON"})
    {
        const auto json = state.getProperty (property).toString();
        EXPECT_TRUE (json.contains ("\r\n")) << "written in the multi-line form";
        const auto design = juce::JSON::parse (json)["OrluneForgePreset"];
        EXPECT_EQ (design["presetName"].toString(), "Init");
        EXPECT_EQ ((double)design["xyPadX"], 0.5);
        EXPECT_EQ ((double)design["xyPadY"], 0.5);
        EXPECT_EQ ((int)design["snapshotSchemaVersion"], 2);
        EXPECT_EQ (design["finishMode"].toString(), "standard");
        EXPECT_EQ ((double)design["zStart"], 0.0);
        EXPECT_EQ ((double)design["zEnd"], 1.0);
        // A value that is not an array has size 0, so this ASSERT also guards the pointer
        // dereferenced in the loop below.
        ASSERT_EQ (design["corners"].size(), 4);
        for (const auto& corner : *design["corners"].getArray())
        {
            EXPECT_EQ (corner["recipe"].toString(), "Classic Saw");
            EXPECT_EQ (corner["tweaks"].size(), 0);
        }
        // JUCE keeps an object's properties in the order they were parsed, so the names at
        // positions 0 and 7 pin the written key order and not just the content.
        const auto keys = design.getDynamicObject()->getProperties();
        EXPECT_EQ (keys.getName (0).toString(), "presetName");
        EXPECT_EQ (keys.getName (7).toString(), "corners");
    }

    EXPECT_EQ (manager.getHistory().getEntries().back().name, "Init");
    EXPECT_FALSE (manager.getDirtyTracker().isDirty());

    // One step, recorded before the reset, leads back.
    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps + 1);
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().back().key, before.key);
    processor.soundState().undoHistory().undo();
    // Rack module ids are removed from both sides, so the comparison does not depend on which ids
    // the modules carry after the undo.
    expectSameSound (orlune::test::withoutRackModuleIds (processor.createCanonicalFullSoundState()),
                     orlune::test::withoutRackModuleIds (orlune::test::fromBlob (before.blob)));
    EXPECT_EQ (processor.getZuzorudivEngine()->getMirrorCount(), 2);
    EXPECT_EQ (processor.getKeySealController().listLocks (64).size(), 1u);
}

TEST (PresetManagerInitPatch, RecordsNoStepWhenTheSoundIsAlreadyTheNewestStep)
{
    MirewhelpAudioProcessor processor;
    setNative (processor, "FILTER1_CUTOFF", 333.0f);
    // Not const, because the blob and the key are moved out of it on the next line. That commit
    // makes the current sound the newest step, so a load that recorded it again would raise the
    // count to 2.
    auto now = processor.captureUndoSnapshot();
    processor.commitStagedUndoSnapshot ({std::move (now.blob), std::move (now.key)});
    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 1u);

    processor.getPresetManager().loadInitPreset();
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 1u);
    EXPECT_EQ (processor.getPresetManager().getCurrentPresetName(), "Init");
}

TEST (PresetManagerInitPatch, DoesNothingWithoutTheStateAuthority)
{
    MirewhelpAudioProcessor processor;
    setNative (processor, "FILTER1_CUTOFF", 333.0f);
    const auto before = processor.captureUndoSnapshot().key;

    // Held on the same thread while the init load runs, so the load finds the authority taken. The
    // token is handed back before the checks.
    const auto token = processor.beginStateAuthorityTransaction (MirewhelpAudioProcessor::StateAuthorityTransactionKind::Undo);
    processor.getPresetManager().loadInitPreset();
    processor.finishStateAuthorityTransaction (token);

    EXPECT_EQ (processor.captureUndoSnapshot().key, before);
    EXPECT_TRUE (processor.soundState().undoHistory().getUndoStack().empty());
    EXPECT_TRUE (processor.getPresetManager().getHistory().getEntries().empty());
}
