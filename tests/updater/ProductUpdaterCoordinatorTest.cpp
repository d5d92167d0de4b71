/*
 * Drives the update coordinator through a harness that holds worker threads back until
 * runHeldThreads is called, so that the state during a check can be looked at before its result
 * arrives. The usual path is to build a coordinator, claim it with a Consumer, start a check
 * through editorAvailable or beginCheck, release the held threads, and compare the snapshot, the
 * recorded checks and the state file. In a snapshot the generation grows as changes are published,
 * and the interactive flag tells whether the result is to be announced. The claim has to outlive
 * the check: once the last one is gone, results are dropped.
 */
#include "support/ScopedEnvironmentVariable.h"
#include "support/TestUpdateCoordinator.h"
#include "updater/PersistedStateFile.h"
#include "updater/ReleaseFeed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using plinkhaus::updater::PersistedState;
using plinkhaus::updater::ProductUpdaterCoordinator;
using plinkhaus::updater::UpdateFailure;
using plinkhaus::updater::UpdatePhase;

namespace
{
UpdatePhase phaseOf (const ProductUpdaterCoordinator& coordinator)
{
    return (UpdatePhase)coordinator.snapshot().phase;
}

// A decision offering `semver` as the real check would report it.
ProductUpdaterCoordinator::CheckOutcome offering (UpdatePhase phase, const juce::String& semver)
{
    auto outcome = orlune::test::TestUpdateCoordinator::outcomeOf (phase, semver.toStdString());
    // The offer is parsed from a release record, as a feed entry would be. The version must give a
    // record that parses, because the result is dereferenced on the next line.
    outcome.offered = plinkhaus::updater::parseArtifact (orlune::test::releases::releaseRecord (semver));
    outcome.notesUrl = outcome.offered->notesUrl;
    return outcome;
}
} // namespace

TEST (ProductUpdaterCoordinatorTest, TheFirstEditorStartsTheOnlyAutomaticCheck)
{
    orlune::test::TestUpdateCoordinator test;
    auto coordinator = test.make();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);

    coordinator->editorAvailable();
    // The thread is counted as soon as it is requested, although its work is still held back, so
    // the snapshot below shows the check in progress.
    EXPECT_EQ (test.threadsStarted, 1);
    const auto checking = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)checking.phase, UpdatePhase::checking);
    EXPECT_FALSE (checking.interactive);

    coordinator->editorAvailable(); // a second editor while the check runs
    EXPECT_EQ (test.threadsStarted, 1);

    test.runHeldThreads();
    // The list holds the manual flag of each check that ran, so a single false means exactly one
    // automatic check.
    EXPECT_EQ (test.checksRun, std::vector<bool>{false});
    const auto done = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)done.phase, UpdatePhase::upToDate);
    EXPECT_EQ (done.failureCode, 0);
    EXPECT_GT (done.generation, checking.generation);
    EXPECT_FALSE (done.interactive);

    const int afterCheck = test.threadsStarted; // the check and its state write
    coordinator->editorAvailable();             // an editor reopened later in the run
    EXPECT_EQ (test.threadsStarted, afterCheck);
}

