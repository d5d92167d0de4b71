#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/WallClockLimits.h"
#include "support/LocalReleaseTransport.h"
#include "support/ReleaseFeedFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "support/TestUpdateCoordinator.h"
#include "ui/editor/PluginEditor.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/BareXServer.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/OpenDialogs.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"
#include "ui/updater/UpdaterPresenter.h"
#include "updater/OrluneProductConfiguration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <utility>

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

    // A dialog a test left open would stay modal for the tests after it in the process (one of
    // them waited 180 s for its own): each test ends with none.
    void TearDown() override
    {
        processor->updaterConsumer.reset();
        orlune::test::ui::dismissDialogs();
    }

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

// The editor painted with its strip, and without it.
struct StripPictures
{
    juce::Image withStrip, withoutStrip;
};

// Paints the editor with its strip into the gallery and checks the strip there: its dark
// plate over whatever lies beneath it right of the text, and white text on the left.
StripPictures expectWhiteTextOnThePlate (Editor& editor, plinkhaus::updater::UpdaterPresenter& strip,
                                         const juce::String& galleryName)
{
    const auto withStrip = orlune::test::ui::paintToImage (editor);
    orlune::test::ui::writeToGallery (withStrip, galleryName);
    strip.setVisible (false);
    const auto withoutStrip = orlune::test::ui::paintToImage (editor);
    strip.setVisible (true);

    // The plate: the strip's dark colour over what lies under it, right of the text (above
    // the progress bar, when there is one).
    const auto label = strip.statusLabel.getBounds();
    const auto inEditor = [&] (juce::Point<int> p) { return editor.getLocalPoint (&strip, p); };
    for (const auto local : {juce::Point<int> (350, 4), juce::Point<int> (300, label.getBottom() - 6)})
    {
        const auto p = inEditor (local);
        const auto under = withoutStrip.getPixelAt (p.x, p.y);
        EXPECT_TRUE (orlune::test::ui::pixelMatches (withStrip, p.x, p.y, under.overlaidWith (juce::Colour (0xD9222222)), 2));
    }
    // The text: white ink on the left of the strip.
    const auto textArea = editor.getLocalArea (&strip, label.withWidth (200));
    EXPECT_LE (orlune::test::ui::nearestDistance (withStrip, textArea, juce::Colours::white), 16);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (withStrip, textArea, withoutStrip.getPixelAt (textArea.getX(), textArea.getY()).overlaidWith (juce::Colour (0xD9222222))), 40);
    return {withStrip, withoutStrip};
}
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
        EXPECT_EQ (PluginEditorTestAccess::updaterPresenter (*editor), nullptr);
        EXPECT_FALSE (PluginEditorTestAccess::headerPanel (*editor)->onCheckForUpdates);
        EXPECT_FALSE (menuOffersUpdateCheck (*PluginEditorTestAccess::headerPanel (*editor)));
    }
}

TEST_F (EditorUpdateChecksTest, TheFirstEditorStartsTheAutomaticCheckAndTheMenuStartsUserChecks)
{
    // The reopened editor announces the result the user asked for in a window of its own.
    orlune::test::ui::ignoreXErrorsOnABareServer();
    orlune::test::TestUpdateCoordinator test;
    const auto coordinator = test.make();
    useCoordinator (coordinator);

    {
        const auto editor = makeEditor();
        ASSERT_NE (PluginEditorTestAccess::updaterPresenter (*editor), nullptr);
        EXPECT_EQ (PluginEditorTestAccess::updaterPresenter (*editor)->coordinator, coordinator);
        EXPECT_EQ (test.threadsStarted, 1);
        EXPECT_TRUE (menuOffersUpdateCheck (*PluginEditorTestAccess::headerPanel (*editor)));

        // The user's check while the automatic one runs starts no thread.
        chooseUpdateItem (*PluginEditorTestAccess::headerPanel (*editor));
        EXPECT_EQ (test.threadsStarted, 1);
        EXPECT_TRUE (coordinator->snapshot().interactive);
        test.runHeldThreads();
        EXPECT_EQ (test.checksRun, std::vector<bool>{false});
    }
    // The automatic check that decided started one more thread: its state write.
    const int afterFirstCheck = test.threadsStarted;
    EXPECT_EQ (afterFirstCheck, 2);

    // A reopened editor starts no automatic check; its menu item starts a user check.
    const auto reopened = makeEditor();
    EXPECT_EQ (test.threadsStarted, afterFirstCheck);
    chooseUpdateItem (*PluginEditorTestAccess::headerPanel (*reopened));
    EXPECT_EQ (test.threadsStarted, afterFirstCheck + 1);
    test.runHeldThreads();
    EXPECT_EQ (test.checksRun, (std::vector<bool>{false, true}));

    // Each user's check answered in a dialog of its own, the first one's outliving its editor;
    // the user closes them.
    PluginEditorTestAccess::updaterPresenter (*reopened)->poll();
    const auto dialogs = orlune::test::ui::openDialogs();
    EXPECT_EQ (dialogs.size(), 2u);
    for (auto* dialog : dialogs)
        EXPECT_EQ (dialog->getDescription(), "ORLUNE Updates. ORLUNE is up to date.");
    orlune::test::ui::dismissDialogs();
}

