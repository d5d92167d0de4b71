#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "core/OrluneDataPaths.h"
#include "intent/IntentCatalogs.h"
#include "intent/OrluneIntentDataLog.h"
#include "intent/OrluneIntentEngine.h"
#include "intent/OrluneIntentRequest.h"
#include "intent/OrluneIntentResult.h"
#include "intent/PresetSearchSnapshot.h"
#include "intent/VelmiraDataSubmitter.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/ScriptedHttpServer.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

namespace
{
using orlune::test::ScriptedHttpServer;

struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

// Sharing switched on and off through the processor, with the uploader's thread running
// against a local ingest server.
class ProcessorDataSharingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.deleteRecursively();
        orlune::ui::getGlobalUiProps().removeValue ("velmiraParticipationEnabled");
        server.setDefaultReply ({200, R"({"success": true, "allEventsStored": true})"});
    }

    void TearDown() override
    {
        processor.reset();
        orlune::ui::getGlobalUiProps().removeValue ("velmiraParticipationEnabled");
        orlune::DataSharingConsent::setOn (false);
        folder.deleteRecursively();
    }

    void writeSession (const juce::String& name)
    {
        folder.createDirectory();
        const auto file = folder.getChildFile (name);
        file.replaceWithText ("{\"event\": \"save_dialog\", \"seq\": 1, \"sessionId\": \"s\"}\n");
        file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1.0));
    }

    juce::var state() const { return juce::JSON::parse (folder.getChildFile (".submit_state.json").loadFileAsString()); }

    juce::Array<juce::File> archives() const
    {
        return folder.findChildFiles (juce::File::findDirectories, false, "disabled_archive_*");
    }

    // The uploader works on its own thread: waits for what it should have done.
    static bool eventually (const std::function<bool()>& done)
    {
        return orlune::test::pumpMessagesUntil (done, (int) (orlune::test::wallClockLimit (10.0) * 1000));
    }

    ScriptedHttpServer server;
    orlune::test::ScopedEnvironmentVariable endpoint{"ORLUNE_INTENT_INGEST_ENDPOINT",
                                                     server.urlFor ("/api/orlune/intent/ingest").toRawUTF8()};
    const juce::File folder = orlune::OrluneDataPaths::getIntentDatasetsDir();
    std::unique_ptr<MirewhelpAudioProcessor> processor;
};

TEST_F (ProcessorDataSharingTest, AFreshInstallSharesNothing)
{
    writeSession ("intent_session_a.jsonl");

    processor = std::make_unique<MirewhelpAudioProcessor>();

    orlune::intent::OrluneIntentDataLog log;
    log.enabled = true;
    log.writeEvent ("save_dialog", nullptr);
    log.waitUntilWritten();
    EXPECT_EQ (log.getSeq(), 0) << "nothing is logged";
    EXPECT_FALSE (log.getSessionFile().exists());
    ASSERT_TRUE (eventually ([&] { return state()["lastStatus"].toString() == "consent_disabled"; }));
    EXPECT_FALSE ((bool) state()["participationEnabled"]);
    EXPECT_EQ (server.getRequestCount(), 0);
}

// What the data log queued before an opt-out never reaches its file, whether the log waits for
// its writer or drains it in its destructor; after the opt-out nothing more is queued.
TEST_F (ProcessorDataSharingTest, LinesQueuedBeforeAnOptOutNeverReachTheFile)
{
    processor = std::make_unique<MirewhelpAudioProcessor>();
    for (const bool drainedByDestructor : {false, true})
    {
        SCOPED_TRACE (drainedByDestructor ? "drained by the destructor" : "waited for");
        processor->setVelmiraParticipationEnabled (true);
        juce::File sessionFile;
        {
            orlune::intent::OrluneIntentDataLog log;
            log.enabled = true;
            sessionFile = log.getSessionFile();
            // The first line's payload holds the writer until the switch is off.
            juce::WaitableEvent switchedOff;
            log.queueEvent ("save_dialog", [&switchedOff] {
                switchedOff.wait (10000);
                return juce::DynamicObject::Ptr (new juce::DynamicObject());
            });
            log.writeEvent ("save_outcome", nullptr);
            EXPECT_EQ (log.getSeq(), 2);

            processor->setVelmiraParticipationEnabled (false);
            switchedOff.signal();

            if (! drainedByDestructor)
            {
                log.waitUntilWritten();
                log.writeEvent ("save_outcome", nullptr);
                EXPECT_EQ (log.getSeq(), 2);
            }
        }
        EXPECT_FALSE (sessionFile.exists());
    }
}