TEST (ProductUpdaterCoordinatorTest, TheAutomaticCheckRunsOnceADay)
{
    constexpr int64_t now = 1'700'000'000;
    struct Case
    {
        const char* name;
        int64_t lastAutomaticCheck;
        bool userAsksMeanwhile;
        bool runs;
    };
    // A day is 86400 seconds and the boundary counts as due: a check 86400 s old runs again, one
    // of 86399 s does not. A time after now is also due, since a clock that once ran ahead could
    // otherwise hold checks off until that date. In the last row the user's request overrides the
    // age.
    const Case cases[] = {
        {"never checked", 0, false, true},
        {"86399 s ago", now - 86399, false, false},
        {"86400 s ago", now - 86400, false, true},
        {"dated after now", now + 5, false, true},
        {"86399 s ago, user asked meanwhile", now - 86399, true, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        orlune::test::TestUpdateCoordinator test;
        test.now = now;
        test.persisted.lastSuccessfulAutomaticCheck = c.lastAutomaticCheck;
        auto coordinator = test.make();
        ProductUpdaterCoordinator::Consumer consumer (coordinator);

        coordinator->editorAvailable();
        if (c.userAsksMeanwhile)
            coordinator->beginCheck (true);
        // One thread starts in every row, even where no check follows: whether a check is due is
        // settled only once the thread runs. That is also why a request made in between can still
        // change the decision.
        EXPECT_EQ (test.threadsStarted, 1);
        test.runHeldThreads();

        // Even when the user asked meanwhile, the check that runs is recorded as the automatic
        // one, because the request joined it and did not replace it.
        EXPECT_EQ (test.checksRun, c.runs ? std::vector<bool>{false} : std::vector<bool>{});
        const auto snapshot = coordinator->snapshot();
        // A check that turns out not to be due goes back from checking to idle and does not claim
        // to be up to date.
        EXPECT_EQ ((UpdatePhase)snapshot.phase, c.runs ? UpdatePhase::upToDate : UpdatePhase::idle);
        EXPECT_EQ (snapshot.interactive, c.userAsksMeanwhile);
    }
}

TEST (ProductUpdaterCoordinatorTest, AUserCheckDuringARunningCheckOnlyAsksForItsAnnouncement)
{
    orlune::test::TestUpdateCoordinator test;
    auto coordinator = test.make();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);

    coordinator->editorAvailable();
    const auto before = coordinator->snapshot().generation;
    coordinator->beginCheck (true);
    EXPECT_EQ (test.threadsStarted, 1);
    EXPECT_TRUE (coordinator->snapshot().interactive);
    // Turning on the announcement is a published change of its own, so the generation moves by
    // exactly one although the phase stays the same.
    EXPECT_EQ (coordinator->snapshot().generation, before + 1);

    // The outcome can still be scripted at this point, because the held worker has not asked for
    // it yet.
    test.outcome = test.outcomeOf (UpdatePhase::updateAvailable, "2.4.0");
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, std::vector<bool>{false});
    const auto announced = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)announced.phase, UpdatePhase::updateAvailable);
    EXPECT_EQ (announced.version, "2.4.0");
    EXPECT_TRUE (announced.interactive);

    // With nothing running, the user's check starts its own thread.
    const int started = test.threadsStarted;
    coordinator->beginCheck (true);
    EXPECT_EQ (test.threadsStarted, started + 1);
    EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::checking);
    // Starting a new check clears the "2.4.0" that the previous one had found, so a stale version
    // is not shown while checking.
    EXPECT_TRUE (coordinator->snapshot().version.empty());
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, (std::vector<bool>{false, true}));
}

TEST (ProductUpdaterCoordinatorTest, AfterItsLastConsumerGoesTheCoordinatorStartsAndPublishesNothing)
{
    orlune::test::TestUpdateCoordinator test;
    auto coordinator = test.make();

    // A check running while the last claim goes finishes without publishing or persisting.
    auto consumer = std::make_unique<ProductUpdaterCoordinator::Consumer> (coordinator);
    coordinator->beginCheck (true);
    consumer.reset();
    // Taken after the claim is gone, so anything the shutdown itself publishes is already included
    // and a later rise in the generation could only come from the worker or from the calls below.
    const auto shutDown = coordinator->snapshot();
    test.outcome = offering (UpdatePhase::updateAvailable, "2.4.0");
    test.runHeldThreads();
    // The check itself still runs to its end; only its result is thrown away.
    EXPECT_EQ (test.checksRun.size(), 1u);
    EXPECT_EQ (coordinator->snapshot().generation, shutDown.generation);
    EXPECT_TRUE (coordinator->snapshot().version.empty());
    EXPECT_FALSE (test.stateFile().exists());

    coordinator->editorAvailable();
    coordinator->beginCheck (true);
    // Still the one thread from before the shutdown: neither of the two calls started another.
    EXPECT_EQ (test.threadsStarted, 1);
    EXPECT_EQ (coordinator->snapshot().generation, shutDown.generation);

    // A new claim wakes it again.
    ProductUpdaterCoordinator::Consumer again (coordinator);
    coordinator->beginCheck (true);
    EXPECT_EQ (test.threadsStarted, 2);
}

