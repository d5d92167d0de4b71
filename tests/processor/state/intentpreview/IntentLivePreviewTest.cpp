/*
 * Applies candidate state trees to a live processor as intent previews and checks that the sound,
 * the rack, the preview record and the undo history come out right. A candidate is a copy of the
 * live state with some values replaced, so the differences are what the preview has to write. A
 * preview ends through a restore from a snapshot copied beforehand, through the rollback a failed
 * apply runs itself, or through a host restore. Tests that need a failing apply often pass a
 * candidate equal to the live sound, since a preview that writes nothing counts as failed. Where
 * the whole sound must return, a canonical blob taken before the preview is compared byte for byte
 * afterwards.
 */
#include <gtest/gtest.h>

#include "core/ZuzorudivParams.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/intentpreview/IntentStateTree.h"
#include "processor/state/intentpreview/PreviewRenderThread.h"
#include "processor/state/StateTestSupport.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/WallClockLimits.h"

#include <atomic>
#include <random>
#include <thread>

using namespace orlune::test;
using Diagnostics = MirewhelpAudioProcessor::IntentPreviewTransactionDiagnostics;

namespace
{
// Takes the value in the parameter's own units and sends it through the 0 to 1 form, so it can
// come back snapped or slightly rounded. Tests that rely on the exact number read it back first.
void setNative (MirewhelpAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Reads the value in the parameter's own units, not the 0 to 1 form. The id must exist: an unknown
// one yields a null pointer, which is dereferenced here.
float nativeOf (MirewhelpAudioProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

// A candidate: the live state with some values replaced.
juce::ValueTree candidateWith (MirewhelpAudioProcessor& processor,
                               std::initializer_list<std::pair<const char*, juce::var>> values)
{
    // A deep copy with the current parameter values flushed into it, so edits to the candidate
    // never reach the live tree.
    auto candidate = processor.getValueTreeState().copyState();
    for (const auto& [id, value] : values)
        paramChild (candidate, id).setProperty ("value", value, nullptr);
    return candidate;
}

// Leaves the candidate with no entry at all for the parameter, which is not the same as carrying
// its live value unchanged.
void removeParam (juce::ValueTree& state, const juce::String& id)
{
    state.removeChild (paramChild (state, id), nullptr);
}
} // namespace

// The preview writes two changed parameters while audio renders; the exact restore then
// brings back the whole sound, byte for byte, for pre-preview values that skewed ranges
// cannot reproduce through their normalised form.
TEST (IntentLivePreview, TwoChangedParametersPreviewLiveAndTheExactRestoreBringsBackTheSound)
{
    MirewhelpAudioProcessor processor;
    // Declared after the processor it is given, so it is destroyed first.
    RenderThread audio (processor);
    // The fixed seed repeats the same sequence from run to run, so the round number in a failure
    // message can be reproduced.
    std::mt19937 random (1);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    auto* attack = processor.getValueTreeState().getParameter ("ATTACK");

    for (int i = 0, rounds = roundsForBuild (200, 25); i < rounds; ++i)
    {
        // Gives each round a new starting value, at an arbitrary point of the range. It has to
        // come before the blob and the snapshot, which must both hold it.
        attack->setValueNotifyingHost (unit (random));
        const auto before = processor.createCanonicalFullSoundBlob();
        const auto snapshot = processor.getValueTreeState().copyState();

        // Cutoff falls between 200 and 19200 and attack between 0.001 and 3.901, below the 4.0
        // that a later test shows as the attack's upper clamp, so these values need no clamping.
        const auto candidate = candidateWith (processor, {{"FILTER1_CUTOFF", 200.0 + 19000.0 * unit (random)},
                                                          {"ATTACK", 0.001 + 3.9 * unit (random)}});
        juce::String report;
        Diagnostics diagnostics;
        ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (candidate, &report, &diagnostics)) << report;
        // The text around each number makes it match whole: 12 or 20 writes would not pass for 2.
        ASSERT_TRUE (report.contains ("\nattempted parameter writes: 2\nverified parameter writes: 2\n")) << report;
        EXPECT_EQ (diagnostics.previewApplyTouchedParamCount, 2);
        EXPECT_TRUE (processor.isIntentPreviewActive());

        ASSERT_TRUE (processor.restoreIntentStateSnapshotOnMessageThread (snapshot, &report)) << report;
        ASSERT_TRUE (report.endsWith ("; passed=true.")) << report;
        ASSERT_EQ (processor.createCanonicalFullSoundBlob(), before) << "value " << i;
    }
}

// Nothing to write is a failure, not an empty success. The apply then undoes itself, so the test
// makes no restore call of its own.
TEST (IntentLivePreview, ACandidateEqualToTheLiveSoundWritesNothingAndRollsBack)
{
    MirewhelpAudioProcessor processor;
    const auto before = processor.createCanonicalFullSoundBlob();

    juce::String report;
    Diagnostics diagnostics;
    EXPECT_FALSE (processor.applyIntentCandidateStateOnMessageThread (processor.getValueTreeState().copyState(), &report,
                                                                     &diagnostics));
    EXPECT_TRUE (report.contains ("attempted parameter writes: 0\n")) << report;
    EXPECT_TRUE (report.contains ("unchanged live value ATTACK")) << report;
    // One report carries both the failed apply and, under this heading, the rollback that followed
    // it.
    EXPECT_TRUE (report.contains ("Intent preview failure exact rollback report:\nExact APVTS transaction restore"));
    // These two flags together say that the rollback went through and the preview record was
    // emptied. A rollback that is refused leaves both false.
    EXPECT_TRUE (diagnostics.restoreAppliedOnFailure);
    EXPECT_TRUE (diagnostics.candidatePreviewStateCleared);
    EXPECT_FALSE (diagnostics.previewApplyPassed);
    EXPECT_FALSE (processor.isIntentPreviewActive());
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
    EXPECT_TRUE (waitForStateLoadClear (processor));
}

TEST (IntentLivePreview, AReverbTheRackLacksIsInsertedOnItsLaneAndTakenOutAgain)
{
    MirewhelpAudioProcessor processor;
    RenderThread audio (processor);
    auto& rack = *processor.getZuzorudivEngine();
    // Starting from an empty rack, a count of one after the preview can only be the inserted
    // reverb, and entry 0 must be it.
    ASSERT_EQ (rack.getMirrorCount(), 0);
    const auto before = processor.createCanonicalFullSoundBlob();
    const auto snapshot = processor.getValueTreeState().copyState();

    auto candidate = candidateWith (processor, {{"REVERB_MIX", 0.3}});
    removeParam (candidate, "REVERB_BYPASS");
    juce::String report;
    Diagnostics diagnostics;
    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (candidate, &report, &diagnostics)) << report;

