#include <gtest/gtest.h>

#include "processor/state/FxRackStateTrees.h"
#include "processor/state/FxStateTestSupport.h"
#include "processor/state/undo/ScopedNonParameterUndoTransaction.h"
#include "processor/state/restore/StateSyncParameterWrites.h"
#include "processor/state/undo/UndoHistory.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <tuple>

using namespace orlune::test;

namespace
{
const juce::StringArray kTypeNames{"Distortion", "EQ",       "Delay", "Reverb",   "Chorus",  "Phaser",
                                   "Parallax",   "Rerarera", "Prism", "Dynamics", "OrluneEQ"};

// Restores the processor's own state with its chain tree replaced (removed when invalid).
void restoreWithChain (MirewhelpAudioProcessor& processor, const juce::ValueTree& chain)
{
    auto state = processor.createCanonicalFullSoundState();
    setChild (state, "ZuzorudivChain", chain);
    hostRestore (processor, toBlob (state));
}

juce::ValueTree moduleStates (MirewhelpAudioProcessor& processor)
{
    return processor.getValueTreeState().state.getChildWithName ("ZuzorudivModuleStates");
}

ZuzorudivEngine& rackOf (MirewhelpAudioProcessor& processor)
{
    return *processor.getZuzorudivEngine();
}
} // namespace

TEST (FxRackState, ModuleStatesOfAnEmptyRackAreOneCompleteTreeKeptLast)
{
    MirewhelpAudioProcessor processor;
    auto& state = processor.getValueTreeState().state;
    EXPECT_EQ (state.getChildWithName ("ZuzorudivChain").getNumChildren(), 0);
    EXPECT_EQ ((int)state.getChildWithName ("ZuzorudivUI").getProperty ("focusedIndex"), -1);

    // A second tree of the same type, and a child after it, as an edit might leave them.
    state.appendChild (juce::ValueTree ("ZuzorudivModuleStates"), nullptr);
    state.appendChild (juce::ValueTree ("SomethingLater"), nullptr);
    const auto blob = processor.createCanonicalFullSoundBlob();
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), blob) << "two snapshots of one sound agree";

    // The save snapshots into its copy; the snapshot of the live state does the same there.
    processor.syncZuzorudivModuleStateTreeToEngine();
    for (const auto& tree : {fromBlob (blob), state})
    {
        int count = 0;
        for (const auto& child : tree)
            count += child.hasType ("ZuzorudivModuleStates") ? 1 : 0;
        EXPECT_EQ (count, 1);
        const auto states = tree.getChild (tree.getNumChildren() - 1);
        ASSERT_TRUE (states.hasType ("ZuzorudivModuleStates"));
        EXPECT_EQ ((int)states.getProperty ("version"), 1);
        EXPECT_EQ (states.getNumChildren(), 0);
        EXPECT_EQ (states.getNumProperties(), 12);
        for (const auto& type : kTypeNames)
            EXPECT_EQ ((int)states.getProperty ("activeOrdinal_" + type, 0), -1) << type;
    }
}

TEST (FxRackState, TheRebuildPlaysTheChainTreesSlotsItCanBuild)
{
    MirewhelpAudioProcessor processor;
    auto& rack = rackOf (processor);

    // Without a chain tree: the six classic effects in lanes 0 to 5, none bypassed.
    restoreWithChain (processor, {});
    std::vector<RackEntry> classic;
    for (const auto& [type, lane] : orlune::state::kClassicZuzorudivLayout)
        if (rackBuilds (type))
            classic.push_back ({type, lane, false});
    EXPECT_EQ (mirrorOf (rack), classic);

    // A chain tree without slots is an empty rack.
    restoreWithChain (processor, makeChain ({}));
    EXPECT_EQ (rack.getMirrorCount(), 0);

    // Slots the rack refuses take no position; a taken, missing or foreign lane becomes the
    // lowest free one; a missing "bypass" is active; a stored id is kept where the module can
    // have it (not another type's, not one taken) and is not needed.
    restoreWithChain (processor, makeChain ({{"Chorus", 3, 1, "Chorus_5"},
                                             {"Unknown", 0},
                                             {"eq", 1},
                                             {"", 2},
                                             {"Parallax-ish", 4},
                                             {"Phaser", {}, {}, "Chorus_5"},
                                             {"Distortion", 3, 0},
                                             {"EQ", 9, 1}}));
    EXPECT_EQ (mirrorOf (rack), (std::vector<RackEntry>{{"Chorus", 3, true},
                                                        {"Phaser", 0, false},
                                                        {"Distortion", 1, false},
                                                        {"EQ", 2, true}}));
    EXPECT_EQ (rack.getMirrorEntry (0).id, "Chorus_5");
    EXPECT_TRUE (rack.getMirrorEntry (1).id.startsWith ("Phaser_"));
    EXPECT_EQ (chainOf (rack), mirrorOf (rack));

    // Ten slots: the first eight play.
    std::vector<SlotSpec> ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back ({i < 8 ? "EQ" : "Chorus", i});
    restoreWithChain (processor, makeChain (ten));
    EXPECT_EQ (rack.getMirrorCount(), ZuzorudivEngine::kMaxModules);
    EXPECT_EQ (rack.getMirrorEntry (7).type, "EQ");
}

