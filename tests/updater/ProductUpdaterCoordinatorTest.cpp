#include "support/TestUpdateCoordinator.h"

#include <gtest/gtest.h>

using plinkhaus::updater::ProductUpdaterCoordinator;
using plinkhaus::updater::UpdateFailure;
using plinkhaus::updater::UpdatePhase;

namespace
{
UpdatePhase phaseOf (const ProductUpdaterCoordinator& coordinator)
{
    return (UpdatePhase)coordinator.snapshot().phase;
}
} // namespace

TEST (ProductUpdaterCoordinatorTest, TheFirstEditorStartsTheOnlyAutomaticCheck)
{
    orlune::test::TestUpdateCoordinator test;
    auto coordinator = test.make();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);

    coordinator->editorAvailable();
    EXPECT_EQ (test.threadsStarted, 1);
    const auto checking = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)checking.phase, UpdatePhase::checking);
    EXPECT_FALSE (checking.interactive);

    coordinator->editorAvailable(); // a second editor while the check runs
    EXPECT_EQ (test.threadsStarted, 1);

    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, std::vector<bool>{false});
    const auto done = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)done.phase, UpdatePhase::upToDate);
    EXPECT_GT (done.generation, checking.generation);
    EXPECT_FALSE (done.interactive);

    coordinator->editorAvailable(); // an editor reopened later in the run
    EXPECT_EQ (test.threadsStarted, 1);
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
    const Case cases[] = {
        {"never checked", 0, false, true},
        {"86399 s ago", now - 86399, false, false},
        {"86400 s ago", now - 86400, false, true},
        {"clock behind the last check", now + 5, false, false},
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
        test.runHeldThreads();

        EXPECT_EQ (test.checksRun.size(), c.runs ? 1u : 0u);
        const auto snapshot = coordinator->snapshot();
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
    EXPECT_EQ (coordinator->snapshot().generation, before + 1);

    test.outcome = test.outcomeOf (UpdatePhase::updateAvailable, "2.4.0");
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, std::vector<bool>{false});
    const auto announced = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)announced.phase, UpdatePhase::updateAvailable);
    EXPECT_EQ (announced.version, "2.4.0");
    EXPECT_TRUE (announced.interactive);

    // With nothing running, the user's check starts its own thread.
    coordinator->beginCheck (true);
    EXPECT_EQ (test.threadsStarted, 2);
    EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::checking);
    EXPECT_TRUE (coordinator->snapshot().version.empty());
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, (std::vector<bool>{false, true}));
}

TEST (ProductUpdaterCoordinatorTest, AfterItsLastConsumerGoesTheCoordinatorStartsAndPublishesNothing)
{
    orlune::test::TestUpdateCoordinator test;
    auto coordinator = test.make();

    // A check running while the last claim goes finishes without publishing.
    auto consumer = std::make_unique<ProductUpdaterCoordinator::Consumer> (coordinator);
    coordinator->beginCheck (true);
    consumer.reset();
    const auto shutDown = coordinator->snapshot();
    test.outcome = test.outcomeOf (UpdatePhase::updateAvailable, "2.4.0");
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun.size(), 1u);
    EXPECT_EQ (coordinator->snapshot().generation, shutDown.generation);
    EXPECT_TRUE (coordinator->snapshot().version.empty());

    coordinator->editorAvailable();
    coordinator->beginCheck (true);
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

    EXPECT_NO_THROW (coordinator->beginCheck (true));
    failed = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)failed.phase, UpdatePhase::checkFailed);
    EXPECT_TRUE (failed.interactive); // the user asked, so the failure is announced

    test.refuseThreads = false;
    coordinator->beginCheck (true);
    EXPECT_EQ (test.threadsStarted, 1);
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, std::vector<bool>{true});
    EXPECT_EQ (phaseOf (*coordinator), UpdatePhase::upToDate);
}

TEST (ProductUpdaterCoordinatorTest, ACoordinatorWithoutASharedOwnerFailsItsCheckInsteadOfThrowing)
{
    orlune::test::TestUpdateCoordinator test;
    ProductUpdaterCoordinator unshared (test.services());

    EXPECT_NO_THROW (unshared.editorAvailable());
    EXPECT_EQ (test.threadsStarted, 0);
    EXPECT_EQ ((UpdateFailure)unshared.snapshot().failureCode, UpdateFailure::threadStartFailed);
    EXPECT_EQ (phaseOf (unshared), UpdatePhase::checkFailed);
}