TEST (ProductUpdaterCoordinatorTest, AWorkerThatCannotStartFailsTheCheckAndLeavesTheNextOneFree)
{
    orlune::test::TestUpdateCoordinator test;
    auto coordinator = test.make();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);

    test.refuseThreads = true;
    const auto before = coordinator->snapshot().generation;
    EXPECT_NO_THROW (coordinator->editorAvailable());
    auto failed = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)failed.phase, UpdatePhase::checkFailed);
    EXPECT_EQ ((UpdateFailure)failed.failureCode, UpdateFailure::threadStartFailed);
    EXPECT_FALSE (failed.interactive);
    EXPECT_GT (failed.generation, before);

    // The refused start must have ended the first check. Otherwise this call would merely ask for
    // the announcement of a check that never finishes.
    EXPECT_NO_THROW (coordinator->beginCheck (true));
    failed = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)failed.phase, UpdatePhase::checkFailed);
    EXPECT_TRUE (failed.interactive); // the user asked, so the failure is announced

    test.refuseThreads = false;
    coordinator->beginCheck (true);
    // Refused starts are not counted, so this is the first thread that really started, and the
    // only check recorded below is the manual one.
    EXPECT_EQ (test.threadsStarted, 1);
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, std::vector<bool>{true});
    EXPECT_EQ (phaseOf (*coordinator), UpdatePhase::upToDate);
}

TEST (ProductUpdaterCoordinatorTest, ACoordinatorWithoutASharedOwnerFailsItsCheckInsteadOfThrowing)
{
    orlune::test::TestUpdateCoordinator test;
    // Built on the stack, so it has no shared owner that a worker could hold on to while it runs.
    // The coordinator has to report that as a failed start without asking for a thread, and must
    // not let an exception reach the editor.
    ProductUpdaterCoordinator unshared (test.configuration, test.dependencies, test.services());

    EXPECT_NO_THROW (unshared.editorAvailable());
    EXPECT_EQ (test.threadsStarted, 0);
    EXPECT_EQ ((UpdateFailure)unshared.snapshot().failureCode, UpdateFailure::threadStartFailed);
    EXPECT_EQ (phaseOf (unshared), UpdatePhase::checkFailed);
}

TEST (ProductUpdaterCoordinatorTest, AServiceThatThrowsFailsItsCheckAndTheNextCheckRuns)
{
    // The worker can fail at two points, while it reads the stored state and while it runs the
    // check, and both have to end in the same way.
    for (const bool persistenceThrows : {false, true})
    {
        SCOPED_TRACE (persistenceThrows ? "readPersistence throws" : "runCheck throws");
        orlune::test::TestUpdateCoordinator test;
        auto services = test.services();
        // A copy of the harness's own check is kept, because the member is overwritten below and
        // the replacement still has to call the original once it stops throwing.
        const auto scripted = services.runCheck;
        // Captured by reference in both replacements, so clearing it later also changes the
        // services that the coordinator already holds.
        bool throwNow = true;
        if (persistenceThrows)
            services.readPersistence = [&throwNow]() -> PersistedState
            {
                if (throwNow)
                    throw std::runtime_error ("disk gone");
                return {};
            };
        else
            services.runCheck = [&throwNow, scripted] (bool manual)
            {
                if (throwNow)
                    throw std::runtime_error ("check broke");
                return scripted (manual);
            };
        // Built by hand so that the altered services go in.
        const auto coordinator =
            std::make_shared<ProductUpdaterCoordinator> (test.configuration, test.dependencies, services);
        ProductUpdaterCoordinator::Consumer consumer (coordinator);

        coordinator->editorAvailable();
        coordinator->beginCheck (true); // asks the running check to announce its result
        test.runHeldThreads();
        // The exception ends as internalError in the snapshot, and the request the user made while
        // the check was running still marks the failure for announcement.
        const auto failed = coordinator->snapshot();
        EXPECT_EQ ((UpdatePhase)failed.phase, UpdatePhase::checkFailed);
        EXPECT_EQ ((UpdateFailure)failed.failureCode, UpdateFailure::internalError);
        EXPECT_TRUE (failed.interactive);

        // The check and the pending announcement were cleared: the next check runs.
        throwNow = false;
        coordinator->beginCheck (true);
        EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::checking);
        test.runHeldThreads();
        EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::upToDate);
        EXPECT_TRUE (coordinator->snapshot().interactive);
    }
}