    ASSERT_EQ (rack.getMirrorCount(), 1);
    const auto& reverb = rack.getMirrorEntry (0);
    EXPECT_EQ (reverb.type, "Reverb");
    // Chain position and lane are separate numbers: the module is first in the chain, at index 0,
    // yet sits on lane 3.
    EXPECT_EQ (reverb.lane, 3);
    // The candidate names the plain REVERB_MIX, while the inserted module has an id of its own for
    // that lane. Both must end at 0.3.
    const auto mixLane = Orlune::ZuzorudivParams::resolveLaneParamId (3, "Reverb", "REVERB_MIX");
    EXPECT_NEAR (nativeOf (processor, mixLane), 0.3f, 1.0e-6f);
    EXPECT_NEAR (nativeOf (processor, "REVERB_MIX"), 0.3f, 1.0e-6f);

    // The live state tree has to describe the same module as the engine, down to the module id, or
    // a saved session would differ from what is heard.
    const auto slot = processor.getValueTreeState().state.getChildWithName ("ZuzorudivChain").getChildWithName ("Slot");
    EXPECT_EQ (slot.getProperty ("type").toString(), "Reverb");
    EXPECT_EQ (slot.getProperty ("id").toString(), reverb.id);
    EXPECT_EQ ((int)slot.getProperty ("bypass"), 0);
    EXPECT_EQ ((int)slot.getProperty ("namespaceLane"), 3);
    EXPECT_TRUE (diagnostics.candidateMaterializedLiveValueChecks.contains ("inserted Zuzorudiv module Reverb=" + reverb.id));
    // The entry reads as requested id, lane id it was resolved to, then the value with six
    // decimals.
    EXPECT_TRUE (diagnostics.candidateMaterializedLiveValueChecks.contains ("REVERB_MIX=>" + mixLane + "=0.300000"));
    EXPECT_TRUE (diagnostics.zuzorudivProjectionApplied);
    EXPECT_EQ (processor.soundState().intentPreview().insertedModuleIds, juce::StringArray (reverb.id));
    EXPECT_TRUE (processor.soundState().intentPreview().touchedParamIds.contains (mixLane));

    // Restoring the snapshot and taking out the inserted module are two calls here, so the empty
    // rack and the equal blob are checked only after both.
    ASSERT_TRUE (processor.restoreIntentStateSnapshotOnMessageThread (snapshot, &report)) << report;
    processor.removeIntentPreviewInsertedZuzorudivModules();
    EXPECT_EQ (rack.getMirrorCount(), 0);
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
}

