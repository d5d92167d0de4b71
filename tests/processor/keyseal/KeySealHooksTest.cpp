/*
 * Drives a whole processor to check that per-note parameter locks reach the places that depend on
 * them: the published runtime, the host session, the change broadcast and the playing voices.
 * Edits go in through the controller or as host parameter changes, and the results are read back
 * from the controller, from a reader record of the publication or from the voices after a rendered
 * block. Each test builds its own processor and then changes it step by step, so later
 * expectations rest on the parameters and locks set earlier in the same test.
 */
#include <gtest/gtest.h>

#include "processor/ProcessorTestSupport.h"

#include "dsp/voice/SynthVoice.h"

#include "keyseal/KeySealIds.h"
#include "keyseal/TargetRegistry.h"

using namespace ORLUNE::KeySeal;
using orlune::test::publishedKeySealSequence;
using orlune::test::sessionBlob;

namespace
{
// The lookup result is dereferenced unchecked, so the string must name a registered target; a
// misspelt one crashes the test here instead of failing an expectation.
TargetId id (const char* persistentId)
{
    return TargetRegistry::findByPersistentId (persistentId)->id;
}

// Takes the value in the parameter's own units and normalises it, since the host call expects 0 to
// 1. The assertion on an unknown ID leaves only this helper: the failure is recorded, but the
// calling test runs on.
void setParameter (MirewhelpAudioProcessor& processor, const char* parameterId, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (parameterId);
    ASSERT_NE (parameter, nullptr) << parameterId;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

} // namespace

TEST (KeySealProcessorHooks, ConstructionPublishesTheInitialRuntime)
{
    MirewhelpAudioProcessor processor;
    auto& publication = processor.keySealWiring().getPublication();
    // A record may be read only between acquireReader and releaseReader, so the expectations stand
    // between the two calls.
    const auto* record = publication.acquireReader();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->sequence, 1u);
    EXPECT_EQ (record->runtime.notes[60].lockCount, 0);
    publication.releaseReader (record);
}

TEST (KeySealProcessorHooks, HostStateCarriesLocksAndBadLocksRefuseTheRestore)
{
    MirewhelpAudioProcessor source;
    // One continuous and one discrete lock, so that both kinds have to survive the round trip
    // through the session.
    ASSERT_TRUE (source.getKeySealController().setLock (60, id ("OSC1_FINE"), LockMode::Relative, -0.5f));
    ASSERT_TRUE (source.getKeySealController().setDiscreteLock (60, id ("MOD1_DST"), 123));
    const auto saved = sessionBlob (source);

    MirewhelpAudioProcessor target;
    target.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto locks = target.getKeySealController().listLocks (60);
    ASSERT_EQ (locks.size(), 2u);
    EXPECT_EQ (locks[1].nativeIndex, 123);

    auto& publication = target.keySealWiring().getPublication();
    const auto* record = publication.acquireReader();
    EXPECT_EQ (record->runtime.notes[60].lockCount, 2);
    publication.releaseReader (record);

    // A state whose locks do not compile is refused whole: parameters stay as they were.
    auto broken = source.getValueTreeState().copyState();
    // The edits go into a copy of the state, so the source keeps its own. The changed parameter
    // value is the probe: a restore that applied parameters before it rejected the locks would
    // leave 0.123 in the target's tree.
    broken.getChildWithName (Ids::keySeal).setProperty (Ids::version, 2, nullptr);
    broken.getChildWithName ("PARAM").setProperty ("value", 0.123, nullptr);
    juce::MemoryBlock brokenBlock;
    juce::AudioProcessor::copyXmlToBinary (*broken.createXml(), brokenBlock);

    // Both snapshots are taken after the good restore. An unchanged tree shows that no parameter
    // moved, and an unchanged sequence that no new runtime was published on the way to the
    // refusal.
    const auto before = target.getValueTreeState().copyState();
    const auto sequence = publishedKeySealSequence (target);
    target.setStateInformation (brokenBlock.getData(), (int) brokenBlock.getSize());
    EXPECT_TRUE (target.getValueTreeState().copyState().isEquivalentTo (before));
    EXPECT_EQ (publishedKeySealSequence (target), sequence);
}