// A state without lane parameters takes its module values from the module states: by
// position and type first (a rebuilt module has a new id), else by id.
TEST (FxRackState, StatesWithoutLaneParametersTakeModuleValuesByPositionAndType)
{
    for (const juce::String type : {"Delay", "Chorus"})
    {
        if (!rackBuilds (type))
            continue;
        const juce::String global = type == "Delay" ? "DELAY_TIME" : "CHORUS_RATE";
        const juce::String lane = type == "Delay" ? "zuzorudiv_2_delay_time" : "zuzorudiv_2_chorus_rate";
        const float stored = type == "Delay" ? 640.0f : 3.5f;

        MirewhelpAudioProcessor processor;
        auto state = processor.createCanonicalFullSoundState();
        removeClassicLaneParameters (state);
        setChild (state, "ZuzorudivChain", makeChain ({{"Distortion", 0}, {"EQ", 1}, {type, 2}}));

        juce::ValueTree states ("ZuzorudivModuleStates");
        states.setProperty ("version", 1, nullptr);
        for (const auto& [id, moduleType] : {std::pair{"Distortion_41", "Distortion"}, {"Phaser_42", "Phaser"}})
        {
            juce::ValueTree moduleState ("ModuleState");
            moduleState.setProperty ("id", id, nullptr);
            moduleState.setProperty ("type", moduleType, nullptr);
            states.appendChild (moduleState, nullptr);
        }
        states.getChild (0).setProperty ("DIST_DRIVE", 21.0, nullptr);
        juce::ValueTree third ("ModuleState");
        third.setProperty ("id", type + "_43", nullptr);
        third.setProperty ("type", type, nullptr);
        third.setProperty (global, stored, nullptr);
        states.appendChild (third, nullptr);
        setChild (state, "ZuzorudivModuleStates", states);

        hostRestore (processor, toBlob (state));
        EXPECT_FLOAT_EQ (nativeValue (processor, lane), stored) << type;
        EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_0_dist_drive"), 21.0f) << type;

        // The module states now name the rebuilt modules.
        const auto written = moduleStates (processor);
        ASSERT_EQ (written.getNumChildren(), 3);
        EXPECT_EQ (written.getChild (2).getProperty ("id").toString(), rackOf (processor).getMirrorEntry (2).id);
        EXPECT_FLOAT_EQ ((float)written.getChild (2).getProperty (global), stored);
    }
}