TEST (ProductUpdaterCoordinatorTest, ACheckPublishesOnlyWhatACheckCanEndIn)
{
    using Outcome = ProductUpdaterCoordinator::CheckOutcome;
    // The change is applied last, so a row can alter any field of an outcome that already has its
    // phase and failure code.
    const auto outcomeWith = [] (UpdatePhase phase, UpdateFailure failure, auto&& change)
    {
        auto outcome = orlune::test::TestUpdateCoordinator::outcomeOf (phase);
        outcome.failure = failure;
        change (outcome);
        return outcome;
    };
    const auto nothing = [] (Outcome&) {};
    struct Case
    {
        const char* name;
        Outcome outcome;
        UpdatePhase phase;
        UpdateFailure failure;
        double progress;
    };
    // A check may end only in certain phases: checking, downloading and the unknown 12345 are
    // turned into checkFailed with invalidFeed. A failure code survives only where it fits, so
    // cancelled is kept, while hashMismatch or no code at all becomes invalidFeed, and a code
    // beside upToDate is dropped. Texts are bounded too: a version of 128 bytes passes, but one of
    // 1 MiB, a notes address of 2049 bytes or an installer path of 4097 bytes fails the whole
    // check. A NaN progress is merely set to 0.
    const Case cases[] = {
        {"up to date with a failure code", outcomeWith (UpdatePhase::upToDate, UpdateFailure::network, nothing),
         UpdatePhase::upToDate, UpdateFailure::none, 0.0},
        {"phase 12345", outcomeWith ((UpdatePhase)12345, UpdateFailure::none, nothing), UpdatePhase::checkFailed,
         UpdateFailure::invalidFeed, 0.0},
        {"downloading", outcomeWith (UpdatePhase::downloading, UpdateFailure::none, nothing), UpdatePhase::checkFailed,
         UpdateFailure::invalidFeed, 0.0},
        {"checking", outcomeWith (UpdatePhase::checking, UpdateFailure::none, nothing), UpdatePhase::checkFailed,
         UpdateFailure::invalidFeed, 0.0},
        {"failed without a code", outcomeWith (UpdatePhase::checkFailed, UpdateFailure::none, nothing),
         UpdatePhase::checkFailed, UpdateFailure::invalidFeed, 0.0},
        {"failed with a download's code", outcomeWith (UpdatePhase::checkFailed, UpdateFailure::hashMismatch, nothing),
         UpdatePhase::checkFailed, UpdateFailure::invalidFeed, 0.0},
        {"failed as cancelled", outcomeWith (UpdatePhase::checkFailed, UpdateFailure::cancelled, nothing),
         UpdatePhase::checkFailed, UpdateFailure::cancelled, 0.0},
        {"NaN progress",
         outcomeWith (UpdatePhase::upToDate, UpdateFailure::none,
                      [] (Outcome& o) { o.progress = std::numeric_limits<double>::quiet_NaN(); }),
         UpdatePhase::upToDate, UpdateFailure::none, 0.0},
        {"a 1 MiB version",
         outcomeWith (UpdatePhase::updateAvailable, UpdateFailure::none,
                      [] (Outcome& o) { o.version.assign (1 << 20, '9'); }),
         UpdatePhase::checkFailed, UpdateFailure::invalidFeed, 0.0},
        {"a 128-byte version",
         outcomeWith (UpdatePhase::updateAvailable, UpdateFailure::none,
                      [] (Outcome& o) { o.version.assign (128, '9'); }),
         UpdatePhase::updateAvailable, UpdateFailure::none, 0.0},
        {"a notes address of 2049 bytes",
         outcomeWith (UpdatePhase::updateAvailable, UpdateFailure::none,
                      [] (Outcome& o) { o.notesUrl.assign (2049, 'n'); }),
         UpdatePhase::checkFailed, UpdateFailure::invalidFeed, 0.0},
        {"an installer path of 4097 bytes",
         outcomeWith (UpdatePhase::upToDate, UpdateFailure::none,
                      [] (Outcome& o) { o.installerPath.assign (4097, 'p'); }),
         UpdatePhase::checkFailed, UpdateFailure::invalidFeed, 0.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        orlune::test::TestUpdateCoordinator test;
        test.outcome = c.outcome;
        auto coordinator = test.make();
        ProductUpdaterCoordinator::Consumer consumer (coordinator);
        coordinator->beginCheck (true);
        test.runHeldThreads();

        const auto published = coordinator->snapshot();
        EXPECT_EQ ((UpdatePhase)published.phase, c.phase);
        EXPECT_EQ ((UpdateFailure)published.failureCode, c.failure);
        // NaN is not equal to anything, itself included, so this comparison also catches one that
        // got through.
        EXPECT_EQ (published.progress, c.progress);
        // Holds for the refused outcomes as well: an oversized version must not be published along
        // with the failure.
        EXPECT_LE (published.version.size(), 128u);
    }
}

TEST (ProductUpdaterCoordinatorTest, OnlyAutomaticChecksThatDecidedMoveTheLastCheckTime)
{
    struct Case
    {
        const char* name;
        bool manual;
        ProductUpdaterCoordinator::CheckOutcome outcome;
        int64_t lastCheck; // -1: no file written
        const char* notified;
    };
    const auto failed = [] (UpdateFailure code)
    {
        auto outcome = orlune::test::TestUpdateCoordinator::outcomeOf (UpdatePhase::checkFailed);
        outcome.failure = code;
        return outcome;
    };
    // The check time moves only when an automatic check reached a decision, even if that was to
    // offer nothing. The notified version is stored for manual checks too, so the last row writes
    // a file whose check time is still 0, while a manual check that finds nothing new writes no
    // file.
    const Case cases[] = {
        {"automatic, up to date", false, offering (UpdatePhase::upToDate, "2.3.0"), 1'700'000'000, ""},
        {"automatic, nothing for this system", false,
         orlune::test::TestUpdateCoordinator::outcomeOf (UpdatePhase::noUpdateAvailable), 1'700'000'000, ""},
        {"automatic, withdrawn", false,
         orlune::test::TestUpdateCoordinator::outcomeOf (UpdatePhase::withdrawnNoReplacement), 1'700'000'000, ""},
        {"automatic, newer release", false, offering (UpdatePhase::updateAvailable, "2.4.0"), 1'700'000'000, "2.4.0"},
        {"automatic, feed refused", false, failed (UpdateFailure::unsupportedSchema), -1, ""},
        {"automatic, fetch failed", false,
         [&]
         {
             // A failed fetch has no feed to judge, so the flag is cleared here. Like the refused
             // feed above, it must leave the last check time alone, so that the next run tries
             // again.
             auto o = failed (UpdateFailure::network);
             o.feedEvaluated = false;
             return o;
         }(),
         -1, ""},
        {"manual, up to date", true, offering (UpdatePhase::upToDate, "2.3.0"), -1, ""},
        {"manual, newer release", true, offering (UpdatePhase::updateAvailable, "2.4.0"), 0, "2.4.0"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        orlune::test::TestUpdateCoordinator test;
        test.outcome = c.outcome;
        auto coordinator = test.make();
        ProductUpdaterCoordinator::Consumer consumer (coordinator);
        if (c.manual)
            coordinator->beginCheck (true);
        else
            coordinator->editorAvailable();
        test.runHeldThreads();

        // The existence of the file is compared first, because a missing file would read as check
        // time 0, just like the manual row that does write one.
        EXPECT_EQ (test.stateFile().existsAsFile(), c.lastCheck >= 0);
        if (c.lastCheck >= 0)
        {
            const auto stored = plinkhaus::updater::readPersistedState (test.stateFile());
            EXPECT_EQ (stored.lastSuccessfulAutomaticCheck, c.lastCheck);
            EXPECT_EQ (stored.notifiedVersion, c.notified);
        }
    }
}

TEST (ProductUpdaterCoordinatorTest, ANewerVersionIsAnnouncedOnceAcrossRuns)
{
    // Each run is a new process: a new coordinator reading the same state file, a day later.
    orlune::test::TestUpdateCoordinator test;
    // Lets the state come from the real file and not from the harness's scripted value, since the
    // file is all that links one run to the next.
    test.scriptedPersistence = false;
    const auto automaticCheck = [&test] (const juce::String& offered)
    {
        // Moves on a full day, so that each automatic check is due again despite the time stored
        // by the run before.
        test.now += 86400;
        test.outcome = offering (UpdatePhase::updateAvailable, offered);
        auto coordinator = test.make();
        ProductUpdaterCoordinator::Consumer consumer (coordinator);
        coordinator->editorAvailable();
        test.runHeldThreads();
        EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::updateAvailable);
        // The coordinator and its claim end with this call, so the next run knows of this
        // announcement only through the file.
        return coordinator->snapshot().interactive;
    };

    // The first offer of 2.4.0 is announced and stored. The second matches the stored version and
    // stays silent, while 2.5.0 differs from it and is announced again.
    EXPECT_TRUE (automaticCheck ("2.4.0"));
    EXPECT_EQ (plinkhaus::updater::readPersistedState (test.stateFile()).notifiedVersion, "2.4.0");
    EXPECT_FALSE (automaticCheck ("2.4.0"));
    EXPECT_TRUE (automaticCheck ("2.5.0"));
    EXPECT_EQ (plinkhaus::updater::readPersistedState (test.stateFile()).notifiedVersion, "2.5.0");
    EXPECT_EQ (plinkhaus::updater::readPersistedState (test.stateFile()).lastSuccessfulAutomaticCheck, test.now);
}

TEST (ProductUpdaterCoordinatorTest, SkippingAndResumingMoveTheOfferWithoutAnAnnouncement)
{
    orlune::test::TestUpdateCoordinator test;
    test.outcome = offering (UpdatePhase::updateAvailable, "2.4.0");
    auto coordinator = test.make();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);
    coordinator->beginCheck (true);
    test.runHeldThreads();
    const auto offered = coordinator->snapshot();
    ASSERT_TRUE (offered.interactive);

    // The arguments are check time, skipped version and notified version, in that order;
    // std::nullopt leaves a field unchanged.
    coordinator->writePersistence (std::nullopt, std::string ("2.4.0"), std::nullopt);
    const auto skipped = coordinator->snapshot();
    // The phase has already changed although the write is still held back, so the editor does not
    // have to wait for the disk to see the skip.
    EXPECT_EQ ((UpdatePhase)skipped.phase, UpdatePhase::updateSkipped);
    // The flag left over from the manual check has to be cleared, or the skip would be announced
    // like a new result.
    EXPECT_FALSE (skipped.interactive);
    EXPECT_EQ (skipped.generation, offered.generation + 1);
    test.runHeldThreads();
    EXPECT_EQ (plinkhaus::updater::readPersistedState (test.stateFile()).skippedVersion, "2.4.0");

    // An empty version takes the skip back. The offer from the earlier check comes into view again
    // without a new check, and again without an announcement.
    coordinator->writePersistence (std::nullopt, std::string(), std::nullopt);
    EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::updateAvailable);
    EXPECT_FALSE (coordinator->snapshot().interactive);
    test.runHeldThreads();
    EXPECT_EQ (plinkhaus::updater::readPersistedState (test.stateFile()).skippedVersion, "");
}

// With the production folders the automatic check's record lands in
// ~/.config/Plinkhaus/orlune/updater-state-v1.json, as one line that reads back whole.
TEST (ProductUpdaterCoordinatorTest, TheStateFileLivesInTheUsersConfigurationFolder)
{
    // This variable would move the configuration folder elsewhere, so it is removed for the length
    // of the test to make ~/.config apply.
    const orlune::test::ScopedEnvironmentVariable unset ("XDG_CONFIG_HOME", nullptr);
    const auto makerFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config/Plinkhaus");
    orlune::test::TestUpdateCoordinator test;
    test.outcome = offering (UpdatePhase::updateAvailable, "2.4.0");
    test.scriptedPersistence = false;
    auto dependencies = test.dependencies;
    dependencies.stateRootDirectory = nullptr; // the production folder
    const auto coordinator = std::make_shared<ProductUpdaterCoordinator> (test.configuration, dependencies, test.services());
    ProductUpdaterCoordinator::Consumer consumer (coordinator);
    coordinator->editorAvailable();
    test.runHeldThreads();

    const auto file = makerFolder.getChildFile ("orlune/updater-state-v1.json");
    ASSERT_TRUE (file.existsAsFile());
    // Comparing with the serialiser's own text covers the whole content: the check time, no
    // skipped version, and 2.4.0 as the version just announced.
    EXPECT_EQ (file.loadFileAsString(), plinkhaus::updater::persistedStateText ({test.now, "", "2.4.0"}));
    EXPECT_EQ (coordinator->readPersistence(), (PersistedState{test.now, "", "2.4.0"}));
    makerFolder.deleteRecursively();
}

// A state write whose service throws ends its thread quietly, with the file untouched and
// every lock let go: the next write goes through.
TEST (ProductUpdaterCoordinatorTest, AStateWriteWhoseServiceThrowsEndsQuietly)
{
    orlune::test::TestUpdateCoordinator test;
    bool throwNow = true;
    // Replaced before the coordinator is made, because the dependencies are handed over at
    // construction. The flag is held by reference and can be cleared later.
    test.dependencies.makeUniqueToken = [&throwNow]() -> juce::String
    {
        if (throwNow)
            throw std::runtime_error ("no token");
        return juce::Uuid().toString();
    };
    auto coordinator = test.make();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);

    coordinator->writePersistence (std::nullopt, std::string ("2.4.0"), std::nullopt);
    EXPECT_NO_THROW (test.runHeldThreads());
    EXPECT_FALSE (test.stateFile().exists());
    // Counts every file in the folder, so a temporary file left behind by the failed write would
    // be noticed as well.
    EXPECT_EQ (test.stateFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 0);

    throwNow = false;
    coordinator->writePersistence (std::nullopt, std::nullopt, std::string ("2.5.0"));
    test.runHeldThreads();
    EXPECT_EQ (plinkhaus::updater::readPersistedState (test.stateFile()).notifiedVersion, "2.5.0");
}

TEST (ProductUpdaterCoordinatorTest, ConsumersOfOneProductShareOneCoordinatorUntilItShutsDown)
{
    orlune::test::TestUpdateCoordinator test;
    auto configuration = test.configuration;
    // An id of its own keeps this test apart from a coordinator that other code in the same
    // process may have acquired for the real product.
    configuration.productId = "orlune-registry-test";

    auto first = plinkhaus::updater::acquireConsumer (configuration, test.dependencies);
    auto other = configuration;
    // Only the feed address differs while the product id stays the same, and the id alone decides
    // which coordinator is shared.
    other.feedUrl = "https://elsewhere.test/feed.json";
    auto second = plinkhaus::updater::acquireConsumer (other, test.dependencies);
    ASSERT_NE (first->coordinator(), nullptr);
    EXPECT_EQ (first->coordinator(), second->coordinator());

    // A coordinator that shut down is never handed out again, even while something (here
    // the test, as a running worker would) still holds it.
    const auto stillHeld = first->coordinator();
    first.reset();
    // One claim is left, so the coordinator is still running and is handed out again. The claim
    // made here is a temporary and ends with this statement.
    EXPECT_EQ (plinkhaus::updater::acquireConsumer (configuration, test.dependencies)->coordinator(), stillHeld);
    // The last claim goes here and shuts the coordinator down, although stillHeld keeps the object
    // itself alive.
    second.reset();
    const auto third = plinkhaus::updater::acquireConsumer (configuration, test.dependencies);
    ASSERT_NE (third->coordinator(), nullptr);
    // As the old object still exists, the new one cannot have been given its address by chance, so
    // different pointers do mean different coordinators.
    EXPECT_NE (third->coordinator(), stillHeld);
}