TEST (IntentLivePreview, AFullRackCannotTakeTheRequestedReverbAndThePreviewRollsBack)
{
    MirewhelpAudioProcessor processor;
    auto& rack = *processor.getZuzorudivEngine();
    // Fills each slot, with Chorus at even positions and Distortion at odd ones, lane equal to
    // position. No reverb is among them, so the candidate's request needs a slot that does not
    // exist.
    for (int i = 0; i < ZuzorudivEngine::kMaxModules; ++i)
        ASSERT_TRUE (rack.insertModuleAtWithLane (i, i % 2 == 0 ? "Chorus" : "Distortion", i).isNotEmpty());
    // The modules went straight into the engine, so the state tree is brought up to date before
    // the blob that the rollback is measured against.
    processor.syncZuzorudivModuleStateTreeToEngine();
    const auto before = processor.createCanonicalFullSoundBlob();

    // The attack change could be written on its own. Asking for it together with the impossible
    // reverb shows that a preview is all or nothing: the blob check covers the attack too.
    auto candidate = candidateWith (processor, {{"REVERB_MIX", 0.3}, {"ATTACK", 1.0}});
    removeParam (candidate, "REVERB_BYPASS");
    juce::String report;
    Diagnostics diagnostics;
    EXPECT_FALSE (processor.applyIntentCandidateStateOnMessageThread (candidate, &report, &diagnostics));
    EXPECT_EQ (diagnostics.previewApplyFirstFailure, "Cannot materialise requested Reverb: no Zuzorudiv slot is available.");
    // A module that cannot be inserted is listed among the failed parameters under a prefixed type
    // name, not under a parameter id.
    EXPECT_EQ (diagnostics.previewApplyFailedParamIds, juce::StringArray ("Zuzorudiv:Reverb"));
    EXPECT_TRUE (report.contains ("first failed parameter: Cannot materialise requested Reverb")) << report;
    EXPECT_TRUE (diagnostics.restoreAppliedOnFailure);
    EXPECT_FALSE (processor.isIntentPreviewActive());
    EXPECT_EQ (rack.getMirrorCount(), ZuzorudivEngine::kMaxModules);
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
}

// Values nobody asked to change stay as they are, even where the approved range would not
// hold them; what the candidate does change is brought into range as a toggle, a whole
// number (halves to even) or a clamp.
TEST (IntentLivePreview, OnlyChangedValuesAreClampedAndNonFiniteValuesCountAsMissing)
{
    MirewhelpAudioProcessor processor;
    // Set before the candidate is copied, so the candidate holds the same three values and they
    // count as unchanged.
    setNative (processor, "OSC1_ENGINE_TYPE", 2.0f);
    setNative (processor, "OSC1_WT_TABLE", 40.0f);
    setNative (processor, "MOD30_DST", 20.0f);
    // Without these checks a value already limited on the way in would make the later "stays"
    // expectations prove nothing.
    ASSERT_EQ (nativeOf (processor, "OSC1_WT_TABLE"), 40.0f);
    ASSERT_EQ (nativeOf (processor, "MOD30_DST"), 20.0f);

    struct Case
    {
        const char* id;
        double candidate;
        float expected;
    };
    // 0.5 switches the toggle on. 2.5 goes to 2 and 3.5 to 4, where rounding halves up would give
    // 3 and 4. Attack 9.0 stops at 4.0, and table 40 on oscillator 2 stops at 34, although
    // oscillator 1 keeps its untouched 40.
    const Case cases[] = {
        {"FILTER_LINK", 0.5, 1.0f},  {"FILTER1_TYPE", 2.5, 2.0f},     {"FILTER2_TYPE", 3.5, 4.0f},
        {"ATTACK", 9.0, 4.0f},       {"OSC2_WT_TABLE", 40.0, 34.0f},
    };
    auto candidate = processor.getValueTreeState().copyState();
    for (const auto& c : cases)
        paramChild (candidate, c.id).setProperty ("value", c.candidate, nullptr);
    // NaN is not written, clamped or treated as a failure: the parameter is reported as missing
    // from the candidate and keeps its live value.
    paramChild (candidate, "DECAY").setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
    const auto decay = nativeOf (processor, "DECAY");

    juce::String report;
    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (candidate, &report)) << report;
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (nativeOf (processor, c.id), c.expected) << c.id;
    EXPECT_EQ (nativeOf (processor, "OSC1_ENGINE_TYPE"), 2.0f) << "a sample oscillator stays one";
    EXPECT_EQ (nativeOf (processor, "OSC1_WT_TABLE"), 40.0f) << "a user table stays";
    EXPECT_EQ (nativeOf (processor, "MOD30_DST"), 20.0f) << "a route destination stays";
    EXPECT_EQ (nativeOf (processor, "DECAY"), decay);
    EXPECT_TRUE (report.contains ("candidate missing DECAY")) << report;
    // One write for each of the five cases. DECAY and the three values left alone add none.
    EXPECT_TRUE (report.contains ("attempted parameter writes: 5\n")) << report;
}

