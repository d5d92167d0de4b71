/*
 * Feeds stored sounds, intact or damaged, to a processor and checks what goes live and which stage
 * the restore reports. A restore enters either as a substep inside a transaction that the test
 * begins and finishes with a token, or through the host path, which needs no token from the
 * caller. The last diagnostics then hold the stage and message, and comparing full sound blobs
 * shows whether a refused restore left a trace. A parked host state or a MIDI-learn map takes
 * effect when the transaction finishes, and the load flag can stay set beyond that, so the order
 * of begin, substep, finish and wait matters.
 */
#include <gtest/gtest.h>

#include "processor/ProcessorTestSupport.h"
#include "processor/state/StateTestSupport.h"

#include <cmath>
#include <thread>

using namespace orlune::test;
using Kind = MirewhelpAudioProcessor::StateAuthorityTransactionKind;
using Stage = MirewhelpAudioProcessor::CanonicalRestoreStage;

namespace
{
// Runs one restore inside its own transaction, as a preset load does.
bool restoreInTransaction (MirewhelpAudioProcessor& processor, const juce::MemoryBlock& blob,
                           Kind kind = Kind::PresetLoad)
{
    const auto token = processor.beginStateAuthorityTransaction (kind);
    const bool restored = processor.applyCanonicalStateRestoreSubstep (blob.getData(), (int)blob.getSize(), token);
    // The transaction is finished after a failed substep as well, so it does not stay open for
    // whatever runs next. The returned result is the substep's own.
    processor.finishStateAuthorityTransaction (token);
    return restored;
}

// Gives the value in native units, such as hertz for the cutoff, not the normalised 0 to 1. The id
// must name an existing parameter.
float rawValue (MirewhelpAudioProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}
} // namespace

TEST (CanonicalRestore, PlainXmlFailsConversionAndChangesNothing)
{
    MirewhelpAudioProcessor processor;
    const auto before = processor.createCanonicalFullSoundBlob();
    const auto generation = processor.soundState().getGeneration();
    const auto xmlText = processor.createCanonicalFullSoundState().toXmlString();
    // The content is a valid state; only its form is wrong, being bare UTF-8 text without the
    // binary framing the restore expects.
    const juce::MemoryBlock plainXml (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());

    // The host path ignores it without beginning anything.
    hostRestore (processor, plainXml);
    EXPECT_EQ (processor.soundState().getGeneration(), generation);
    EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage, Stage::NONE);

    // Inside an open transaction the same bytes get as far as the conversion, so this time the
    // failure is recorded, where the host path left the stage at NONE.
    EXPECT_FALSE (restoreInTransaction (processor, plainXml));
    const auto diagnostics = processor.getLastCanonicalRestoreDiagnostics();
    EXPECT_EQ (diagnostics.stage, Stage::BINARY_STATE_CONVERSION);
    EXPECT_EQ (diagnostics.message, "Preset binary state could not be converted to the expected APVTS XML root.");
    EXPECT_FALSE (processor.isStateLoadInProgress()) << "a conversion failure never sets the load flag";
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
}

TEST (CanonicalRestore, OtherRootsAndMissingTransactionsAreRefused)
{
    MirewhelpAudioProcessor processor;
    const auto before = processor.createCanonicalFullSoundBlob();

    auto otherRoot = processor.createCanonicalFullSoundState();
    // Contents and framing are those of a good state, so the root type alone causes the refusal.
    juce::ValueTree wrongType ("SOUND");
    wrongType.copyPropertiesAndChildrenFrom (otherRoot, nullptr);
    EXPECT_FALSE (restoreInTransaction (processor, toBlob (wrongType)));
    EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage, Stage::BINARY_STATE_CONVERSION);

    const auto good = toBlob (stateWithParam (processor, "FILTER1_CUTOFF", 900.0f));
    // The empty token stands for no transaction. The blob itself is good, so the refusal can come
    // only from the token.
    EXPECT_FALSE (processor.applyCanonicalStateRestoreSubstep (good.getData(), (int)good.getSize(), {}));
    EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage, Stage::STATE_AUTHORITY_BEGIN);
    EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().message,
               "Canonical restore could not begin its state-authority substep.");
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
}