TEST_F (ProcessorDataSharingTest, SwitchingOnSavesTheChoiceAndUploadsAtOnce)
{
    // A start with sharing off archives what waited; its record shows the start's pass is over.
    writeSession ("intent_session_old.jsonl");
    processor = std::make_unique<MirewhelpAudioProcessor>();
    ASSERT_TRUE (eventually ([&] { return state()["pendingQueueAction"].toString() == "quarantined"; }));
    ChangeCounter listener;
    processor->addChangeListener (&listener);
    writeSession ("intent_session_a.jsonl");

    processor->setVelmiraParticipationEnabled (true);

    EXPECT_TRUE (orlune::DataSharingConsent::isOn());
    const auto settingsFile = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
                                  .getChildFile ("Orlune/ORLUNE.ui");
    EXPECT_TRUE (settingsFile.loadFileAsString().contains ("velmiraParticipationEnabled")) << "saved at once";
    ASSERT_TRUE (server.waitForRequests (1, (int) (orlune::test::wallClockLimit (5.0) * 1000)));
    EXPECT_TRUE (eventually ([&] { return listener.changes >= 1; })) << "the switch tells the listeners (a late timer pass may send another change)";
    // The upload shows in the file's checkpoint: the pass status itself may already read a
    // later pass's outcome (a pass that finds nothing new records "projected_batch_empty").
    EXPECT_TRUE (eventually (
        [&]
        {
            const auto checkpoint = state()["files"]["intent_session_a.jsonl"];
            return (bool) checkpoint["completed"] && (int) checkpoint["lastSeqUploaded"] == 1 &&
                   checkpoint["lastSuccessfulBatchId"].toString().isNotEmpty();
        }))
        << juce::JSON::toString (state());
    EXPECT_EQ (archives().size(), 1) << "switching on archives nothing";
    processor->removeChangeListener (&listener);
}

TEST_F (ProcessorDataSharingTest, SwitchingOffArchivesWhatWaitsEachTime)
{
    orlune::ui::getGlobalUiProps().setValue ("velmiraParticipationEnabled", true);
    processor = std::make_unique<MirewhelpAudioProcessor>();
    ASSERT_TRUE (eventually ([&] { return state()["lastStatus"].toString() == "idle_no_files"; }));
    ChangeCounter listener;
    processor->addChangeListener (&listener);
    server.setDefaultReply ({503, "busy"}); // the files stay waiting
    for (const char* name : { "intent_session_a.jsonl", "intent_session_b.jsonl", "intent_session_c.jsonl" })
        writeSession (name);

    processor->setVelmiraParticipationEnabled (false);

    EXPECT_FALSE (orlune::DataSharingConsent::isOn());
    // The record of the purging pass itself is checked where the passes are run one by one.
    ASSERT_TRUE (eventually ([&] { return archives().size() == 1 && state()["lastStatus"].toString() == "consent_disabled"; }));
    EXPECT_TRUE (eventually ([&] { return archives()[0].findChildFiles (juce::File::findFiles, false).size() == 3; }));
    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, "intent_session_*").isEmpty());
    EXPECT_TRUE (eventually ([&] { return listener.changes >= 1; })) << "the switch tells the listeners (a late timer pass may send another change)";

    // Off again, after new files: another archive.
    writeSession ("intent_session_d.jsonl");
    processor->setVelmiraParticipationEnabled (false);
    EXPECT_TRUE (eventually ([&] { return archives().size() == 2; }));
    processor->removeChangeListener (&listener);
}

TEST_F (ProcessorDataSharingTest, AStartWithSharingOffArchivesWhatWaits)
{
    orlune::ui::getGlobalUiProps().setValue ("velmiraParticipationEnabled", false);
    for (const char* name : { "intent_session_a.jsonl", "intent_session_b.jsonl" })
        writeSession (name);

    processor = std::make_unique<MirewhelpAudioProcessor>();

    ASSERT_TRUE (eventually ([&] { return archives().size() == 1; }));
    EXPECT_EQ (archives()[0].findChildFiles (juce::File::findFiles, false).size(), 2);
    EXPECT_TRUE (eventually ([&] { return state()["pendingQueueAction"].toString() == "quarantined"; }));
    EXPECT_EQ (server.getRequestCount(), 0);
}
// Nothing is made in the data root before the user opts in: not at start, not by what the
// prompt-to-patch panel logs around a Generate, not by a preset save, not by an uploader pass.
TEST_F (ProcessorDataSharingTest, WithSharingNeverGivenNoDatasetsFolderIsMade)
{
    processor = std::make_unique<MirewhelpAudioProcessor>();

    // A real Generate of four candidates from the init sound, logged as the panel logs it.
    orlune::intent::OrluneIntentRequest request;
    request.prompt = "warm evolving pad";
    request.candidateCount = 4;
    orlune::intent::OrluneSeedState seed;
    seed.state = processor->createCanonicalFullSoundState();
    seed.sourceName = "processor_parameter_defaults_from_createLayout";
    orlune::intent::IntentFeatureFlags flags;
    flags.engineEnabled = true;
    const orlune::PresetCompatibilityAnalyzer::Resolver resolver;
    const auto result = orlune::intent::OrluneIntentEngine().generateCandidates (
        request, orlune::intent::PresetSearchSnapshot{}, seed, orlune::intent::makeIntentCatalogs(), 4, flags, nullptr,
        &resolver);
    ASSERT_FALSE (result.candidates.isEmpty()) << result.developerFailureReason;

    orlune::intent::OrluneIntentDataLog log;
    log.enabled = true; // as a generation turns it on
    log.logGeneration (request, result);
    log.logInteraction ("save_dialog", result.candidates[0].id, true, "Opened.");

    bool saved = false;
    processor->getPresetManager().savePreset ("Never Shared", [&saved] (auto&&...) { saved = true; });
    ASSERT_TRUE (eventually ([&] { return saved; }));
    log.writeEvent ("save_outcome", nullptr);
    log.waitUntilWritten();

    // One pass for certain, on this thread once the uploader's own has ended.
    auto& uploader = processor->getVelmiraDataSubmitter();
    EXPECT_TRUE (uploader.stop());
    uploader.processOnce();

    EXPECT_FALSE (folder.exists());
    EXPECT_EQ (server.getRequestCount(), 0);
}