// A module value of a state from before the lanes that is no number (every spelling JUCE reads
// as one) reached the lane as it was: "nan" left the lane and what the audio reads NaN, "inf"
// and "-inf" the two ends of the range. Each gives the lane its default, and what is stored
// again is a number.
TEST (FxRackState, ModuleValuesThatAreNoNumberGiveTheLanesTheirDefaults)
{
    if (!rackBuilds ("Delay"))
        GTEST_SKIP() << "this build has no delay module";
    const std::pair<const char*, const char*> lanes[] = {{"DIST_DRIVE", "zuzorudiv_0_dist_drive"},
                                                         {"DELAY_TIME", "zuzorudiv_2_delay_time"}};
    for (const juce::String stored : {"nan", "NaN", " nan", "-nan", "+nan", "nan(1)", "inf", "+inf", "INF", "Infinity",
                                      "-inf", "-INF", "1e999", "-1e999"})
    {
        SCOPED_TRACE (stored.toStdString());
        MirewhelpAudioProcessor processor;
        auto state = processor.createCanonicalFullSoundState();
        removeClassicLaneParameters (state);
        setChild (state, "ZuzorudivChain", makeChain ({{"Distortion", 0}, {"EQ", 1}, {"Delay", 2}}));
        juce::ValueTree states ("ZuzorudivModuleStates");
        states.setProperty ("version", 1, nullptr);
        for (const auto& [id, type, global] : {std::tuple{"Distortion_41", "Distortion", "DIST_DRIVE"},
                                               {"EQ_42", "EQ", ""}, {"Delay_43", "Delay", "DELAY_TIME"}})
        {
            juce::ValueTree moduleState ("ModuleState");
            moduleState.setProperty ("id", id, nullptr);
            moduleState.setProperty ("type", type, nullptr);
            if (*global != 0)
                moduleState.setProperty (global, stored, nullptr);
            states.appendChild (moduleState, nullptr);
        }
        setChild (state, "ZuzorudivModuleStates", states);

        hostRestore (processor, toBlob (state));
        for (const auto& [global, lane] : lanes)
        {
            auto* parameter = processor.getValueTreeState().getParameter (lane);
            EXPECT_FLOAT_EQ (nativeValue (processor, lane), parameter->convertFrom0to1 (parameter->getDefaultValue()))
                << lane;
            EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << lane;
        }
        const auto saved = processor.createCanonicalFullSoundState().getChildWithName ("ZuzorudivModuleStates");
        for (const auto& moduleState : saved)
            for (const auto& [global, lane] : lanes)
            {
                if (moduleState.hasProperty (global))
                {
                    EXPECT_TRUE (std::isfinite ((double) moduleState.getProperty (global))) << global;
                }
            }
    }
}

TEST (FxRackState, StatesWithLaneParametersKeepThemButTakeTheShownInstances)
{
    MirewhelpAudioProcessor processor;
    auto state = processor.createCanonicalFullSoundState();
    paramChild (state, "zuzorudiv_3_reverb_size").setProperty ("value", 0.25, nullptr);
    paramChild (state, "zuzorudiv_2_chorus_rate").setProperty ("value", 1.5, nullptr);
    setChild (state, "ZuzorudivChain", makeChain ({{"Chorus", 1}, {"Chorus", 2}, {"Phaser", 4}}));

    juce::ValueTree states ("ZuzorudivModuleStates");
    states.setProperty ("version", 1, nullptr);
    states.setProperty ("activeOrdinal_Chorus", 1, nullptr);
    states.setProperty ("activeOrdinal_Phaser", 1, nullptr);
    juce::ValueTree chorus ("ModuleState");
    chorus.setProperty ("id", "Chorus_0", nullptr);
    chorus.setProperty ("type", "Chorus", nullptr);
    chorus.setProperty ("CHORUS_RATE", 9.0, nullptr);
    states.appendChild (chorus, nullptr);
    states.appendChild (chorus.createCopy(), nullptr);
    setChild (state, "ZuzorudivModuleStates", states);

    hostRestore (processor, toBlob (state));
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_2_chorus_rate"), 1.5f);
    EXPECT_FLOAT_EQ (nativeValue (processor, "zuzorudiv_3_reverb_size"), 0.25f);

    auto& rack = rackOf (processor);
    EXPECT_EQ (rack.getEditorTargetIndex (ZuzorudivEngine::typeToEditorTargetIndex ("Chorus")), 1);
    EXPECT_EQ (rack.getEditorTargetIndex (ZuzorudivEngine::typeToEditorTargetIndex ("Phaser")), -1) << "one Phaser";
    EXPECT_EQ (rack.getEditorTargetModuleForType ("Chorus"), rack.getMirrorEntry (1).module);
    EXPECT_EQ ((int)moduleStates (processor).getProperty ("activeOrdinal_Chorus"), 1);
    EXPECT_EQ ((int)moduleStates (processor).getProperty ("activeOrdinal_Phaser"), 0)
        << "the snapshot names the instance the rack shows for a type it holds";
}

