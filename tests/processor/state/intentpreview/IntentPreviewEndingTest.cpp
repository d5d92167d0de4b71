#include <gtest/gtest.h>

#include "core/ParamIDs.h"
#include "keyseal/KeySealIds.h"
#include "processor/ProcessorTestSupport.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/state/FxStateTestSupport.h"
#include "processor/state/intentpreview/IntentStateTree.h"
#include "processor/state/intentpreview/PreviewRenderThread.h"
#include "support/SeededSystemRandom.h"

#include <cstring>
#include <thread>

using namespace orlune::test;
using Diagnostics = MirewhelpAudioProcessor::IntentPreviewTransactionDiagnostics;

namespace
{
// The canonical blob without the rack's module ids, which a rebuild of the rack renews.
juce::MemoryBlock soundOf (MirewhelpAudioProcessor& processor)
{
    return toBlob (withoutRackModuleIds (fromBlob (processor.createCanonicalFullSoundBlob())));
}

// The hash the prompt panel compares: of the live parameter tree as it stands.
juce::String liveTreeHashOf (MirewhelpAudioProcessor& processor)
{
    return orlune::state::hashIntentValueTree (processor.getValueTreeState().copyState());
}

// A whole candidate sound: the live canonical state with some native values replaced.
juce::ValueTree fullCandidate (MirewhelpAudioProcessor& processor,
                               std::initializer_list<std::pair<const char*, double>> values)
{
    auto candidate = processor.createCanonicalFullSoundState();
    for (const auto& [id, value] : values)
        paramChild (candidate, id).setProperty ("value", value, nullptr);
    return candidate;
}

// A candidate for the live path: the parameter state with some native values replaced.
juce::ValueTree liveCandidate (MirewhelpAudioProcessor& processor,
                               std::initializer_list<std::pair<const char*, double>> values)
{
    auto candidate = processor.getValueTreeState().copyState();
    for (const auto& [id, value] : values)
        paramChild (candidate, id).setProperty ("value", value, nullptr);
    return candidate;
}

// Per-note locks of a schema this build cannot compile.
juce::ValueTree uncompilableLocks()
{
    juce::ValueTree locks (ORLUNE::KeySeal::Ids::keySeal);
    locks.setProperty (ORLUNE::KeySeal::Ids::version, 2, nullptr);
    return locks;
}

juce::ValueTree withUncompilableLocks (juce::ValueTree state)
{
    state.appendChild (uncompilableLocks(), nullptr);
    return state;
}

// A sound with an FX module in its rack, so restores rebuild a rack that is not empty.
void addChorus (MirewhelpAudioProcessor& processor)
{
    auto state = stateWithParam (processor, "ATTACK", 0.3f);
    setChild (state, "ZuzorudivChain", makeChain ({{"Chorus", 4}}));
    hostRestore (processor, toBlob (state));
    ASSERT_EQ (processor.getZuzorudivEngine()->getMirrorCount(), 1);
}
} // namespace