TEST (CanonicalRestore, LowerCaseRootRestoresAndIsRetypedToTheStateType)
{
    MirewhelpAudioProcessor source;
    setParam (source, "FILTER1_CUTOFF", 0.3f);
    auto state = source.createCanonicalFullSoundState();
    // Differs from the expected root type in letter case alone, which the restore accepts, unlike
    // the foreign type in the test before.
    juce::ValueTree lowerCase ("params_v2");
    lowerCase.copyPropertiesAndChildrenFrom (state, nullptr);

    MirewhelpAudioProcessor processor;
    hostRestore (processor, toBlob (lowerCase));

    EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage, Stage::SUCCESS);
    EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().message, "");
    EXPECT_EQ (processor.getValueTreeState().state.getType().toString(), "PARAMS_V2");
    // The saved session is checked besides the live tree, since a lower-case root kept there would
    // be written into the next stored state.
    EXPECT_EQ (fromBlob (processor.createSessionStateBlobWithoutCoordinator()).getType().toString(), "PARAMS_V2");
    EXPECT_EQ (rawValue (processor, "FILTER1_CUTOFF"), rawValue (source, "FILTER1_CUTOFF"));
    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), source.createCanonicalFullSoundBlob());
}

// A damaged file's stored value that is no number at all, in every spelling JUCE reads as one,
// gives the parameter its default (here in the middle of its range, so neither end passes for
// it); the rest of the sound still loads and nothing non-finite is saved again.
TEST (CanonicalRestore, NonFiniteStoredValuesFallBackToDefaults)
{
    // The last two entries are well-formed numbers that overflow a double to infinity, so they
    // belong with the spelled-out forms.
    for (const juce::String damaged : {"nan", "NaN", " nan", "-nan", "nan(1)", "inf", "+inf", "INF", "Infinity", "-inf",
                                       "1e999", "-1e999"})
    {
        SCOPED_TRACE (damaged.toStdString());
        MirewhelpAudioProcessor processor;
        // Moves the live parameter off its default first, so a restore that merely kept the old
        // value would fail the checks below.
        setParam (processor, "OSC1_FINE", 0.8f);
        auto state = stateWithParam (processor, "FILTER1_RESONANCE", 0.7f);
        paramChild (state, "OSC1_FINE").setProperty ("value", damaged, nullptr);

        ASSERT_TRUE (restoreInTransaction (processor, toBlob (state)));

        auto* fine = processor.getValueTreeState().getParameter ("OSC1_FINE");
        // Confirms the premise of the literal 0 used below: the default, converted to native
        // units, is 0.
        ASSERT_FLOAT_EQ (fine->convertFrom0to1 (fine->getDefaultValue()), 0.0f);
        EXPECT_FLOAT_EQ (fine->getValue(), fine->getDefaultValue());
        EXPECT_FLOAT_EQ (rawValue (processor, "OSC1_FINE"), 0.0f);
        EXPECT_FLOAT_EQ (rawValue (processor, "FILTER1_RESONANCE"), 0.7f);
        // Reads the saved property as a double, which also catches a damaged text that stayed in
        // the tree while the live parameter was already corrected.
        const double saved = paramChild (processor.createCanonicalFullSoundState(), "OSC1_FINE").getProperty ("value");
        EXPECT_TRUE (std::isfinite (saved));
    }
}