TEST_F (EditorUpdateChecksTest, TheStripSitsUnderTheHeaderInFrontAtEveryDockPosition)
{
    orlune::test::TestUpdateCoordinator test;
    useCoordinator (test.make());
    const auto editor = makeEditor();
    auto& strip = *PluginEditorTestAccess::updaterPresenter (*editor);
    EXPECT_FALSE (strip.isVisible()); // it showed the snapshot from before the automatic check
    strip.poll();
    EXPECT_TRUE (strip.isVisible());
    EXPECT_EQ (strip.statusLabel.getText(), "Checking for updates...");

    for (float progress : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE (progress);
        PluginEditorTestAccess::macroDockProgress (*editor) = progress;
        editor->resized();
        EXPECT_EQ (strip.getParentComponent(), &PluginEditorTestAccess::contentRoot (*editor));
        EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (8, 44, 360, 36));
        const int stripIndex = PluginEditorTestAccess::contentRoot (*editor).getIndexOfChildComponent (&strip);
        EXPECT_GT (stripIndex, PluginEditorTestAccess::contentRoot (*editor).getIndexOfChildComponent (
                                   PluginEditorTestAccess::headerPanel (*editor).get()));
        EXPECT_GT (stripIndex,
                   PluginEditorTestAccess::contentRoot (*editor).getIndexOfChildComponent (
                       PluginEditorTestAccess::pages (*editor)[(size_t)PluginEditorTestAccess::currentPage (*editor)]));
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
    PluginEditorTestAccess::updaterPresenter (*editor)->poll();
    EXPECT_EQ (PluginEditorTestAccess::updaterPresenter (*editor)->statusLabel.getText(),
               "Update check failed; audio is not affected.");

    test.refuseThreads = false;
    chooseUpdateItem (*PluginEditorTestAccess::headerPanel (*editor));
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
    orlune::test::TestUpdateCoordinator test;
    ProductUpdaterCoordinator::Services services;
    services.runCheck = [gate, &checkFinished] (bool)
    {
        gate.wait();
        checkFinished = true;
        return orlune::test::TestUpdateCoordinator::outcomeOf (UpdatePhase::updateAvailable, "2.4.0");
    };
    services.readPersistence = [] { return plinkhaus::updater::PersistedState{}; };
    auto dependencies = test.dependencies;
    dependencies.stateRootDirectory = [root = test.stateRoot.get()] { return root; };
    const auto coordinator = std::make_shared<ProductUpdaterCoordinator> (test.configuration, dependencies, services);
    useCoordinator (coordinator);

    auto editor = makeEditor();
    juce::Component::SafePointer<plinkhaus::updater::UpdaterPresenter> strip (
        PluginEditorTestAccess::updaterPresenter (*editor).get());
    EXPECT_TRUE (strip->isTimerRunning());
    editor.reset();
    EXPECT_EQ (strip, nullptr);

    editorGone.set_value();
    // The worker publishes, then drops its reference (its state write too): only the
    // processor's and ours remain.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return checkFinished && coordinator.use_count() == 2; }));
    EXPECT_EQ (coordinator->snapshot().version, "2.4.0");
    // What the worker posted when it published reaches the message thread before this: none of
    // it polls the deleted strip.
    EXPECT_TRUE (orlune::test::pumpPostedMessages());
}