// Full previews (alone or after a live one) come back, through the canonical restore, to the
// sound from before the first of them, and the live tree reads exactly as before although the
// rebuilt rack has new instance ids; with nothing open there is nothing to restore.
TEST (IntentPreviewRestore, FullPreviewsComeBackToTheSoundBeforeTheFirstPreview)
{
    MirewhelpAudioProcessor processor;
    addChorus (processor);
    const auto before = soundOf (processor);
    const auto treeBefore = liveTreeHashOf (processor);

    struct Case
    {
        const char* what;
        bool liveFirst;
    };
    for (const auto& c : {Case{"full, full", false}, Case{"live, full", true}})
    {
        juce::String text;
        if (c.liveFirst)
            ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (liveCandidate (processor, {{"DECAY", 1.5}}),
                                                                            &text))
                << text;
        else
            ASSERT_TRUE (processor.applyIntentFullCandidateStateOnMessageThread (
                fullCandidate (processor, {{"FILTER1_CUTOFF", 700.0}}), &text))
                << text;
        ASSERT_TRUE (processor.applyIntentFullCandidateStateOnMessageThread (
            fullCandidate (processor, {{"DECAY", 2.5}, {"REVERB_MIX", 0.4}}), &text))
            << c.what << ": " << text;
        EXPECT_EQ (text, "Loaded full candidate preset via the controlled canonical SOUND state path. All FX, wavetables "
                         "and Dedav content are live and audible.");
        EXPECT_TRUE (processor.soundState().intentPreview().fullPresetPreviewActive) << c.what;
        EXPECT_NE (soundOf (processor), before) << c.what;

        Diagnostics diagnostics;
        ASSERT_TRUE (processor.restoreIntentPreviewStateOnMessageThread (&text, &diagnostics)) << c.what << ": " << text;
        EXPECT_EQ (text, "Restored the full pre-preview plugin SOUND state.") << c.what;
        EXPECT_TRUE (diagnostics.previewApplyPassed && diagnostics.previewApplyVerified) << c.what;
        EXPECT_TRUE (diagnostics.candidatePreviewStateCleared) << c.what;
        EXPECT_TRUE (diagnostics.postPreviewSnapshotHash.startsWith ("sha256:")) << c.what;
        EXPECT_FALSE (processor.isIntentPreviewActive()) << c.what;
        EXPECT_TRUE (processor.soundState().intentPreview().isEmpty()) << c.what;
        EXPECT_EQ (soundOf (processor), before) << c.what;
        EXPECT_EQ (liveTreeHashOf (processor), treeBefore) << c.what;
        EXPECT_EQ (processor.getZuzorudivEngine()->getMirrorCount(), 1) << c.what;
    }

    juce::String text;
    Diagnostics diagnostics;
    diagnostics.previewApplyPassed = true;
    diagnostics.previewApplyFirstFailure = "stale";
    EXPECT_FALSE (processor.restoreIntentPreviewStateOnMessageThread (&text, &diagnostics));
    EXPECT_EQ (text, "No intent preview snapshot is available to restore.");
    EXPECT_FALSE (diagnostics.previewApplyPassed);
    EXPECT_TRUE (diagnostics.previewApplyFirstFailure.isEmpty());
}

// A tree that never went through a load (a new instance) comes back as it was too, without the
// sample slots, tables' stable ids and law stamp a load writes into it.
TEST (IntentPreviewRestore, ANeverLoadedTreeComesBackAsItWas)
{
    MirewhelpAudioProcessor processor;
    const auto tree = processor.getValueTreeState().copyState();
    ASSERT_TRUE (processor.applyIntentFullCandidateStateOnMessageThread (fullCandidate (processor, {{"DECAY", 2.5}})));
    ASSERT_TRUE (processor.restoreIntentPreviewStateOnMessageThread());
    const auto after = processor.getValueTreeState().copyState();
    EXPECT_FALSE (after.hasProperty ("cutoffEnvLawVersion"));
    EXPECT_EQ (after.getNumChildren(), tree.getNumChildren());
    EXPECT_EQ (orlune::state::hashIntentValueTree (after), orlune::state::hashIntentValueTree (tree));
}

// The live path restores the parameter state exactly and takes the inserted module out; no
// rebuild gives the rack fresh ids, so the whole sound is byte for byte the one from before.
TEST (IntentPreviewRestore, ALivePreviewThatInsertedAReverbIsUndoneExactly)
{
    MirewhelpAudioProcessor processor;
    const auto before = processor.createCanonicalFullSoundBlob();
    auto candidate = liveCandidate (processor, {{"REVERB_MIX", 0.3}});
    candidate.removeChild (paramChild (candidate, "REVERB_BYPASS"), nullptr);
    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (candidate));
    ASSERT_EQ (processor.getZuzorudivEngine()->getMirrorCount(), 1);

    juce::String text;
    Diagnostics diagnostics;
    ASSERT_TRUE (processor.restoreIntentPreviewStateOnMessageThread (&text, &diagnostics)) << text;
    EXPECT_TRUE (text.startsWith ("Exact APVTS transaction restore expectedHash=sha256:")) << text;
    EXPECT_TRUE (text.endsWith ("; passed=true.")) << text;
    EXPECT_GE (diagnostics.previewApplyTouchedParamCount, 1);
    EXPECT_TRUE (diagnostics.candidatePreviewStateCleared);
    EXPECT_EQ (processor.getZuzorudivEngine()->getMirrorCount(), 0);
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
}