TEST (CanonicalRestore, MissingLawVersionReadsAsOneAndTransientsNeverStay)
{
    MirewhelpAudioProcessor processor;
    StubMidiLearn manager;
    processor.soundState().attachMidiLearnParticipant(&manager);

    auto state = processor.createCanonicalFullSoundState();
    // A fresh processor saves version 2, as the next test checks, so reading 1 below cannot be a
    // value left over from before the restore.
    state.removeProperty ("cutoffEnvLawVersion", nullptr);
    juce::ValueTree map ("MidiLearnMap");
    map.setProperty ("version", 1, nullptr);
    state.appendChild (map, nullptr);

    EXPECT_TRUE (restoreInTransaction (processor, toBlob (state), Kind::HostRestore));
    const auto& live = processor.getValueTreeState().state;
    EXPECT_EQ ((int)live.getProperty ("cutoffEnvLawVersion"), 1);
    EXPECT_EQ ((int)processor.createCanonicalFullSoundState().getProperty ("cutoffEnvLawVersion"), 1);
    // Neither the marker property nor the map may remain in the live tree. The map reaches MIDI
    // learn through the attached participant instead, which records it.
    EXPECT_FALSE (live.hasProperty ("__r22_loaded_had_lane_params"));
    EXPECT_FALSE (live.getChildWithName ("MidiLearnMap").isValid());
    ASSERT_EQ (manager.mapsApplied().size(), 1u) << "the restored map is applied when the transaction finishes";

    // The flag is still set although the transaction has finished, so the test waits for it to
    // clear before the processor goes away.
    EXPECT_TRUE (processor.isStateLoadInProgress());
    EXPECT_TRUE (waitForStateLoadClear (processor));
}

TEST (CanonicalRestore, AFailedKeySealPreparationLeavesLawVersionAndMidiLearnUntouched)
{
    MirewhelpAudioProcessor processor;
    StubMidiLearn manager;
    processor.soundState().attachMidiLearnParticipant(&manager);
    const auto before = processor.createCanonicalFullSoundBlob();
    const auto runtimeBefore = publishedKeySealSequence (processor);

    // A state from an older law, with its own MIDI-learn map, whose locks do not compile.
    auto state = stateWithParam (processor, "FILTER1_CUTOFF", 250.0f);
    // If the law version were applied before the locks were compiled, it would drop from 2 to 1
    // here; the check for 2 below would catch that.
    state.removeProperty ("cutoffEnvLawVersion", nullptr);
    juce::ValueTree keySeal ("KeySeal");
    // This version is what makes the Key Seal preparation fail, and the diagnostics message has to
    // quote the number.
    keySeal.setProperty ("version", 99, nullptr);
    state.appendChild (keySeal, nullptr);
    juce::ValueTree map ("MidiLearnMap");
    map.setProperty ("version", 1, nullptr);
    state.appendChild (map, nullptr);

    EXPECT_FALSE (restoreInTransaction (processor, toBlob (state), Kind::HostRestore));
    const auto diagnostics = processor.getLastCanonicalRestoreDiagnostics();
    EXPECT_EQ (diagnostics.stage, Stage::KEYSEAL_PREPARE_SYNC);
    EXPECT_TRUE (diagnostics.message.contains ("unsupported schema version 99")) << diagnostics.message;

    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
    EXPECT_EQ ((int)processor.createCanonicalFullSoundState().getProperty ("cutoffEnvLawVersion"), 2);
    EXPECT_TRUE (manager.mapsApplied().empty()) << "the rejected state's map is not applied";
    // The count is one although the restore failed, while the list of applied maps stays empty.
    EXPECT_EQ (manager.newGenerations.load(), 1);
    EXPECT_EQ (publishedKeySealSequence (processor), runtimeBefore) << "no new locks were published";
    // A failed restore must not leave the load flag set, or the processor would go on looking
    // busy.
    EXPECT_TRUE (waitForStateLoadClear (processor));
}