// A dynamic EQ's module state carries its lane, the owner its chain slot names and its 56
// fields under their "OEQ_" names, on top of what its earlier state held.
TEST (FxRackState, ADynamicEqSnapshotKeepsItsOwnerAndEarlierProperties)
{
    MirewhelpAudioProcessor processor;
    const auto id = processor.insertModuleAt (0, "OrluneEQ");
    ASSERT_FALSE (id.isEmpty());
    const auto lane = rackOf (processor).getMirrorEntry (0).lane;
    const juce::String owner ("0123456789abcdef0123456789abcdef");

    auto& state = processor.getValueTreeState().state;
    juce::ValueTree slot ("Slot");
    slot.setProperty ("type", "OrluneEQ", nullptr);
    slot.setProperty ("namespaceLane", lane, nullptr);
    slot.setProperty ("oeqInstanceId", owner, nullptr);
    state.getChildWithName ("ZuzorudivChain").appendChild (slot, nullptr);

    juce::ValueTree states ("ZuzorudivModuleStates");
    juce::ValueTree earlier ("ModuleState");
    earlier.setProperty ("type", "OrluneEQ", nullptr);
    earlier.setProperty ("namespaceLane", lane, nullptr);
    earlier.setProperty ("oeqInstanceId", owner, nullptr);
    earlier.setProperty ("panelView", "bands", nullptr);
    states.appendChild (earlier, nullptr);
    setChild (state, "ZuzorudivModuleStates", states);

    const auto gainId = "zuzorudiv_" + juce::String (lane) + "_oeq_b2_gain";
    orlune::state::setParameterNativeValueForStateSync (processor.getValueTreeState(), gainId, 4.5f);
    processor.syncZuzorudivModuleStateTreeToEngine();

    auto written = moduleStates (processor).getChild (0);
    EXPECT_EQ (written.getProperty ("id").toString(), id);
    EXPECT_EQ ((int)written.getProperty ("namespaceLane"), lane);
    EXPECT_EQ (written.getProperty ("oeqInstanceId").toString(), owner);
    EXPECT_EQ (written.getProperty ("panelView").toString(), "bands");
    EXPECT_FLOAT_EQ ((float)written.getProperty ("OEQ_B2_GAIN"), 4.5f);
    EXPECT_EQ (written.getNumProperties(), 5 + 56);

    // Without an owner on its slot the EQ's state names none.
    slot.removeProperty ("oeqInstanceId", nullptr);
    processor.syncZuzorudivModuleStateTreeToEngine();
    written = moduleStates (processor).getChild (0);
    EXPECT_FALSE (written.hasProperty ("oeqInstanceId"));
    EXPECT_FLOAT_EQ ((float)written.getProperty ("OEQ_B2_GAIN"), 4.5f);
}

TEST (FxRackState, FocusShowsTheInstanceAndCopiesItsValuesToTheGlobalParameters)
{
    MirewhelpAudioProcessor processor;
    auto& rack = rackOf (processor);
    const auto first = processor.insertModuleAt (0, "Chorus");
    const auto second = processor.insertModuleAt (1, "Chorus");
    auto* rate = processor.getValueTreeState().getParameter ("zuzorudiv_1_chorus_rate");
    rate->setValueNotifyingHost (rate->convertTo0to1 (4.0f));
    const auto chorusIndex = ZuzorudivEngine::typeToEditorTargetIndex ("Chorus");

    processor.focusZuzorudivModule (second, "Chorus");
    EXPECT_EQ (rack.getEditorTargetIndex (chorusIndex), 1);
    EXPECT_EQ ((int)moduleStates (processor).getProperty ("activeOrdinal_Chorus"), 1);
    EXPECT_FLOAT_EQ (nativeValue (processor, "CHORUS_RATE"), 4.0f);

    // An id the rack does not hold changes no target but still stores the module values.
    rate->setValueNotifyingHost (rate->convertTo0to1 (2.0f));
    processor.focusZuzorudivModule ("Chorus_99", "Chorus");
    EXPECT_EQ (rack.getEditorTargetIndex (chorusIndex), 1);
    EXPECT_FLOAT_EQ ((float)moduleStates (processor).getChild (1).getProperty ("CHORUS_RATE"), 2.0f);

    // Empty arguments do nothing at all.
    rate->setValueNotifyingHost (rate->convertTo0to1 (6.0f));
    processor.focusZuzorudivModule ({}, "Chorus");
    processor.focusZuzorudivModule (first, {});
    EXPECT_FLOAT_EQ ((float)moduleStates (processor).getChild (1).getProperty ("CHORUS_RATE"), 2.0f);
    EXPECT_EQ (rack.getEditorTargetIndex (chorusIndex), 1);
}