TEST (KeySealProcessorHooks, EligibilityFollowsParametersAndTheNotesOwnLocks)
{
    MirewhelpAudioProcessor processor;
    auto& controller = processor.getKeySealController();

    setParameter (processor, "OSC1_ENGINE_TYPE", 1.0f);
    EXPECT_FALSE (controller.isTargetEligible ("OSC1_WAVE", 60));
    EXPECT_TRUE (controller.isTargetEligible ("OSC1_WARP_MODE", 60));
    setParameter (processor, "OSC1_ENGINE_TYPE", 0.0f);
    EXPECT_TRUE (controller.isTargetEligible ("OSC1_WAVE", 60));
    // MIDI notes end at 127, so 128 is refused although the same target has just passed for note
    // 60.
    EXPECT_FALSE (controller.isTargetEligible ("OSC1_WAVE", 128));

    // Route 1 has no source: its depth can be locked only on a note that routes it itself.
    EXPECT_FALSE (controller.isTargetEligible ("MOD1_DEPTH", 60));
    ASSERT_TRUE (controller.setDiscreteLock (60, id ("MOD1_SRC"), 3));
    ASSERT_TRUE (controller.setDiscreteLock (60, id ("MOD1_DST"), 8));
    EXPECT_TRUE (controller.isTargetEligible ("MOD1_DEPTH", 60));
    EXPECT_FALSE (controller.isTargetEligible ("MOD1_DEPTH", 61));

    // A note that switches its amp envelope to MSEG ignores its DAHDSR locks.
    setParameter (processor, "AMP_MODE_SWITCH", 0.0f);
    const auto attack = id ("ATTACK");
    // The lock value is normalised, while the read gives the parameter's own units: 0.5 is
    // mid-travel on the skewed attack range, which comes out as 0.25.
    ASSERT_TRUE (controller.setLock (62, attack, LockMode::Absolute, 0.5f));
    EXPECT_NEAR (controller.readEffectiveNoteBase (62, attack), 0.25f, 1.0e-4f);
    ASSERT_TRUE (controller.setDiscreteLock (62, id ("AMP_MODE_SWITCH"), 1));
    EXPECT_FLOAT_EQ (controller.readEffectiveNoteBase (62, attack), controller.readGlobalBase (attack));
    EXPECT_TRUE (controller.isTargetEligible ("AMP_MSEG_TIME", 62));
    EXPECT_FALSE (controller.isTargetEligible ("AMP_MSEG_TIME", 63));
}

TEST (KeySealProcessorHooks, CommittedEditsSendTheProcessorsChangeMessage)
{
    // Declared before the processor and so destroyed after it: the registered listener outlives
    // the broadcaster even if a failed assertion returns before it is removed.
    struct Counter : juce::ChangeListener
    {
        int changes = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    } counter;

    MirewhelpAudioProcessor processor;
    processor.addChangeListener (&counter);

    ASSERT_TRUE (processor.getKeySealController().setLock (60, 0, LockMode::Absolute, 0.5f));
    // Change messages are delivered asynchronously. Dispatching here makes the callback run at
    // once, without a message loop, so the count can be read on the next line.
    processor.dispatchPendingMessages();
    EXPECT_EQ (counter.changes, 1);

    ASSERT_TRUE (processor.getKeySealController().clearAllLocks());
    processor.dispatchPendingMessages();
    EXPECT_EQ (counter.changes, 1); // clearing for an init patch announces nothing

    processor.removeChangeListener (&counter);
}