// Two instances in one host: switching sharing off in one stops the other's uploads too,
// before its next batch. The other instance's switch was never touched.
TEST_F (ProcessorDataSharingTest, SwitchingOffInOneInstanceStopsTheOthersUploads)
{
    // The first instance starts before the opt-in: its first pass archives what waited.
    writeSession ("intent_session_old.jsonl");
    auto other = std::make_unique<MirewhelpAudioProcessor>();
    ASSERT_TRUE (eventually ([&] { return state()["pendingQueueAction"].toString() == "quarantined"; }));
    orlune::ui::getGlobalUiProps().setValue ("velmiraParticipationEnabled", true); // opted in elsewhere
    processor = std::make_unique<MirewhelpAudioProcessor>();
    ASSERT_TRUE (eventually ([&] { return state()["lastStatus"].toString() == "idle_no_files"; }));

    ScriptedHttpServer::Reply slow;
    slow.body = R"({"success": true, "allEventsStored": true})";
    slow.delayMs = 1000;
    server.queueReply (slow);
    folder.createDirectory();
    const auto file = folder.getChildFile ("intent_session_a.jsonl");
    for (int seq = 1; seq <= 1200; ++seq)
        file.appendText ("{\"event\": \"save_dialog\", \"seq\": " + juce::String (seq) + ", \"sessionId\": \"s\"}\n");
    file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1.0));
    processor->getVelmiraDataSubmitter().wakeUp();
    ASSERT_TRUE (server.waitForRequests (1, (int) (orlune::test::wallClockLimit (5.0) * 1000)));

    other->setVelmiraParticipationEnabled (false);

    ASSERT_TRUE (eventually ([&] { return archives().size() == 2; })) << "the switched instance purges";
    writeSession ("intent_session_b.jsonl");
    processor->getVelmiraDataSubmitter().wakeUp();
    other->getVelmiraDataSubmitter().wakeUp();
    EXPECT_FALSE (server.waitForRequests (2, (int) (orlune::test::wallClockLimit (3.0) * 1000)));
    EXPECT_TRUE (eventually ([&] { return state()["lastStatus"].toString() == "consent_disabled"; }));
    other.reset();
}
// Off and at once on again in one instance: what waited at the opt-out never leaves through the
// other, even before the switched instance's own uploader got to its purge.
TEST_F (ProcessorDataSharingTest, OffAndOnAgainInOneInstanceKeepsTheOthersWaitingLinesBack)
{
    orlune::ui::getGlobalUiProps().setValue ("velmiraParticipationEnabled", true);
    processor = std::make_unique<MirewhelpAudioProcessor>();
    auto other = std::make_unique<MirewhelpAudioProcessor>();
    ASSERT_TRUE (eventually ([&] { return state()["lastStatus"].toString() == "idle_no_files"; }));
    ASSERT_TRUE (other->getVelmiraDataSubmitter().stop()) << "the switched instance never purges itself here";

    writeSession ("intent_session_waiting.jsonl");
    other->setVelmiraParticipationEnabled (false);
    other->setVelmiraParticipationEnabled (true);
    processor->getVelmiraDataSubmitter().wakeUp();

    ASSERT_TRUE (eventually ([&] { return archives().size() == 1; })) << "the other instance purges";
    EXPECT_FALSE (server.waitForRequests (1, (int)(orlune::test::wallClockLimit (2.0) * 1000)));
    EXPECT_TRUE (archives()[0].getChildFile ("intent_session_waiting.jsonl").existsAsFile());

    // Lines written after the opt-in go out again.
    writeSession ("intent_session_after.jsonl");
    processor->getVelmiraDataSubmitter().wakeUp();
    EXPECT_TRUE (server.waitForRequests (1, (int)(orlune::test::wallClockLimit (5.0) * 1000)));
    other.reset();
}
} // namespace
