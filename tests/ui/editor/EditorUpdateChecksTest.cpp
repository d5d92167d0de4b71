#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/TestUpdateCoordinator.h"
#include "ui/editor/PluginEditor.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/UiTestSupport.h"
#include "ui/updater/UpdaterPresenter.h"

#include <gtest/gtest.h>

#include <future>

using plinkhaus::updater::ProductUpdaterCoordinator;
using plinkhaus::updater::UpdateFailure;
using plinkhaus::updater::UpdatePhase;

namespace
{
using Editor = MirewhelpAudioProcessorEditor;
const std::string updateItem = "-1 Check for Updates... (current v2.3.0)";

// One processor for the suite, as in the app; each test hands it its own update coordinator
// and takes it back.
class EditorUpdateChecksTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }
    void TearDown() override { processor->updaterConsumer.reset(); }

    static void useCoordinator (std::shared_ptr<ProductUpdaterCoordinator> coordinator)
    {
        processor->updaterConsumer = std::make_unique<ProductUpdaterCoordinator::Consumer> (std::move (coordinator));
    }

    static std::unique_ptr<Editor> makeEditor()
    {
        return std::unique_ptr<Editor> (dynamic_cast<Editor*> (processor->createEditor()));
    }

    static bool menuOffersUpdateCheck (HeaderPanel& header)
    {
        const auto lines = orlune::test::ui::describe (header.createQuickMenu());
        return std::find (lines.begin(), lines.end(), updateItem) != lines.end();
    }

    static void chooseUpdateItem (HeaderPanel& header)
    {
        const auto menu = header.createQuickMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text.startsWith ("Check for Updates") && it.getItem().action)
                it.getItem().action();
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (EditorUpdateChecksTest, WithoutACoordinatorThereIsNoStripNoCheckAndNoMenuItem)
{
    for (bool emptyHandle : {false, true})
    {
        SCOPED_TRACE (emptyHandle ? "handle without coordinator" : "no handle");
        if (emptyHandle)
            useCoordinator (nullptr);
        const auto editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->updaterPresenter, nullptr);
        EXPECT_FALSE (editor->headerPanel->onCheckForUpdates);
        EXPECT_FALSE (menuOffersUpdateCheck (*editor->headerPanel));
    }
}

TEST_F (EditorUpdateChecksTest, TheFirstEditorStartsTheAutomaticCheckAndTheMenuStartsUserChecks)
{
    orlune::test::TestUpdateCoordinator test;
    const auto coordinator = test.make();
    useCoordinator (coordinator);

    {
        const auto editor = makeEditor();
        ASSERT_NE (editor->updaterPresenter, nullptr);
        EXPECT_EQ (editor->updaterPresenter->coordinator, coordinator);
        EXPECT_EQ (test.threadsStarted, 1);
        EXPECT_TRUE (menuOffersUpdateCheck (*editor->headerPanel));

        // The user's check while the automatic one runs starts no thread.
        chooseUpdateItem (*editor->headerPanel);
        EXPECT_EQ (test.threadsStarted, 1);
        EXPECT_TRUE (coordinator->snapshot().interactive);
        test.runHeldThreads();
        EXPECT_EQ (test.checksRun, std::vector<bool>{false});
    }

    // A reopened editor starts no automatic check; its menu item starts a user check.
    const auto reopened = makeEditor();
    EXPECT_EQ (test.threadsStarted, 1);
    chooseUpdateItem (*reopened->headerPanel);
    EXPECT_EQ (test.threadsStarted, 2);
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, (std::vector<bool>{false, true}));
}

TEST_F (EditorUpdateChecksTest, TheStripSitsUnderTheHeaderInFrontAtEveryDockPosition)
{
    orlune::test::TestUpdateCoordinator test;
    useCoordinator (test.make());
    const auto editor = makeEditor();
    auto& strip = *editor->updaterPresenter;
    EXPECT_FALSE (strip.isVisible()); // it showed the snapshot from before the automatic check
    strip.poll();
    EXPECT_TRUE (strip.isVisible());
    EXPECT_EQ (strip.statusLabel.getText(), "Checking for updates...");

    for (float progress : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE (progress);
        editor->macroDockProgress = progress;
        editor->resized();
        EXPECT_EQ (strip.getParentComponent(), &editor->contentRoot);
        EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (8, 44, 360, 36));
        const int stripIndex = editor->contentRoot.getIndexOfChildComponent (&strip);
        EXPECT_GT (stripIndex, editor->contentRoot.getIndexOfChildComponent (editor->headerPanel.get()));
        EXPECT_GT (stripIndex, editor->contentRoot.getIndexOfChildComponent (editor->pages[(size_t)editor->currentPage]));
    }

    const auto image = orlune::test::ui::paintToImage (*editor);
    orlune::test::ui::writeToGallery (image, "editor-update-strip.png");
    test.runHeldThreads();
}

TEST_F (EditorUpdateChecksTest, AnEditorOpensWhenNoCheckThreadCanStartAndALaterCheckRuns)
{
    orlune::test::TestUpdateCoordinator test;
    const auto coordinator = test.make();
    useCoordinator (coordinator);
    test.refuseThreads = true;

    std::unique_ptr<Editor> editor;
    ASSERT_NO_THROW (editor = makeEditor());
    ASSERT_NE (editor, nullptr);
    const auto failed = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)failed.phase, UpdatePhase::checkFailed);
    EXPECT_EQ ((UpdateFailure)failed.failureCode, UpdateFailure::threadStartFailed);
    editor->updaterPresenter->poll();
    EXPECT_EQ (editor->updaterPresenter->statusLabel.getText(), "Update check failed; audio is not affected.");

    test.refuseThreads = false;
    chooseUpdateItem (*editor->headerPanel);
    EXPECT_EQ (test.threadsStarted, 1);
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, std::vector<bool>{true});
}

TEST_F (EditorUpdateChecksTest, ACheckStillRunningAfterTheEditorIsDeletedTouchesNoEditor)
{
    // A real detached worker whose check waits until the editor is gone.
    std::promise<void> editorGone;
    auto gate = editorGone.get_future().share();
    std::atomic<bool> checkFinished{false};
    ProductUpdaterCoordinator::Services services;
    services.runCheck = [gate, &checkFinished] (bool)
    {
        gate.wait();
        checkFinished = true;
        return orlune::test::TestUpdateCoordinator::outcomeOf (UpdatePhase::updateAvailable, "2.4.0");
    };
    const auto coordinator = std::make_shared<ProductUpdaterCoordinator> (services);
    useCoordinator (coordinator);

    auto editor = makeEditor();
    juce::Component::SafePointer<plinkhaus::updater::UpdaterPresenter> strip (editor->updaterPresenter.get());
    EXPECT_TRUE (strip->isTimerRunning());
    editor.reset();
    EXPECT_EQ (strip, nullptr);

    editorGone.set_value();
    // The worker publishes, then drops its reference: only the processor's and ours remain.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return checkFinished && coordinator.use_count() == 2; }));
    EXPECT_EQ (coordinator->snapshot().version, "2.4.0");
    orlune::test::pumpMessagesFor (250); // no poll of a deleted strip fires
}