TEST (FxRackState, GlobalParameterIdsOfEachTypeExistInTheLayout)
{
    MirewhelpAudioProcessor processor;
    const int counts[] = {7, 5, 44, 11, 5, 5, 9, 11, 8, 24, 0};
    for (int t = 0; t < kTypeNames.size(); ++t)
    {
        const auto ids = orlune::state::getZuzorudivParamIdsForType (kTypeNames[t]);
        EXPECT_EQ ((int)ids.size(), counts[t]) << kTypeNames[t];
        // The dynamics' fields have no global parameters: their IDs only name module-state
        // properties.
        for (const auto& id : ids)
            EXPECT_EQ (processor.getValueTreeState().getParameter (id) != nullptr, kTypeNames[t] != "Dynamics") << id;
    }
    EXPECT_EQ (orlune::state::getZuzorudivParamIdsForType ("Delay").back(), "DELAY_TAP_FB_8");
    EXPECT_TRUE (orlune::state::getZuzorudivParamIdsForType ("delay").empty());
}

// Three full rebuilds while the audio callback runs but renders no block queue more edits
// than the command ring holds: none is lost, and the blocks that follow play the last chain.
TEST (FxRackState, RebuildsQueuedBeyondTheRingAllReachTheAudioThread)
{
    MirewhelpAudioProcessor processor;
    auto& rack = rackOf (processor);
    const juce::StringArray types{"Distortion", "EQ", "Chorus", "Phaser"};
    const auto chainFor = [&] (int round)
    {
        std::vector<SlotSpec> slots;
        for (int i = 0; i < ZuzorudivEngine::kMaxModules; ++i)
            slots.push_back ({types[(i + round) % types.size()], (i + 3 * round) % 8, (i + round) % 3 == 0 ? 1 : 0});
        return makeChain (slots);
    };

    restoreWithChain (processor, chainFor (0)); // a full rack before audio starts
    processor.prepareToPlay (48000.0, 128);
    for (int round = 1; round <= 3; ++round)
        restoreWithChain (processor, chainFor (round));
    EXPECT_GT (rack.getQueuedCommandCount(), 63);

    std::vector<RackEntry> expected;
    for (const auto& slot : chainFor (3))
        expected.push_back ({slot["type"].toString(), slot["namespaceLane"], (int)slot["bypass"] != 0});
    EXPECT_EQ (mirrorOf (rack), expected);

    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    // Blocks until the queue is drained; the bound only keeps a fault from hanging the test.
    for (int i = 0; i < 400 && rack.getQueuedCommandCount() > 0; ++i)
    {
        processor.processBlock (buffer, midi);
        pumpMessagesFor (2 * ZuzorudivEngine::kCleanupIntervalMs);
    }
    processor.processBlock (buffer, midi);
    EXPECT_EQ (rack.getQueuedCommandCount(), 0);
    EXPECT_EQ (chainOf (rack), expected);
    for (int p = 0; p < rack.getMirrorCount(); ++p)
        EXPECT_EQ (rack.getChainEntry (p).id, rack.getMirrorEntry (p).id);
    processor.releaseResources();
}