TEST_F (EditorUpdateChecksTest, TheStripShowsTheCheckAgainstTheReleaseServerAndHidesAfterTheLinuxResult)
{
    // The release server holds the feed until the picture is taken.
    orlune::test::ScriptedHttpServer server;
    const auto document = orlune::test::releases::feed (
        {orlune::test::releases::releaseRecord ("2.4.0"), orlune::test::releases::releaseRecord ("2.4.0", "windows", "x64")},
        {orlune::test::releases::selection ("macos", "x86_64", orlune::test::releases::releaseRecord ("2.4.0")),
         orlune::test::releases::selection ("windows", "x64",
                                            orlune::test::releases::releaseRecord ("2.4.0", "windows", "x64"))});
    orlune::test::ScriptedHttpServer::Reply feed;
    feed.body = orlune::test::releases::text (document);
    server.setDefaultReply (feed);
    // Lets the server answer once the picture is taken, or when the test ends early.
    struct Gate
    {
        std::promise<void> opened;
        bool isOpen = false;
        void open()
        {
            if (! std::exchange (isOpen, true))
                opened.set_value();
        }
        ~Gate() { open(); }
    } pictureTaken;
    const auto held = pictureTaken.opened.get_future().share();
    std::atomic<bool> asked{false};
    // The check is held before it connects, so no connection time-out runs while the pictures
    // are taken, and its time budget runs on a clock a hundred times slower than the wall's:
    // however long a loaded machine takes to paint, the check is still under way.
    struct HeldTransport final : plinkhaus::updater::IUpdaterTransport
    {
        HeldTransport (const orlune::test::ScriptedHttpServer& s, std::shared_future<void> gate, std::atomic<bool>& flag)
            : local (s), opened (std::move (gate)), asked (flag)
        {
        }
        plinkhaus::updater::HttpResponse open (const std::string& url, int connectionTimeoutMs,
                                               plinkhaus::updater::StreamDeadline* deadline) override
        {
            asked = true;
            opened.wait();
            return local.open (url, connectionTimeoutMs, deadline);
        }
        orlune::test::LocalReleaseTransport local;
        std::shared_future<void> opened;
        std::atomic<bool>& asked;
    };

    orlune::test::TempFolder stateRoot;
    plinkhaus::updater::RuntimeDependencies dependencies;
    dependencies.transport = std::make_shared<HeldTransport> (server, held, asked);
    dependencies.monotonicMillis = orlune::test::FastClock{0.01};
    dependencies.stateRootDirectory = [root = stateRoot.get()] { return root; };
    processor->updaterConsumer = plinkhaus::updater::acquireConsumer (
        plinkhaus::updater::orluneProductConfiguration ("releases.test"), dependencies);
    const auto coordinator = processor->updaterConsumer->coordinator();

    auto editor = makeEditor();
    auto& strip = *PluginEditorTestAccess::updaterPresenter (*editor);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return asked && strip.isVisible(); }));
    EXPECT_EQ (strip.statusLabel.getText(), "Checking for updates...");
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (8, 44, 360, 36));

    // In the editor's own theme and in a light one: the strip keeps its dark plate and white
    // text whatever the theme.
    const auto ownTheme = editor->currentThemeKey();
    for (const auto& theme : {ownTheme, juce::String ("orlune.paper_lantern")})
    {
        SCOPED_TRACE (theme);
        editor->applyThemeByKey (theme, Editor::ThemeApplyReason::UserChoice, false);
        expectWhiteTextOnThePlate (*editor, strip,
                                   theme == ownTheme ? "updater-strip-checking.png" : "updater-strip-checking-light.png");
    }
    editor->applyThemeByKey (ownTheme, Editor::ThemeApplyReason::UserChoice, false);

    // The feed names no Linux installer: nothing is offered, nothing failed, the strip hides.
    pictureTaken.open();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil (
        [&] { return (UpdatePhase)coordinator->snapshot().phase != UpdatePhase::checking && ! strip.isVisible(); }));
    const auto result = coordinator->snapshot();
    EXPECT_EQ ((UpdatePhase)result.phase, UpdatePhase::noUpdateAvailable);
    EXPECT_EQ (result.failureCode, 0);
    EXPECT_TRUE (result.version.empty());
    EXPECT_EQ (server.getRequestCount(), 1);
    // The automatic check that decided records its time.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil (
        [&] { return stateRoot.get().getChildFile ("orlune/updater-state-v1.json").existsAsFile(); }));
}