// Previews can be stacked without a restore between them. The point to return to stays the sound
// before the first, so a later failure undoes the earlier previews as well.
TEST (IntentLivePreview, AFailedSecondPreviewReturnsToTheSoundBeforeTheFirst)
{
    MirewhelpAudioProcessor processor;
    const auto before = processor.createCanonicalFullSoundBlob();

    juce::String report;
    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (candidateWith (processor, {{"ATTACK", 0.5}}), &report))
        << report;
    // Copied while the first preview is live, so it carries the attack of 0.5 and adds a reverb
    // and a new decay on top.
    auto second = candidateWith (processor, {{"REVERB_MIX", 0.3}, {"DECAY", 0.9}});
    removeParam (second, "REVERB_BYPASS");
    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (second, &report)) << report;
    EXPECT_EQ (processor.getZuzorudivEngine()->getMirrorCount(), 1);

    // Equal to the live sound: nothing written, so the preview fails and rolls back.
    EXPECT_FALSE (processor.applyIntentCandidateStateOnMessageThread (processor.getValueTreeState().copyState(), &report));
    // Here the rollback takes the module out itself, with no separate removal call as after a
    // snapshot restore.
    EXPECT_EQ (processor.getZuzorudivEngine()->getMirrorCount(), 0) << "the first previews' module is gone";
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
}

TEST (IntentLivePreview, ARollbackWhoseRestoreFailsKeepsThePreviewOpenForARetry)
{
    MirewhelpAudioProcessor processor;
    // Locks that do not compile: the pre-preview snapshot carries them, so the rollback's
    // restore is refused before it changes anything.
    juce::ValueTree keySeal ("KeySeal");
    keySeal.setProperty ("version", 99, nullptr);
    // Has to be in the live state before the first preview, because that is when the snapshot used
    // by the rollback is taken.
    processor.getValueTreeState().state.appendChild (keySeal, nullptr);
    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (candidateWith (processor, {{"ATTACK", 0.5}})));

    juce::String report;
    Diagnostics diagnostics;
    // A candidate equal to the live sound makes the apply fail, which starts the rollback that the
    // locks then refuse.
    EXPECT_FALSE (processor.applyIntentCandidateStateOnMessageThread (processor.getValueTreeState().copyState(), &report,
                                                                     &diagnostics));
    EXPECT_TRUE (report.contains ("Intent transaction Key Seal preflight failed: ")) << report;
    EXPECT_FALSE (diagnostics.restoreAppliedOnFailure);
    EXPECT_FALSE (diagnostics.candidatePreviewStateCleared);
    EXPECT_TRUE (processor.isIntentPreviewActive());
    // The snapshot and the touched ids are what a second attempt would need, so they must outlive
    // the refused rollback.
    EXPECT_TRUE (processor.soundState().intentPreview().snapshot.isValid());
    EXPECT_TRUE (processor.soundState().intentPreview().touchedParamIds.contains ("ATTACK"));
    EXPECT_FLOAT_EQ (nativeOf (processor, "ATTACK"), 0.5f) << "the failed restore changed nothing";
}

TEST (IntentLivePreview, PreviewsAndRollbacksRecordNoUndoStepButUserGesturesStillDo)
{
    MirewhelpAudioProcessor processor;
    dragParam (processor, "FILTER1_CUTOFF", {0.3f});
    // The gesture's step is waiting for its deferred commit when the preview starts.
    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (candidateWith (processor, {{"ATTACK", 0.5}})));
    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 1u) << "the waiting step was recorded first";
    // The key identifies the recorded step. Comparing it later shows that the single entry is
    // still the user's gesture, which the stack size alone would not.
    const auto steps = processor.soundState().undoHistory().getUndoStack().front().key;

    EXPECT_FALSE (processor.applyIntentCandidateStateOnMessageThread (processor.getValueTreeState().copyState()));
    ASSERT_TRUE (waitForStateLoadClear (processor));
    // Forces out any step still waiting to be committed, so one queued by the preview or its
    // rollback would be counted now and not slip past the check.
    processor.flushPendingUndoCommit();
    ASSERT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 1u);
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().front().key, steps);
    EXPECT_TRUE (processor.soundState().undoHistory().getRedoStack().empty());

    dragParam (processor, "FILTER2_CUTOFF", {0.6f});
    processor.flushPendingUndoCommit();
    EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), 2u) << "a gesture after the preview records its step";
}