// Host saves on another thread while the message thread edits the rack never read the
// rack's list there: the module states are snapshotted on the message thread, between two
// edits, so every saved sound holds the rack as it stood then (run under TSan).
TEST (FxRackState, HostSavesDuringRackEditsSnapshotTheRackBetweenEdits)
{
    MirewhelpAudioProcessor processor;
    // The parameter tree's first flush of its values into the state, now rather than on its
    // timer in the middle of the saves.
    processor.getValueTreeState().copyState();
    processor.insertModuleAt (0, "EQ");
    processor.syncZuzorudivModuleStateTreeToEngine();
    const auto betweenEdits = moduleStates (processor).createCopy();
    const auto chainBetweenEdits = slotsOf (processor.createCanonicalFullSoundState());
    ASSERT_EQ (chainBetweenEdits.size(), 1u);

    std::atomic<bool> stop{false}, finished{false};
    std::atomic<int> saves{0}, mismatches{0};
    std::thread host (
        [&]
        {
            while (!stop.load())
            {
                juce::MemoryBlock blob;
                processor.getStateInformation (blob);
                const auto saved = fromBlob (blob);
                if (!saved.getChildWithName ("ZuzorudivModuleStates").isEquivalentTo (betweenEdits) ||
                    slotsOf (saved) != chainBetweenEdits)
                    ++mismatches;
                ++saves;
            }
            finished = true;
        });

    // Each round's edits leave the rack as it was; the host's saves run between rounds.
    for (int round = 0; round < 400 && (round < 30 || saves.load() < 5); ++round)
    {
        const auto id = processor.insertModuleAt (round % 2, round % 3 == 0 ? "Chorus" : "Phaser");
        processor.setModuleBypass (id, true);
        processor.moveModule (0, 1);
        processor.removeModule (id);
        pumpMessagesFor (1);
    }
    stop = true;
    // The host may be waiting for one last copy from this thread.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return finished.load(); }));
    host.join();

    EXPECT_GE (saves.load(), 5);
    EXPECT_EQ (mismatches.load(), 0);

    // A save on the message thread snapshots the rack as it is now, and restores as it was.
    processor.setModuleBypass (processor.insertModuleAt (0, "Phaser"), true);
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    const auto saved = fromBlob (blob).getChildWithName ("ZuzorudivModuleStates");
    ASSERT_EQ (saved.getNumChildren(), 2);
    EXPECT_EQ (saved.getChild (0).getProperty ("type").toString(), "Phaser");
    const auto rack = mirrorOf (rackOf (processor));
    EXPECT_EQ (slotsOf (fromBlob (blob)), rack);

    MirewhelpAudioProcessor restored;
    hostRestore (restored, blob);
    EXPECT_EQ (mirrorOf (rackOf (restored)), rack);
    const auto restoredStates = moduleStates (restored);
    ASSERT_EQ (restoredStates.getNumChildren(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (restoredStates.getChild (i)["type"], saved.getChild (i)["type"]);
}

// Rack edits made through the processor reach the next save, each as one undo step: the saved
// chain names every module's type, lane and bypass in chain order, another processor restores
// exactly that rack from it, and undo takes the edits back one by one.
TEST (FxRackState, RackEditsThroughTheProcessorAreSavedAndUndoable)
{
    MirewhelpAudioProcessor processor, restored;
    auto& rack = rackOf (processor);
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"insert", [&] { processor.insertModuleAt (0, "Delay"); }},
        {"insert after", [&] { processor.insertModuleAt (1, "Reverb"); }},
        {"insert first", [&] { processor.insertModuleAt (0, "Chorus"); }},
        {"bypass", [&] { processor.setModuleBypass (rack.getMirrorEntry (1).id, true); }},
        {"move", [&] { processor.moveModule (0, 2); }},
        {"remove", [&] { processor.removeModule (rack.getMirrorEntry (0).id); }},
    };

    std::vector<std::vector<RackEntry>> before;
    for (const auto& [name, edit] : edits)
    {
        SCOPED_TRACE (name);
        before.push_back (mirrorOf (rack));
        edit();
        const auto now = mirrorOf (rack);
        ASSERT_NE (now, before.back());

        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        const auto saved = fromBlob (blob);
        EXPECT_EQ (slotsOf (saved), now);
        const auto chain = saved.getChildWithName ("ZuzorudivChain");
        for (int p = 0; p < rack.getMirrorCount(); ++p)
            EXPECT_EQ (chain.getChild (p)["id"].toString(), rack.getMirrorEntry (p).id);
        hostRestore (restored, blob);
        EXPECT_EQ (mirrorOf (rackOf (restored)), now);
        EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), before.size());
    }

    while (!before.empty())
    {
        processor.soundState().undoHistory().undo();
        ASSERT_TRUE (waitForStateLoadClear (processor));
        EXPECT_EQ (mirrorOf (rack), before.back()) << "undo of edit " << before.size();
        before.pop_back();
    }
    EXPECT_TRUE (processor.soundState().undoHistory().getUndoStack().empty());
}

// The rack editor's bypass button tells the rack before its own undo bracket opens: the
// bypass is still one undo step (recorded where the rack was told), the editor's bracket adds
// none, and undo brings the module back active.
TEST (FxRackState, ABypassToldBeforeTheEditorsBracketIsOneUndoStep)
{
    MirewhelpAudioProcessor processor;
    const auto id = processor.insertModuleAt (0, "Phaser");
    processor.syncZuzorudivChainTreeToEngine();
    const auto steps = processor.soundState().undoHistory().getUndoStack().size();

    processor.setModuleBypass (id, true);
    {
        const MirewhelpAudioProcessor::ScopedNonParameterUndoTransaction bracket (processor, "Zuzorudiv Bypass Module");
        processor.syncZuzorudivChainTreeToEngine();
    }
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps + 1);
    EXPECT_EQ (slotsOf (processor.getValueTreeState().state), (std::vector<RackEntry>{{"Phaser", 0, true}}));

    processor.soundState().undoHistory().undo();
    EXPECT_EQ (mirrorOf (rackOf (processor)), (std::vector<RackEntry>{{"Phaser", 0, false}}));
    EXPECT_EQ (slotsOf (processor.createCanonicalFullSoundState()), mirrorOf (rackOf (processor)));
}