// Accept keeps the previewed sound as it is and ends the preview; each refusal changes nothing.
TEST (IntentPreviewAccept, KeepsTheCandidateAndEndsThePreviewOrRefuses)
{
    MirewhelpAudioProcessor processor;
    juce::String text;

    EXPECT_FALSE (processor.acceptIntentPreviewOnMessageThread (&text));
    EXPECT_EQ (text, "No active intent preview can be accepted.");

    struct Case
    {
        bool full;
        const char* report;
    };
    const Case cases[] = {
        {false, "Intent preview accepted. Snapshot cleared; current live APVTS state is kept."},
        {true, "Intent preview accepted (full preset). Current loaded state is kept."},
    };
    for (const auto& c : cases)
    {
        const bool previewed =
            c.full ? processor.applyIntentFullCandidateStateOnMessageThread (fullCandidate (processor, {{"DECAY", 2.0}}))
                   : processor.applyIntentCandidateStateOnMessageThread (liveCandidate (processor, {{"DECAY", 1.0}}));
        ASSERT_TRUE (previewed) << c.report;

        // Off the message thread nothing happens.
        std::thread worker ([&] { EXPECT_FALSE (processor.acceptIntentPreviewOnMessageThread (&text)); });
        worker.join();
        EXPECT_EQ (text, "Intent preview accept must run on the message thread.");
        EXPECT_TRUE (processor.isIntentPreviewActive());

        const auto candidate = processor.createCanonicalFullSoundBlob();
        ASSERT_TRUE (processor.acceptIntentPreviewOnMessageThread (&text));
        EXPECT_EQ (text, c.report);
        EXPECT_FALSE (processor.isIntentPreviewActive());
        EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
        EXPECT_EQ (processor.createCanonicalFullSoundBlob(), candidate);
        ASSERT_TRUE (waitForStateLoadClear (processor));
    }
}

// A candidate whose locks do not compile is refused before anything changes: the sound and a
// live preview open before it stay as they were, and the failure names its stage.
TEST (IntentFullPreview, ACandidateRefusedBeforeItWentLiveChangesNothing)
{
    MirewhelpAudioProcessor processor;
    const auto bad = withUncompilableLocks (fullCandidate (processor, {{"DECAY", 2.0}}));
    const auto expected = juce::String ("Intent full-preset preview failed at KEYSEAL_PREPARE_SYNC: Key Seal compile: "
                                        "unsupported schema version 2.");

    juce::String text;
    const auto before = processor.createCanonicalFullSoundBlob();
    EXPECT_FALSE (processor.applyIntentFullCandidateStateOnMessageThread (bad, &text));
    EXPECT_EQ (text, expected);
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);

    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (liveCandidate (processor, {{"ATTACK", 0.5}})));
    const auto previewed = processor.createCanonicalFullSoundBlob();
    const auto snapshotBefore = orlune::test::toBlob (processor.soundState().intentPreview().snapshot);
    EXPECT_FALSE (processor.applyIntentFullCandidateStateOnMessageThread (bad, &text));
    EXPECT_EQ (text, expected);
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), previewed);
    const auto& record = processor.soundState().intentPreview();
    EXPECT_TRUE (record.snapshotActive);
    EXPECT_FALSE (record.fullPresetPreviewActive);
    EXPECT_EQ (orlune::test::toBlob (record.snapshot), snapshotBefore);
    EXPECT_TRUE (record.touchedParamIds.contains ("ATTACK"));

    ASSERT_TRUE (processor.restoreIntentPreviewStateOnMessageThread (&text)) << text;
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
}

// A host restore that supersedes a full preview or its restore ends the preview; a full
// restore that fails on its own keeps the preview open.
TEST (IntentFullPreview, SupersededPreviewsAndRestoresEndThePreviewFailedRestoresKeepIt)
{
    MirewhelpAudioProcessor processor;
    const auto hostSound = toBlob (stateWithParam (processor, "FILTER1_CUTOFF", 900.0f));
    juce::String text;
    {
        SupersedeWhenLive supersede (processor, hostSound);
        EXPECT_FALSE (processor.applyIntentFullCandidateStateOnMessageThread (
            fullCandidate (processor, {{"DECAY", 2.0}}), &text));
    }
    EXPECT_EQ (text, "Intent full-preset preview superseded by newer session state.");
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), hostSound) << "the host's sound went live";

    ASSERT_TRUE (processor.applyIntentFullCandidateStateOnMessageThread (fullCandidate (processor, {{"DECAY", 2.0}})));
    Diagnostics diagnostics;
    {
        SupersedeWhenLive supersede (processor, hostSound);
        EXPECT_FALSE (processor.restoreIntentPreviewStateOnMessageThread (&text, &diagnostics));
    }
    EXPECT_EQ (text, "Intent full-preview restore superseded by newer session state.");
    EXPECT_EQ (diagnostics.previewApplyFirstFailure, "Superseded by newer session state.");
    EXPECT_TRUE (diagnostics.candidatePreviewStateCleared);
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());

    // A sound whose own locks do not compile cannot be brought back by the canonical restore.
    processor.getValueTreeState().state.appendChild (uncompilableLocks(), nullptr);
    auto candidate = fullCandidate (processor, {{"DECAY", 2.0}});
    candidate.removeChild (candidate.getChildWithName (ORLUNE::KeySeal::Ids::keySeal), nullptr);
    ASSERT_TRUE (processor.applyIntentFullCandidateStateOnMessageThread (candidate, &text)) << text;
    const auto previewed = processor.createCanonicalFullSoundBlob();
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        EXPECT_FALSE (processor.restoreIntentPreviewStateOnMessageThread (&text, &diagnostics));
        EXPECT_EQ (text, "Intent full-preview restore failed at KEYSEAL_PREPARE_SYNC: Key Seal compile: unsupported "
                         "schema version 2.");
        EXPECT_EQ (diagnostics.previewApplyFirstFailure, text);
        EXPECT_FALSE (diagnostics.candidatePreviewStateCleared);
        EXPECT_TRUE (processor.soundState().intentPreview().fullPresetPreviewActive);
        EXPECT_FALSE (processor.soundState().intentPreview().snapshotBlob.isEmpty());
        EXPECT_EQ (processor.createCanonicalFullSoundBlob(), previewed);
    }
}