TEST (CanonicalRestore, ListenersOfTheReplacedStateMayCallTheKeySealController)
{
    MirewhelpAudioProcessor processor;
    const auto blob = toBlob (stateWithParam (processor, "FILTER1_CUTOFF", 400.0f));

    // While the new tree replaces the live one the restore holds the Key Seal controller:
    // a listener may read it, and an edit it starts is refused instead of deadlocking.
    struct CallsTheController final : juce::ValueTree::Listener
    {
        explicit CallsTheController (MirewhelpAudioProcessor& p)
            : processor (p)
        {
        }
        // JUCE calls this while the state is being assigned, so both controller calls below happen
        // in the middle of the restore.
        void valueTreeRedirected (juce::ValueTree&) override
        {
            locksRead = processor.getKeySealController().listLocks (60).size();
            editAccepted = processor.getKeySealController().clearNote (60, &error);
            ++calls;
        }
        MirewhelpAudioProcessor& processor;
        // Each starting value is the opposite of what the test expects: 99 locks against 0, an
        // accepted edit against a refused one. A listener that was not called therefore cannot
        // pass.
        size_t locksRead = 99;
        bool editAccepted = true;
        juce::String error;
        int calls = 0;
    } listener (processor);
    // JUCE keeps listeners with the ValueTree object and not with the data it points to.
    // Registered on the processor's own state object, this one hears the assignment and is still
    // attached afterwards.
    processor.getValueTreeState().state.addListener (&listener);

    EXPECT_TRUE (restoreInTransaction (processor, blob));
    // The listener is declared after the processor and destroyed before it, so it has to be
    // detached first.
    processor.getValueTreeState().state.removeListener (&listener);
    EXPECT_EQ (listener.calls, 1);
    EXPECT_EQ (listener.locksRead, 0u);
    EXPECT_FALSE (listener.editAccepted);
    EXPECT_FALSE (listener.error.isEmpty());
}

TEST (CanonicalRestore, OscillatorSyncSwitchAndModeAgreeAfterRestore)
{
    // A false keep flag removes that parameter's child from the state, as if it had not been
    // stored; the value beside the flag then has no effect.
    struct Case
    {
        const char* name;
        bool keepSyncMode;
        float syncMode;
        bool keepOscSync;
        float oscSync;
        float expectedSyncMode, expectedOscSync;
    };
    // The mode wins wherever it is stored, and the switch follows it: mode 2 with the switch off
    // gives 2 and 1, mode 0 with the switch on gives 0 and 0. The switch decides only in the first
    // row, where the mode is missing and switch 1 becomes mode 1.
    const Case cases[] = {
        {"old switch on, no mode", false, 0, true, 1, 1, 1},
        {"mode 2, switch off", true, 2, true, 0, 2, 1},
        {"mode 0, no switch", true, 0, false, 0, 0, 0},
        {"mode 0, switch on", true, 0, true, 1, 0, 0},
    };

    for (const auto& c : cases)
    {
        MirewhelpAudioProcessor processor;
        auto state = processor.createCanonicalFullSoundState();
        auto sync = paramChild (state, "SYNC_MODE");
        auto osc = paramChild (state, "OSC_SYNC");
        sync.setProperty ("value", c.syncMode, nullptr);
        osc.setProperty ("value", c.oscSync, nullptr);
        if (!c.keepSyncMode)
            state.removeChild (sync, nullptr);
        if (!c.keepOscSync)
            state.removeChild (osc, nullptr);

        EXPECT_TRUE (restoreInTransaction (processor, toBlob (state))) << c.name;
        EXPECT_EQ (rawValue (processor, "SYNC_MODE"), c.expectedSyncMode) << c.name;
        EXPECT_EQ (rawValue (processor, "OSC_SYNC"), c.expectedOscSync) << c.name;
    }
}