TEST (KeySealProcessorHooks, RouteValuesFollowTheStructuralRoutePolicy)
{
    MirewhelpAudioProcessor processor;
    auto& controller = processor.getKeySealController();
    const auto src1 = id ("MOD1_SRC");
    const auto dst1 = id ("MOD1_DST");
    const auto grain1 = id ("MOD1_GRAIN_DST");
    // Route depths are consecutive destination indices: route n sits at 191 + (n - 1), which gives
    // 192 for route 2.
    constexpr int kDeltaMod = 24, kPitch = 1, kLfo1Rate = 57, kRoute1Depth = 191, kRoute2Depth = 192;

    // Sources: off or any usable source.
    EXPECT_TRUE (controller.isDiscreteValueAllowed (src1, 60, 0));
    EXPECT_TRUE (controller.isDiscreteValueAllowed (src1, 60, 25));
    // 24 is refused although 25 passes, so a plain upper bound on the index would not be enough.
    EXPECT_FALSE (controller.isDiscreteValueAllowed (src1, 60, kDeltaMod));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (src1, 60, 26));

    // Destinations: off and per-voice destinations; global ones never.
    EXPECT_TRUE (controller.isDiscreteValueAllowed (dst1, 60, 0));
    EXPECT_TRUE (controller.isDiscreteValueAllowed (dst1, 60, kPitch));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (dst1, 60, kLfo1Rate));

    // Route depth: only onto another route that is per-voice for this note.
    EXPECT_FALSE (controller.isDiscreteValueAllowed (dst1, 60, kRoute2Depth));
    // Route 1 may not modulate its own depth.
    EXPECT_FALSE (controller.isDiscreteValueAllowed (dst1, 60, kRoute1Depth));
    // Route 2 now has a source and keeps it; the steps below change only its destination, so that
    // alone decides each result.
    setParameter (processor, "MOD2_SRC", 1.0f);
    setParameter (processor, "MOD2_DST", (float) kPitch);
    EXPECT_TRUE (controller.isDiscreteValueAllowed (dst1, 60, kRoute2Depth));
    setParameter (processor, "MOD2_DST", (float) kLfo1Rate);
    EXPECT_FALSE (controller.isDiscreteValueAllowed (dst1, 60, kRoute2Depth));
    setParameter (processor, "MOD2_DST", 0.0f);
    EXPECT_FALSE (controller.isDiscreteValueAllowed (dst1, 60, kRoute2Depth));
    // The lock replaces the global destination 0 for note 60, while the source still comes from
    // the global parameter. Note 61 has no such lock and sees an incomplete route.
    ASSERT_TRUE (controller.setDiscreteLock (60, id ("MOD2_DST"), kPitch)); // note 60 routes route 2 itself
    EXPECT_TRUE (controller.isDiscreteValueAllowed (dst1, 60, kRoute2Depth));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (dst1, 61, kRoute2Depth));

    // Grain destinations: only for an oscillator whose grainfield is in effect for the note.
    EXPECT_TRUE (controller.isDiscreteValueAllowed (grain1, 60, 0));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (grain1, 60, 5));
    setParameter (processor, "OSC1_ENGINE_TYPE", 2.0f);
    // The engine type is set for the whole sound but the grainfield only by this lock, which is
    // why note 61 is refused below.
    ASSERT_TRUE (controller.setDiscreteLock (60, id ("OSC1_GRAINFIELD_ENABLE"), 1));
    EXPECT_TRUE (controller.isDiscreteValueAllowed (grain1, 60, 5));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (grain1, 61, 5));
    EXPECT_FALSE (controller.isDiscreteValueAllowed (grain1, 60, 12)); // oscillator 2 plays no grainfield

    // The effective read drops a stored index the policy no longer allows.
    ASSERT_TRUE (controller.setDiscreteLock (60, grain1, 5));
    EXPECT_EQ (controller.readEffectiveDiscreteIndex (60, grain1), 5);
    // The lock on index 5 is not cleared; the read alone turns it into 0, which is off.
    setParameter (processor, "OSC1_ENGINE_TYPE", 1.0f);
    EXPECT_EQ (controller.readEffectiveDiscreteIndex (60, grain1), 0);
}

TEST (KeySealProcessorHooks, MsegModeNeedsThatEnvelopesPointSet)
{
    MirewhelpAudioProcessor processor;
    auto& controller = processor.getKeySealController();
    const auto ampMode = id ("AMP_MODE_SWITCH");
    const auto filterMode = id ("FILTER_MODE_SWITCH");

    EXPECT_TRUE (controller.isDiscreteValueAllowed (ampMode, 60, 1));
    // Slot 0 belongs to the amp envelope. Emptying it must block only MSEG mode there: mode 0
    // stays open, and the filter envelope keeps its own points.
    processor.envelopeShapes().pointSets().set (0, nullptr); // the amp envelope has no points
    EXPECT_FALSE (controller.isDiscreteValueAllowed (ampMode, 60, 1));
    EXPECT_TRUE (controller.isDiscreteValueAllowed (ampMode, 60, 0));
    EXPECT_TRUE (controller.isDiscreteValueAllowed (filterMode, 60, 1));
}

TEST (KeySealProcessorHooks, TheAudioBlockLendsTheRuntimeToTheVoices)
{
    MirewhelpAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (processor.getKeySealController().setLock (60, id ("OSC1_FINE"), LockMode::Relative, 0.5f));

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Sample position 0 starts the note inside this one block, so a voice has taken its locks by
    // the time the voices are inspected.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    processor.processBlock (buffer, midi);

    int voicesWithLocks = 0;
    for (int i = 0; i < processor.getSynth().getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<SynthVoice*> (processor.getSynth().getVoice (i)))
            voicesWithLocks += voice->getNoteLocks().lockCount == 1 ? 1 : 0;
    EXPECT_EQ (voicesWithLocks, 1);

    // The block gave its runtime back: the next edit frees every replaced one.
    ASSERT_TRUE (processor.getKeySealController().setLock (60, id ("OSC1_FINE"), LockMode::Relative, 0.25f));
    // A reader still held by the finished block would keep the runtime it played from on the
    // retired list, and the count would not be 0.
    EXPECT_EQ (processor.keySealWiring().getPublication().getRetiredCount(), 0);
    processor.releaseResources();
}