// A live preview over an open full one stays a full preview: its restore and its rollback
// bring back the engine state the full candidate replaced, which the parameter snapshot
// cannot.
TEST (IntentFullPreview, ALivePreviewOverAFullOneRestoresThroughTheFullPath)
{
    MirewhelpAudioProcessor processor;
    addChorus (processor);
    const auto before = soundOf (processor);
    const auto treeBefore = liveTreeHashOf (processor);

    juce::String text;
    ASSERT_TRUE (processor.applyIntentFullCandidateStateOnMessageThread (fullCandidate (processor, {{"DECAY", 2.0}})));
    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (liveCandidate (processor, {{"ATTACK", 1.5}}), &text))
        << text;
    EXPECT_TRUE (processor.soundState().intentPreview().fullPresetPreviewActive);

    // Equal to the live sound: nothing written, so it fails and rolls back through the blob.
    EXPECT_FALSE (processor.applyIntentCandidateStateOnMessageThread (processor.getValueTreeState().copyState(), &text));
    EXPECT_TRUE (text.contains ("Intent preview failure full rollback: restored")) << text;
    EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
    EXPECT_EQ (soundOf (processor), before);
    EXPECT_EQ (liveTreeHashOf (processor), treeBefore);

    ASSERT_TRUE (processor.applyIntentFullCandidateStateOnMessageThread (fullCandidate (processor, {{"DECAY", 2.0}})));
    ASSERT_TRUE (processor.applyIntentCandidateStateOnMessageThread (liveCandidate (processor, {{"ATTACK", 1.5}})));
    ASSERT_TRUE (processor.restoreIntentPreviewStateOnMessageThread (&text)) << text;
    EXPECT_EQ (text, "Restored the full pre-preview plugin SOUND state.");
    EXPECT_EQ (soundOf (processor), before);
    EXPECT_EQ (liveTreeHashOf (processor), treeBefore);
}

// A hundred full preview and restore cycles while audio renders: the audio thread allocates
// nothing.
TEST (IntentFullPreview, AudioThreadAllocatesNothingDuringFullPreviewsAndRestores)
{
    MirewhelpAudioProcessor processor;
    addChorus (processor);
    RenderThread audio (processor);
    audio.waitForBlocks (10);
    for (int i = 0; i < 100; ++i)
    {
        juce::String text;
        const auto candidate =
            fullCandidate (processor, {{"FILTER1_CUTOFF", 300.0 + 50.0 * i}, {"REVERB_MIX", i % 2 == 0 ? 0.0 : 0.3}});
        ASSERT_TRUE (processor.applyIntentFullCandidateStateOnMessageThread (candidate, &text)) << text;
        audio.waitForBlocks (2);
        ASSERT_TRUE (processor.restoreIntentPreviewStateOnMessageThread (&text)) << text;
        audio.waitForBlocks (2);
        pumpMessagesFor (1);
    }
    pumpMessagesFor (50);
    audio.waitForBlocks (4);

    EXPECT_EQ (audio.allocations.load(), 0u);
    std::printf ("[ worst block ] during full previews %.3f ms (256 samples at 48 kHz)\n", audio.worstBlockMs.load());
}

namespace
{
// One second of middle C held, rendered from freshly prepared voices with the same note seed
// (voices draw it from the system's random generator).
juce::AudioBuffer<float> playedNote (MirewhelpAudioProcessor& processor)
{
    processor.prepareToPlay (48000.0, 256);
    const orlune::test::SeededSystemRandom seeded (86);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), 0);
    auto out = render (processor, 48000, 256, midi);
    processor.releaseResources();
    return out;
}