TEST (CanonicalRestore, HostRestoreParkedDuringALoadSupersedesItAndGoesLiveAtFinish)
{
    MirewhelpAudioProcessor processor;
    // Each source has its own cutoff, 200 for the load and 5000 or 700 for the host, so the final
    // reading tells which one won.
    const auto load = toBlob (stateWithParam (processor, "FILTER1_CUTOFF", 200.0f));
    const auto host = toBlob (stateWithParam (processor, "FILTER1_CUTOFF", 5000.0f));

    {
        // Parked before the load's restore began: the load restores, then learns it lost.
        const auto token = processor.beginStateAuthorityTransaction (Kind::PresetLoad);
        // A transaction is open, so the host state waits instead of going live at once, and the
        // token loses its finality.
        hostRestore (processor, host);
        EXPECT_FALSE (processor.isStateAuthorityStillFinal (token));
        EXPECT_FALSE (processor.applyCanonicalStateRestoreSubstep (load.getData(), (int)load.getSize(), token));
        EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage, Stage::STATE_AUTHORITY_SUPERSEDED);
        EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().message,
                   "Preset load was superseded by newer session state.");
        // The losing transaction still has to be finished, because that is the step that brings
        // the waiting 5000 live.
        processor.finishStateAuthorityTransaction (token);
        EXPECT_FLOAT_EQ (rawValue (processor, "FILTER1_CUTOFF"), 5000.0f);
    }
    {
        // Parked while the body runs: the body stops at its next check.
        const auto token = processor.beginStateAuthorityTransaction (Kind::PresetLoad);
        {
            SupersedeWhenLive supersede (processor, toBlob (stateWithParam (processor, "FILTER1_CUTOFF", 700.0f)));
            EXPECT_FALSE (processor.applyCanonicalStateRestoreSubstep (load.getData(), (int)load.getSize(), token));
            // Confirms that the host state really arrived during the call; without this the
            // refusal could have another cause.
            EXPECT_TRUE (supersede.fired);
        }
        EXPECT_EQ (processor.getLastCanonicalRestoreDiagnostics().stage, Stage::STATE_AUTHORITY_SUPERSEDED);
        // Stopping part-way must not leave the restore's marker property behind in the live tree.
        EXPECT_FALSE (processor.getValueTreeState().state.hasProperty ("__r22_loaded_had_lane_params"));
        processor.finishStateAuthorityTransaction (token);
        EXPECT_FLOAT_EQ (rawValue (processor, "FILTER1_CUTOFF"), 700.0f);
    }
}

TEST (CanonicalRestore, HostRestoreFromAnotherThreadRunsOnTheMessageThread)
{
    MirewhelpAudioProcessor processor;
    const auto blob = toBlob (stateWithParam (processor, "FILTER1_CUTOFF", 3000.0f));

    struct ThreadRecorder final : juce::ValueTree::Listener
    {
        void valueTreeRedirected (juce::ValueTree&) override { thread = std::this_thread::get_id(); }
        // A default id belongs to no thread, so a recorder that was not called fails the
        // comparison below.
        std::thread::id thread;
    } recorder;
    processor.getValueTreeState().state.addListener (&recorder);

    std::atomic<bool> returned{false};
    std::thread host (
        [&]
        {
            hostRestore (processor, blob);
            // Set after the host's call has returned, so the main thread can see that the restore
            // is over without blocking on a join.
            returned = true;
        });
    // The messages must be pumped while the host thread is inside its call. Joining at once would
    // block the very thread the restore has to run on, and neither side could go on.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return returned.load(); }));
    host.join();
    processor.getValueTreeState().state.removeListener (&recorder);

    EXPECT_EQ (recorder.thread, std::this_thread::get_id()) << "the tree was replaced on the message thread";
    EXPECT_FLOAT_EQ (rawValue (processor, "FILTER1_CUTOFF"), 3000.0f) << "restored before the host's call returned";
}

TEST (CanonicalRestore, StageNames)
{
    EXPECT_EQ (orlune::state::canonicalRestoreStageToString (Stage::KEYSEAL_PREPARE_SYNC),
               "KEYSEAL_PREPARE_SYNC");
    EXPECT_EQ (orlune::state::canonicalRestoreStageToString (Stage::SUCCESS), "SUCCESS");
    // 2 and 19 are cast to the type but have no name of their own, so they must give the fallback
    // text and not that of a neighbouring stage.
    EXPECT_EQ (orlune::state::canonicalRestoreStageToString ((Stage)2), "UNKNOWN");
    EXPECT_EQ (orlune::state::canonicalRestoreStageToString ((Stage)19), "UNKNOWN");
}