// The strip through a download, in the editor's own theme and in a light one: the offer, the
// skipped offer, the progress at 42 % with its bar under the text, the installer ready and
// the failed download, each as white text on the dark plate at (8, 44, 360, 36).
TEST_F (EditorUpdateChecksTest, TheStripShowsEachDownloadPhaseInWhiteOnItsPlate)
{
    orlune::test::TestUpdateCoordinator test;
    useCoordinator (test.make());
    const auto editor = makeEditor();
    auto& strip = *PluginEditorTestAccess::updaterPresenter (*editor);
    // The pictures show the strip alone with the snapshots given here: the dialogs of phases
    // 7 and 9 are the presenter tests', and the coordinator's own snapshot is not polled.
    strip.announcementHandler = [] (const plinkhaus::updater::Snapshot&) {};
    strip.stopTimer();
    struct Case
    {
        UpdatePhase phase;
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {UpdatePhase::updateAvailable, "updateAvailable", "Update 2.4.0 is available."},
        {UpdatePhase::updateSkipped, "updateSkipped", "Update 2.4.0 is available (notifications skipped)."},
        {UpdatePhase::downloading, "downloading", "Downloading update... 42%"},
        {UpdatePhase::installerReady, "installerReady", "Verified installer ready in Downloads."},
        {UpdatePhase::downloadFailed, "downloadFailed", "Update download failed; no existing installer was changed."},
        {UpdatePhase::withdrawnNoReplacement, "withdrawnNoReplacement",
         "This installed version has been withdrawn; no compatible replacement is available."},
    };

    const auto ownTheme = editor->currentThemeKey();
    for (const auto& theme : {ownTheme, juce::String ("orlune.paper_lantern")})
    {
        editor->applyThemeByKey (theme, Editor::ThemeApplyReason::UserChoice, false);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (theme + " " + c.name);
            plinkhaus::updater::Snapshot snapshot;
            snapshot.phase = (int32_t)c.phase;
            snapshot.version = "2.4.0";
            snapshot.progress = 0.426;
            snapshot.installerPath = "/home/user/Downloads/ORLUNE-2.4.0.pkg";
            strip.applySnapshot (snapshot, false);
            EXPECT_EQ (strip.statusLabel.getText(), c.text);
            EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (8, 44, 360, 36));
            EXPECT_TRUE (strip.isVisible());
            const bool downloading = c.phase == UpdatePhase::downloading;
            EXPECT_EQ (strip.progressBar.isVisible(), downloading);
            EXPECT_EQ (strip.statusLabel.getBounds(),
                       downloading ? juce::Rectangle<int> (0, 0, 360, 28) : juce::Rectangle<int> (0, 0, 360, 36));
            if (downloading)
            {
                EXPECT_EQ (strip.progressBar.getBounds(), juce::Rectangle<int> (0, 28, 360, 8));
                // The bar moves towards the value it is given over some frames: wait until its
                // fill reaches it along the bar's middle row.
                auto& bar = strip.progressBar;
                const auto filled = [&bar]
                {
                    const auto image = bar.createComponentSnapshot (bar.getLocalBounds(), true, 1.0f);
                    const auto y = image.getHeight() / 2;
                    const auto empty = image.getPixelAt (image.getWidth() - image.getHeight(), y);
                    int columns = 0;
                    for (int x = 0; x < image.getWidth(); ++x)
                        if (orlune::test::ui::colourDistance (image.getPixelAt (x, y), empty) > 12)
                            ++columns;
                    return columns;
                };
                const int reached = (int)(snapshot.progress * bar.getWidth()) - 4;
                EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return filled() >= reached; },
                                                              (int)(1000.0 * orlune::test::wallClockLimit (10.0))))
                    << filled() << " of " << reached << " px filled";
            }

            const auto pictures = expectWhiteTextOnThePlate (
                *editor, strip,
                "updater-strip-" + juce::String (c.name) + (theme == ownTheme ? "" : "-light") + ".png");
            // Under the text the bar takes the bottom 8 px while downloading; otherwise the plate
            // reaches down to the strip's edge.
            int barPixels = 0;
            const auto bar = editor->getLocalArea (&strip, juce::Rectangle<int> (0, 29, 360, 6));
            for (int y = bar.getY(); y < bar.getBottom(); ++y)
                for (int x = bar.getX(); x < bar.getRight(); ++x)
                {
                    const auto plate = pictures.withoutStrip.getPixelAt (x, y).overlaidWith (juce::Colour (0xD9222222));
                    if (orlune::test::ui::colourDistance (pictures.withStrip.getPixelAt (x, y), plate) > 12)
                        ++barPixels;
                }
            EXPECT_EQ (barPixels > 360, downloading) << barPixels;
        }
    }
    editor->applyThemeByKey (ownTheme, Editor::ThemeApplyReason::UserChoice, false);
}