bool sampleIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t)a.getNumSamples()) != 0)
            return false;
    return true;
}

// Installs the Dedav renders the worker finished and waits until it has nothing left to do.
void settleDedavRenders (MirewhelpAudioProcessor& processor)
{
    for (;;)
    {
        ASSERT_TRUE (waitForGenerationWorker (processor, [] (const auto& c) { return c.pendingForge == 0 && !c.workerBusy; }));
        if (processor.forgeTables().getForgeJobCounts().completedForge == 0)
            return;
        processor.runGenerationTimerStep();
    }
}

// Oscillator 1 plays a table the engine owns: the mutation of library table 3, or a Dedav render.
void giveOscillatorOneAnEngineTable (MirewhelpAudioProcessor& processor, bool dedav)
{
    setRaw (processor, "OSC1_ENGINE_TYPE", 1.0f);
    setRaw (processor, "OSC1_WT_TABLE", 3.0f);
    if (dedav)
    {
        ORLUNE::OrluneForgePreset design;
        design.presetName = "Bell";
        for (auto& corner : design.corners)
            corner.recipe = "Metallic Bell";
        processor.requestForgeWavetableUpdateFromPreset (design, 1);
        settleDedavRenders (processor);
        setRaw (processor, ParamIDs::OSC1_FORGE_MODE, 1.0f);
    }
    else
    {
        setRaw (processor, "OSC1_MUTATE_MODE", 2.0f);
        setRaw (processor, "OSC1_MUTATE_AMOUNT", 0.8f);
        ASSERT_TRUE (processor.applyWavetableMutation (1, MirewhelpAudioProcessor::MutationSeedPolicy::StableSeed));
    }
    ASSERT_TRUE (waitForStateLoadClear (processor));
}
} // namespace

// A candidate that picks another library table over a mutated or Dedav table, heard live or as
// a whole sound: Restore brings back the very sound from before, down to the sample.
TEST (IntentPreviewRestore, AnEngineOwnedTableIsHeardAgainAfterRestore)
{
    struct Case
    {
        const char* what;
        bool dedav, full;
    };
    for (const auto& c : {Case{"mutated, live", false, false}, Case{"mutated, full", false, true},
                          Case{"Dedav, live", true, false}, Case{"Dedav, full", true, true}})
    {
        SCOPED_TRACE (c.what);
        MirewhelpAudioProcessor processor;
        giveOscillatorOneAnEngineTable (processor, c.dedav);
        playedNote (processor); // the first note of a new processor starts from its construction state
        const auto before = playedNote (processor);
        ASSERT_TRUE (sampleIdentical (playedNote (processor), before)) << "a note renders the same twice";
        {
            // What is heard is the engine's table, not library table 3 it came from.
            MirewhelpAudioProcessor plain;
            setRaw (plain, "OSC1_ENGINE_TYPE", 1.0f);
            setRaw (plain, "OSC1_WT_TABLE", 3.0f);
            ASSERT_TRUE (waitForStateLoadClear (plain));
            playedNote (plain);
            ASSERT_FALSE (sampleIdentical (playedNote (plain), before)) << "the engine-owned table plays";
        }

        // The candidate plays library table 7 on oscillator 1.
        const std::initializer_list<std::pair<const char*, double>> otherTable{{"OSC1_WT_TABLE", 7.0},
                                                                             {ParamIDs::OSC1_FORGE_MODE, 0.0}};
        juce::String text;
        bool previewed = false;
        if (c.full)
        {
            auto candidate = fullCandidate (processor, otherTable);
            candidate.setProperty ("OSC1_IS_MUTATED", false, nullptr);
            previewed = processor.applyIntentFullCandidateStateOnMessageThread (candidate, &text);
        }
        else
        {
            previewed = processor.applyIntentCandidateStateOnMessageThread (liveCandidate (processor, otherTable), &text);
        }
        ASSERT_TRUE (previewed) << text;
        settleDedavRenders (processor);
        ASSERT_TRUE (waitForStateLoadClear (processor));
        EXPECT_FALSE (sampleIdentical (playedNote (processor), before)) << "the candidate sounds different";

        ASSERT_TRUE (processor.restoreIntentPreviewStateOnMessageThread (&text)) << text;
        settleDedavRenders (processor);
        ASSERT_TRUE (waitForStateLoadClear (processor));
        EXPECT_TRUE (sampleIdentical (playedNote (processor), before));
    }
}