TEST (IntentLivePreview, AHostRestoreEmptiesThePreviewRecordAlsoFromAHostSaveOnAnotherThread)
{
    MirewhelpAudioProcessor processor;
    const auto hostBlob = toBlob (processor.createCanonicalFullSoundState());
    const auto preview = [&]
    {
        // Picks an attack that surely differs from the live one: 0.5 when it is above 1.0,
        // otherwise 2.0. An equal value would write nothing and the preview would fail.
        ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (
            candidateWith (processor, {{"ATTACK", nativeOf (processor, "ATTACK") > 1.0f ? 0.5 : 2.0}})));
        ASSERT_TRUE (processor.isIntentPreviewActive());
    };

    preview();
    hostRestore (processor, hostBlob);
    EXPECT_FALSE (processor.isIntentPreviewActive());
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());

    // A host restore parked during a host save on the host's thread ends that save.
    preview();
    std::atomic<bool> done{false};
    std::thread host ([&]
                      {
                          // While this host save is open, the restore that follows is parked.
                          // Finishing the transaction with its token lets the restore go ahead.
                          const auto token = processor.beginStateAuthorityTransaction (
                              MirewhelpAudioProcessor::StateAuthorityTransactionKind::HostSave);
                          processor.setStateInformation (hostBlob.getData(), (int)hostBlob.getSize());
                          processor.finishStateAuthorityTransaction (token);
                          done.store (true);
                      });
    // Messages are pumped until the host thread is done, and only then is it joined. Blocking in
    // the join at once would stall any work that thread hands to the message thread.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return done.load(); }));
    host.join();
    EXPECT_FALSE (processor.isIntentPreviewActive());
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), hostBlob) << "the parked restore went live";
}

// A hundred preview and restore cycles while audio renders: the audio thread allocates
// nothing. The worst block time is printed beside an idle run's for the record.
TEST (IntentLivePreview, AudioThreadAllocatesNothingDuringPreviewsAndRestores)
{
    // The idle run has its own scope, so its processor and render thread are gone before the
    // measured pair starts. 400 blocks of 256 samples are about 2.1 seconds of audio at 48 kHz.
    double idleWorstMs = 0.0;
    {
        MirewhelpAudioProcessor processor;
        RenderThread audio (processor);
        audio.waitForBlocks (400);
        idleWorstMs = audio.worstBlockMs.load();
    }

    MirewhelpAudioProcessor processor;
    RenderThread audio (processor);
    audio.waitForBlocks (10);
    // One snapshot serves all the rounds, since each restore returns to it before the next preview
    // starts.
    const auto snapshot = processor.getValueTreeState().copyState();
    for (int i = 0; i < 100; ++i)
    {
        // Cutoff climbs from 300 to 5250 and attack from 0.01 to 1.0, so each round asks for
        // values the round before did not use.
        auto candidate = candidateWith (processor, {{"FILTER1_CUTOFF", 300.0 + 50.0 * i}, {"ATTACK", 0.01 + 0.01 * i}});
        // Odd rounds also insert a reverb and take it out again, so changes to the rack are
        // covered as well as plain parameter writes.
        if (i % 2 == 1)
        {
            paramChild (candidate, "REVERB_MIX").setProperty ("value", 0.3, nullptr);
            removeParam (candidate, "REVERB_BYPASS");
        }
        juce::String report;
        ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (candidate, &report)) << report;
        // Lets audio render with the preview in place. Without the wait, a whole preview and
        // restore could pass between two blocks and the audio thread would never meet it.
        audio.waitForBlocks (2);
        ASSERT_TRUE (processor.restoreIntentStateSnapshotOnMessageThread (snapshot, &report)) << report;
        processor.removeIntentPreviewInsertedZuzorudivModules();
        audio.waitForBlocks (2);
    }
    // Runs what the cycles left for the message thread, then renders a few more blocks so that its
    // effect on the audio thread is counted too.
    pumpMessagesFor (50);
    audio.waitForBlocks (4);

    // Only the allocation count is a condition. Block times depend on the machine and its load, so
    // they are printed and not checked.
    EXPECT_EQ (audio.allocations.load(), 0u);
    std::printf ("[ worst block ] idle %.3f ms, during previews %.3f ms (256 samples at 48 kHz)\n", idleWorstMs,
                 audio.worstBlockMs.load());
}
