/*
 * Google Tests for the updater strip and its alerts, run against a coordinator with scripted check
 * results. The coordinator publishes a Snapshot with a generation number; poll applies it when
 * that number is new, and applySnapshot sets the label, bar and visibility and may open an alert.
 * Skip, resume and download clicks go from the alert to the coordinator and reach the strip at a
 * later poll. The coordinator's threads are held until runHeldThreads, so tests can look at the
 * state on both sides of that call. Open alerts outlive single steps, and onlyDialog needs exactly
 * one, so leftovers must be dismissed first.
 */
#include "support/MessagePump.h"
#include "support/OfferedDownload.h"
#include "support/TestUpdateCoordinator.h"
#include "ui/support/BareXServer.h"
#include "ui/support/OpenDialogs.h"
#include "ui/support/UiTestSupport.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/updater/ThreeActionUpdateAlert.h"
#include "ui/updater/UpdaterPresenter.h"
#include "updater/PersistedStateFile.h"
#include "updater/ProductUpdaterCoordinator.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using plinkhaus::updater::ProductUpdaterCoordinator;
using plinkhaus::updater::Snapshot;
using plinkhaus::updater::UpdateFailure;
using plinkhaus::updater::UpdatePhase;
using plinkhaus::updater::UpdaterPresenter;

namespace
{
// The phase is stored as a plain integer, which lets the tests pass values outside the enum, such
// as 42. Progress is a fraction, so 0.5 stands for 50 %, and it is passed on unclamped. Fields not
// set here keep their defaults.
Snapshot snapshotOf (UpdatePhase phase, std::string version = {}, double progress = 0.0)
{
    Snapshot snapshot;
    snapshot.phase = (int32_t)phase;
    snapshot.version = std::move (version);
    snapshot.progress = progress;
    return snapshot;
}

using orlune::test::ui::dismissDialogs;
using orlune::test::ui::openDialogs;

// A dialog's title and message ("<title>. <message>" is what the window tells screen readers).
std::string messageOf (const juce::AlertWindow& dialog)
{
    // Searching for the name plus ". " cuts the title off the front. When that text does not occur
    // in the description, JUCE returns an empty string, so a wrong title also shows up as an empty
    // message.
    return dialog.getDescription().fromFirstOccurrenceOf (dialog.getName() + ". ", false, false).toStdString();
}

// The dialog's buttons by the result each one ends it with.
std::map<int, juce::TextButton*> buttonsOf (juce::AlertWindow& dialog)
{
    // The command ID is the key, so two buttons ending the dialog with the same result would
    // collapse into one entry and lower the size the tests count.
    std::map<int, juce::TextButton*> buttons;
    for (auto* child : dialog.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons[button->getCommandID()] = button;
    return buttons;
}

// The one alert the presenter opened; fails the test when there is not exactly one.
juce::AlertWindow& onlyDialog()
{
    // ASSERT macros need a function that returns void, and EXPECT alone would go on to use front()
    // of a possibly empty list. The exception stops the calling test before that happens.
    const auto dialogs = openDialogs();
    EXPECT_EQ (dialogs.size(), 1u);
    if (dialogs.size() != 1)
        throw std::runtime_error ("no single dialog");
    return *dialogs.front();
}

// Paints the dialog into the gallery, in the app's own look and in the shared look themed
// light, and checks that its title, its message and each button's caption are drawn in light
// ink on its dark face.
void expectReadable (juce::AlertWindow& dialog, const std::map<int, juce::TextButton*>& buttons,
                     const juce::String& galleryName)
{
    // The theme is found by its key in the registry. If it is absent, the ASSERT leaves only this
    // helper: the failure is recorded, but the calling test goes on.
    const ThemeDescriptor* light = nullptr;
    for (const auto& descriptor : registry())
        if (descriptor.key == "orlune.paper_lantern")
            light = &descriptor;
    ASSERT_NE (light, nullptr);

    for (const bool themedLight : {false, true})
    {
        SCOPED_TRACE (themedLight ? "light" : "own look");
        // Left empty on the first pass, so the dialog is painted in its own look. On the second
        // pass the theme lives until the end of the loop body, after both the painting and the
        // pixel checks.
        std::optional<orlune::test::ui::ScopedCanonicalMenuTheme> theme;
        if (themedLight)
            theme.emplace (*light);
        dialog.repaint();
        const auto image = orlune::test::ui::paintToImage (dialog);
        orlune::test::ui::writeToGallery (image, themedLight ? galleryName.replace (".png", "-light.png") : galleryName);
        // The background sample is taken 6 px from the right edge. The text area below ends 20 px
        // from that edge (80 + width - 100), so the sample never falls inside it.
        const auto face = image.getPixelAt (image.getWidth() - 6, image.getHeight() / 3);
        // The title and the message, right of the icon.
        const juce::Rectangle<int> text (80, 20, image.getWidth() - 100, 60);
        // The two checks work as a pair: the first fails when the area is blank, the second when
        // no pixel in it comes close to white. The same pair is used for each button below.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, text, face), 300);
        EXPECT_LE (orlune::test::ui::nearestDistance (image, text, juce::Colours::white), 40);
        for (const auto& [result, button] : buttons)
        {
            // A button's bounds are relative to the dialog, its parent, so they index the dialog's
            // image directly. Shrinking them by 8 and 6 px on each side leaves out the border, and
            // the top left pixel of what remains serves as the button's background colour.
            const auto caption = button->getBounds().reduced (8, 6);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, caption, image.getPixelAt (caption.getX(), caption.getY())), 40) << result;
            EXPECT_LE (orlune::test::ui::nearestDistance (image, caption, juce::Colours::white), 40) << result;
        }
    }
}

// Presses one of the alert's buttons and lets its action run.
void press (juce::AlertWindow& dialog, const juce::String& button)
{
    // JUCE delivers a triggered click asynchronously, so nothing has happened yet when this call
    // returns. Pumping messages until no dialog is open lets the button's result through; callers
    // should not use the dialog reference afterwards. The wait also fails if some other dialog
    // stays open.
    dialog.triggerButtonClick (button);
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([] { return openDialogs().empty(); }));
}
} // namespace

// One presenter goes through all the cases in order, so each case also checks that nothing is left
// over from the one before. The failed check, for example, follows a download and must hide the
// bar and set progress back to 0.
TEST (UpdaterPresenterTest, ShowsEachPhaseAsTextWithTheBarOnlyWhileDownloading)
{
    struct Case
    {
        Snapshot snapshot;
        const char* text; // empty: the strip hides
        bool bar;
        double progress;
    };
    // The percentage is cut off, not rounded: 0.426 gives 42 %, not 43 %. A finite value above the
    // range is clamped, so 1.7 becomes 1.0, while NaN and both infinities count as 0, even the
    // positive one. A phase outside the enum hides the strip just as idle does.
    const Case cases[] = {
        {snapshotOf (UpdatePhase::idle), "", false, 0.0},
        {snapshotOf (UpdatePhase::checking), "Checking for updates...", false, 0.0},
        {snapshotOf (UpdatePhase::upToDate), "", false, 0.0},
        {snapshotOf (UpdatePhase::updateAvailable, "2.4.0"), "Update 2.4.0 is available.", false, 0.0},
        {snapshotOf (UpdatePhase::updateSkipped, "2.4.0"), "Update 2.4.0 is available (notifications skipped).",
         false, 0.0},
        {snapshotOf (UpdatePhase::downloading, {}, 0.426), "Downloading update... 42%", true, 0.426},
        {snapshotOf (UpdatePhase::downloading, {}, 1.7), "Downloading update... 100%", true, 1.0},
        {snapshotOf (UpdatePhase::downloading, {}, std::numeric_limits<double>::quiet_NaN()), "Downloading update... 0%",
         true, 0.0},
        {snapshotOf (UpdatePhase::downloading, {}, std::numeric_limits<double>::infinity()), "Downloading update... 0%",
         true, 0.0},
        {snapshotOf (UpdatePhase::downloading, {}, -std::numeric_limits<double>::infinity()),
         "Downloading update... 0%", true, 0.0},
        {snapshotOf (UpdatePhase::checkFailed), "Update check failed; audio is not affected.", false, 0.0},
        {snapshotOf ((UpdatePhase)42), "", false, 0.0},
    };

    orlune::test::TestUpdateCoordinator test;
    UpdaterPresenter presenter (test.make());
    presenter.setBounds (0, 0, 360, 36);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        presenter.applySnapshot (c.snapshot, false);
        const bool shown = juce::String (c.text).isNotEmpty();
        EXPECT_EQ (presenter.statusLabel.getText(), c.text);
        EXPECT_EQ (presenter.isVisible(), shown);
        EXPECT_EQ (presenter.statusLabel.isVisible(), shown);
        EXPECT_EQ (presenter.progressBar.isVisible(), c.bar);
        EXPECT_DOUBLE_EQ (presenter.progressValue, c.progress);
        // The bar takes the bottom 8 px of the 36 px strip while it shows, leaving 28 for the
        // label; otherwise the label has the full height.
        EXPECT_EQ (presenter.statusLabel.getBounds(), c.bar ? juce::Rectangle<int> (0, 0, 360, 28)
                                                            : juce::Rectangle<int> (0, 0, 360, 36));
    }
}

TEST (UpdaterPresenterTest, APollShowsANewGenerationAndIgnoresAnUnchangedOne)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialogs are windows of their own
    orlune::test::TestUpdateCoordinator test;
    auto coordinator = test.make();
    plinkhaus::updater::ProductUpdaterCoordinator::Consumer consumer (coordinator);
    UpdaterPresenter presenter (coordinator);
    presenter.setBounds (0, 0, 360, 36);
    EXPECT_FALSE (presenter.isVisible()); // idle at first
    // The strip polls by itself every 100 ms. The steps below call poll directly, so they do not
    // depend on the timer firing.
    EXPECT_TRUE (presenter.isTimerRunning());
    EXPECT_EQ (presenter.getTimerInterval(), 100);

    // The check's thread is held, so the coordinator stays in the checking phase until
    // runHeldThreads below.
    coordinator->beginCheck (true);
    presenter.poll();
    EXPECT_EQ (presenter.statusLabel.getText(), "Checking for updates...");
    EXPECT_TRUE (presenter.isVisible());

    // Changed fields under the same generation are not shown.
    presenter.applySnapshot (snapshotOf (UpdatePhase::idle), false);
    // The strip was just hidden by hand while the coordinator still says checking. If poll applied
    // snapshots without comparing generations, the strip would reappear here.
    presenter.poll();
    EXPECT_FALSE (presenter.isVisible());

    // The result is set while the check is still held, so it is in place when runHeldThreads lets
    // the check finish.
    test.outcome = test.outcomeOf (UpdatePhase::updateAvailable, "2.4.0");
    test.runHeldThreads();
    presenter.poll();
    EXPECT_EQ (presenter.statusLabel.getText(), "Update 2.4.0 is available.");
    // Poll records the generation it has shown; this is what makes a further poll at the same
    // generation do nothing.
    EXPECT_EQ (presenter.lastGeneration, coordinator->snapshot().generation);

    // A download's progress arrives the same way (the download publishes it).
    presenter.applySnapshot (snapshotOf (UpdatePhase::downloading, {}, 0.5), false);
    EXPECT_EQ (presenter.statusLabel.getText(), "Downloading update... 50%");
    EXPECT_TRUE (presenter.progressBar.isVisible());
    EXPECT_DOUBLE_EQ (presenter.progressValue, 0.5);
    dismissDialogs(); // the user's check announced its offer
}

TEST (UpdaterPresenterTest, PaintsWhiteTextOnTheDarkPlate)
{
    orlune::test::TestUpdateCoordinator test;
    UpdaterPresenter presenter (test.make());
    presenter.setBounds (0, 0, 360, 36);
    presenter.applySnapshot (snapshotOf (UpdatePhase::updateAvailable, "2.4.0"), false);

    const auto image = orlune::test::ui::paintToImage (presenter);
    orlune::test::ui::writeToGallery (image, "updater-strip.png");
    // The plate is partly transparent (alpha 0xD9). The sampled pixel is 5 px from the right edge
    // of the 360 px strip, far outside the 200 px text area, so no letter can disturb it.
    EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 355, 3, juce::Colour (0xD9222222), 2));
    const juce::Rectangle<int> textArea (0, 0, 200, 36);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, textArea, juce::Colour (0xD9222222)), 40);
    EXPECT_LE (orlune::test::ui::nearestDistance (image, textArea, juce::Colours::white), 16);
}

TEST (UpdaterPresenterTest, AnnouncesWhatTheUserShouldBeToldInItsDialog)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialogs are windows of their own
    struct Case
    {
        UpdatePhase phase;
        // Together these two flags decide whether a phase is announced: the first is set on the
        // snapshot, the second is passed to applySnapshot.
        bool interactive;
        bool first;
        const char* title; // empty: no dialog
        const char* message;
        // Left empty for plain notices, which are then expected to have one button instead of
        // three.
        const char* middle = ""; // the alert's middle button
    };
    const char* ready = "The verified installer is ready in Downloads:\n/home/user/Downloads/ORLUNE-2.4.0.pkg";
    const char* failed = "The installer was not saved. No existing installer was changed.";
    const char* withdrawn = "This installed version has been withdrawn. No compatible replacement is currently available.";
    // Results of a check are announced only when the check was interactive; being the first
    // snapshot is not enough. A finished or failed download is announced with neither flag set. A
    // withdrawn version needs one of the two flags and stays silent without both. Idle, checking,
    // downloading and an unknown phase open nothing even with both flags set.
    const Case cases[] = {
        {UpdatePhase::noUpdateAvailable, true, false, "ORLUNE Updates", "No updates are currently available."},
        {UpdatePhase::noUpdateAvailable, false, true, "", ""},
        {UpdatePhase::upToDate, true, false, "ORLUNE Updates", "ORLUNE is up to date."},
        {UpdatePhase::upToDate, false, true, "", ""},
        {UpdatePhase::updateAvailable, true, false, "ORLUNE Update Available", "Version 2.4.0 is available.",
         "Skip This Version"},
        {UpdatePhase::updateAvailable, false, true, "", ""},
        {UpdatePhase::updateSkipped, true, false, "ORLUNE Update Available", "Version 2.4.0 is available.",
         "Resume Notifications"},
        {UpdatePhase::updateSkipped, false, true, "", ""},
        {UpdatePhase::replacementAvailable, true, false, "ORLUNE Update Available", "Version 2.4.0 is available.",
         "Skip This Version"},
        {UpdatePhase::downloading, true, true, "", ""},
        {UpdatePhase::installerReady, false, false, "ORLUNE Installer Ready", ready},
        {UpdatePhase::installerReady, false, true, "ORLUNE Installer Ready", ready},
        {UpdatePhase::downloadFailed, false, false, "ORLUNE Download Failed", failed},
        {UpdatePhase::downloadFailed, false, true, "ORLUNE Download Failed", failed},
        {UpdatePhase::checkFailed, true, false, "ORLUNE Update Check Failed",
         "The update check did not complete. Audio is not affected."},
        {UpdatePhase::checkFailed, false, true, "", ""},
        {UpdatePhase::withdrawnNoReplacement, false, true, "ORLUNE Update Notice", withdrawn},
        {UpdatePhase::withdrawnNoReplacement, true, false, "ORLUNE Update Notice", withdrawn},
        {UpdatePhase::withdrawnNoReplacement, false, false, "", ""},
        {UpdatePhase::checking, true, true, "", ""},
        {UpdatePhase::idle, true, true, "", ""},
        {(UpdatePhase)42, true, true, "", ""},
    };

    orlune::test::TestUpdateCoordinator test;
    UpdaterPresenter presenter (test.make());
    presenter.setBounds (0, 0, 360, 36);
    // The pass without a handler has to come first, because the handler is never cleared once it
    // is set and takes the place of the dialogs.
    for (const bool handled : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String ((int)c.phase) + (c.interactive ? " interactive" : "") +
                          (c.first ? " first" : "") + (handled ? " to the handler" : ""));
            // A new list for each case, which the handler captures by reference. The handler
            // therefore has to be set again every time; one kept from an earlier case would write
            // to a destroyed list.
            std::vector<Snapshot> announced;
            if (handled)
                presenter.announcementHandler = [&] (const Snapshot& snapshot) { announced.push_back (snapshot); };
            // Each case gets the same version, path and generation, whether its message uses them
            // or not. Generation 77 repeats on purpose of the check: applySnapshot, unlike poll,
            // does not drop a generation it has seen, so each expected dialog still opens. The
            // number also shows that the handler received the snapshot just applied.
            auto snapshot = snapshotOf (c.phase, "2.4.0");
            snapshot.interactive = c.interactive;
            snapshot.installerPath = "/home/user/Downloads/ORLUNE-2.4.0.pkg";
            snapshot.generation = 77;

            presenter.applySnapshot (snapshot, c.first);
            const bool expected = juce::String (c.title).isNotEmpty();
            if (c.phase == UpdatePhase::noUpdateAvailable || c.phase == UpdatePhase::upToDate)
            {
                EXPECT_FALSE (presenter.isVisible()); // a dialog without the strip
            }
            if (handled)
            {
                EXPECT_TRUE (openDialogs().empty());
                ASSERT_EQ (announced.size(), expected ? 1u : 0u);
                if (expected)
                {
                    EXPECT_EQ (announced[0].generation, 77u);
                }
                continue;
            }

            const auto dialogs = openDialogs();
            // This must stop the test on a mismatch, since dialogs[0] below would otherwise read
            // from an empty list.
            ASSERT_EQ (dialogs.size(), expected ? 1u : 0u);
            if (expected)
            {
                EXPECT_EQ (dialogs[0]->getName(), c.title);
                EXPECT_EQ (messageOf (*dialogs[0]), c.message);
                const auto buttons = buttonsOf (*dialogs[0]);
                if (juce::String (c.middle).isNotEmpty())
                {
                    ASSERT_EQ (buttons.size(), 3u);
                    EXPECT_EQ (buttons.at (2)->getButtonText(), c.middle);
                }
                else
                {
                    EXPECT_EQ (buttons.size(), 1u); // the framework's single button
                }
            }
            // Clears the list of open dialogs so that the next case counts from zero.
            dismissDialogs();
        }
}

// The alert's buttons, in order, have no keys; Return presses none of them; Escape and the
// close button end it with no action.
TEST (UpdaterPresenterTest, TheAlertOffersThreeButtonsWithoutKeysAndLeavingItDoesNothing)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialogs are windows of their own
    orlune::test::OfferedDownload download;
    const auto coordinator = download.makeOffering();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);
    auto presenter = std::make_unique<UpdaterPresenter> (coordinator);
    juce::StringArray opened;
    // Replaces the real browser call with a recorder, so the test can tell whether an action tried
    // to open a page.
    presenter->openInBrowser = [&] (const juce::String& url)
    {
        opened.add (url);
        return true;
    };
    dismissDialogs(); // the user's check announced itself at construction
    // Both baselines are taken once, before the loop, so neither way of leaving the alert may
    // publish a new generation or start a thread.
    const auto before = coordinator->snapshot();
    const int threads = download.test.threadsStarted;

    for (const bool escape : {true, false})
    {
        SCOPED_TRACE (escape ? "Escape" : "close button");
        presenter->showThreeActionDialog (before, "Skip This Version");
        auto& alert = onlyDialog();
        EXPECT_NE (dynamic_cast<plinkhaus::updater::ThreeActionUpdateAlert*> (&alert), nullptr);
        EXPECT_EQ (alert.getName(), "ORLUNE Update Available");
        EXPECT_EQ (messageOf (alert), "Version 2.4.0 is available.");
        const auto buttons = buttonsOf (alert);
        ASSERT_EQ (buttons.size(), 3u);
        EXPECT_EQ (buttons.at (1)->getButtonText(), "Download");
        EXPECT_EQ (buttons.at (2)->getButtonText(), "Skip This Version");
        EXPECT_EQ (buttons.at (3)->getButtonText(), "Release Notes");
        // Left to right in that order.
        EXPECT_LT (buttons.at (1)->getX(), buttons.at (2)->getX());
        EXPECT_LT (buttons.at (2)->getX(), buttons.at (3)->getX());
        for (const auto& [result, button] : buttons)
            for (const auto& key : {juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey),
                                    juce::KeyPress ('d'), juce::KeyPress ('s'), juce::KeyPress ('r')})
                EXPECT_FALSE (button->isRegisteredForShortcut (key)) << result;
        // The call goes through juce::Component, where this virtual function is public; the
        // alert's own override still runs. A false result means that Return was not consumed, and
        // the next line checks that the alert stays open.
        EXPECT_FALSE (static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_TRUE (alert.isCurrentlyModal());

        if (escape)
        {
            // The painting checks have to come before the key press, which closes the alert.
            expectReadable (alert, buttons, "updater-alert.png");
            EXPECT_TRUE (static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        }
        else
        {
            static_cast<juce::Component&> (alert).userTriedToCloseWindow();
        }
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([] { return openDialogs().empty(); }));
        EXPECT_EQ (coordinator->snapshot().generation, before.generation);
        EXPECT_EQ (download.test.threadsStarted, threads); // no download, no state write
        EXPECT_TRUE (opened.isEmpty());
    }

    // With the editor and the coordinator gone, an open alert's buttons do nothing.
    orlune::test::OfferedDownload alone;
    auto orphaned = std::make_unique<UpdaterPresenter> (alone.makeOffering());
    // The copied recorder still writes to the same list, so a page opened by the orphaned alert
    // would be noticed below.
    orphaned->openInBrowser = presenter->openInBrowser;
    dismissDialogs();
    orphaned->showThreeActionDialog (before, "Skip This Version");
    auto& orphan = onlyDialog();
    // Taken before the presenter is destroyed. It can only expire if the presenter held the last
    // strong reference, which proves that the open alert does not keep the coordinator alive.
    std::weak_ptr<ProductUpdaterCoordinator> gone = orphaned->coordinator;
    orphaned.reset();
    EXPECT_TRUE (gone.expired());
    press (orphan, "Release Notes");
    EXPECT_TRUE (opened.isEmpty());
}

// The middle button skips or resumes by the phase at the moment of the click, whatever its
// caption; the change shows in the strip at the next poll without a new dialog.
TEST (UpdaterPresenterTest, TheMiddleButtonSkipsOrResumesByThePhaseAtTheClick)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialogs are windows of their own
    orlune::test::OfferedDownload download;
    // Set before the coordinator is made. The checks below read back through readPersistence what
    // each click has written.
    download.test.scriptedPersistence = false;
    const auto coordinator = download.makeOffering();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);
    // The user's check announced its offer when the strip was made.
    UpdaterPresenter presenter (coordinator);
    presenter.setBounds (0, 0, 360, 36);
    auto& announced = onlyDialog();
    EXPECT_EQ (buttonsOf (announced).at (2)->getButtonText(), "Skip This Version");

    // A click leaves its state write on a held thread. Reading without running that thread first
    // would return the value from before the click.
    const auto skippedInFile = [&]
    {
        download.test.runHeldThreads(); // the state write
        return coordinator->readPersistence().skippedVersion;
    };

    press (announced, "Skip This Version");
    EXPECT_EQ (skippedInFile(), "2.4.0");
    presenter.poll();
    EXPECT_EQ (presenter.statusLabel.getText(), "Update 2.4.0 is available (notifications skipped).");
    EXPECT_TRUE (openDialogs().empty());

    presenter.showThreeActionDialog (coordinator->snapshot(), "Resume Notifications");
    press (onlyDialog(), "Resume Notifications");
    EXPECT_EQ (skippedInFile(), "");
    presenter.poll();
    EXPECT_EQ (presenter.statusLabel.getText(), "Update 2.4.0 is available.");
    EXPECT_TRUE (openDialogs().empty());

    // Opened offering a skip; skipped meanwhile (by another editor): the click resumes.
    presenter.showThreeActionDialog (coordinator->snapshot(), "Skip This Version");
    coordinator->writePersistence (std::nullopt, std::string ("2.4.0"), std::nullopt);
    // The caption still says skip, but the phase has changed to skipped since the alert opened, so
    // the click removes the stored version. Had the caption decided, 2.4.0 would still be in the
    // file.
    press (onlyDialog(), "Skip This Version");
    EXPECT_EQ (skippedInFile(), "");
    EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::updateAvailable);
}

TEST (UpdaterPresenterTest, ReleaseNotesOpenOnlyAtAPlainHttpsAddress)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialogs are windows of their own
    struct Case
    {
        std::string notesUrl;
        bool opens;
    };
    // Each refused address departs from the accepted one in a single respect: a query, a fragment,
    // a user name, an @ in the path, or plain http; the last is empty. An @ is refused wherever it
    // stands, even in the path, where it names no user.
    const Case cases[] = {
        {"https://releases.test/notes/2.4.0", true},
        {"https://releases.test/notes/2.4.0?from=app", false},
        {"https://releases.test/notes/2.4.0#changes", false},
        {"https://user@releases.test/notes/2.4.0", false},
        {"https://releases.test/notes/@2.4.0", false},
        {"http://releases.test/notes/2.4.0", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.notesUrl);
        orlune::test::OfferedDownload download;
        // The address has to be changed before makeOffering, whose check takes the offer from this
        // outcome.
        download.test.outcome.offered->notesUrl = c.notesUrl;
        const auto coordinator = download.makeOffering();
        UpdaterPresenter presenter (coordinator);
        juce::StringArray opened;
        presenter.openInBrowser = [&] (const juce::String& url)
        {
            opened.add (url);
            return true;
        };
        dismissDialogs();

        presenter.showThreeActionDialog (coordinator->snapshot(), "Skip This Version");
        press (onlyDialog(), "Release Notes");
        // An accepted address is opened once and unchanged. For a refused one the button still
        // closes the alert, which press has checked, but nothing is opened. In both cases the
        // offer stays as it was.
        EXPECT_EQ (opened, c.opens ? juce::StringArray (c.notesUrl.c_str()) : juce::StringArray());
        EXPECT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::updateAvailable);
    }
}

namespace
{
// A body stream that hands out its first chunk and then waits for the test before the next.
class HeldAfterFirstRead : public juce::InputStream
{
public:
    HeldAfterFirstRead (std::unique_ptr<juce::InputStream> source, std::shared_future<void> release)
        : inner (std::move (source)), released (std::move (release))
    {
    }

    int read (void* destination, int bytes) override
    {
        // The counter is compared before it goes up: the first call sees 0 and passes, the second
        // sees 1 and waits, later ones see 2 or more and pass. The wait blocks the calling thread,
        // so the download must not run on the thread that gives the release.
        if (reads++ == 1)
            released.wait();
        return inner->read (destination, bytes);
    }
    // Length, position and end come straight from the wrapped stream, so the reader sees the same
    // body with only a pause added.
    juce::int64 getTotalLength() override { return inner->getTotalLength(); }
    bool isExhausted() override { return inner->isExhausted(); }
    juce::int64 getPosition() override { return inner->getPosition(); }
    bool setPosition (juce::int64 position) override { return inner->setPosition (position); }

private:
    std::unique_ptr<juce::InputStream> inner;
    // Shared, because the transport keeps its own copy and gives one to each stream it wraps; a
    // plain future could only be moved out once.
    std::shared_future<void> released;
    int reads = 0;
};

struct HoldingTransport : orlune::test::LocalReleaseTransport
{
    HoldingTransport (const orlune::test::ScriptedHttpServer& server, std::shared_future<void> release)
        : LocalReleaseTransport (server), released (std::move (release))
    {
    }

    plinkhaus::updater::HttpResponse open (const std::string& url, int timeoutMs,
                                           plinkhaus::updater::StreamDeadline* deadline) override
    {
        // The base class makes the real request to the local server; only the body is exchanged
        // afterwards. A response without a stream is returned as it came, since the wrapper would
        // call through a null pointer at its first read.
        auto response = LocalReleaseTransport::open (url, timeoutMs, deadline);
        if (response.stream != nullptr)
            response.stream = std::make_unique<HeldAfterFirstRead> (std::move (response.stream), released);
        return response;
    }

    std::shared_future<void> released;
};
} // namespace

// An alert left open while a later check found the installed version up to date: its
// Download starts nothing, though the feed's record is still held.
TEST (UpdaterPresenterTest, AnAlertLeftOpenAcrossALaterCheckDownloadsNothing)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialogs are windows of their own
    orlune::test::OfferedDownload download;
    const auto coordinator = download.makeOffering();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);
    auto presenter = std::make_unique<UpdaterPresenter> (coordinator);
    auto& alert = onlyDialog(); // the user's check announced its offer
    ASSERT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::updateAvailable);
    // The alert outlives its strip; without the strip the later check announces nothing.
    presenter.reset();

    // Only the phase changes; the offered release stays in the outcome. That gives the state this
    // test needs, a newer result with the old record still held, and the two ASSERTs below confirm
    // it before the click.
    download.test.outcome.phase = UpdatePhase::upToDate;
    coordinator->beginCheck (true);
    download.test.runHeldThreads();
    ASSERT_EQ ((UpdatePhase)coordinator->snapshot().phase, UpdatePhase::upToDate);
    ASSERT_TRUE (coordinator->offeredRelease().has_value());

    // Taken after the later check, which started a thread and published generations of its own.
    const int threads = download.test.threadsStarted;
    const auto before = coordinator->snapshot();
    press (alert, "Download");
    // Runs whatever the click may have started, so that a download begun by mistake would reach
    // the server and show in the request count.
    download.test.runHeldThreads();
    EXPECT_EQ (download.test.threadsStarted, threads);
    EXPECT_EQ (coordinator->snapshot().generation, before.generation);
    EXPECT_EQ (download.server.getRequestCount(), 0);
    EXPECT_FALSE (download.installer().existsAsFile());
    dismissDialogs();
}

// "Download" in the alert brings the installer from the local server: the strip shows the
// progress after the first of its chunks (65,536 of 153,840 bytes: 42 %) with the bar in its
// bottom 8 px, then the verified installer, owner-only, with no part file beside it; the
// dialog saying so comes at every application, also a new strip's first.
TEST (UpdaterPresenterTest, TheDownloadButtonBringsTheInstallerWithItsProgressInTheStrip)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialogs are windows of their own
    orlune::test::OfferedDownload download (orlune::test::installers::bytes (153840));
    std::promise<void> secondChunk;
    // The transport has to be in place before makeOffering builds the coordinator from these
    // dependencies.
    download.test.dependencies.transport =
        std::make_shared<HoldingTransport> (download.server, secondChunk.get_future().share());
    const auto coordinator = download.makeOffering();
    ProductUpdaterCoordinator::Consumer consumer (coordinator);
    UpdaterPresenter presenter (coordinator);
    presenter.setBounds (0, 0, 360, 36);

    const int threads = download.test.threadsStarted;
    press (onlyDialog(), "Download");
    // The click has started exactly one thread, which is still held, so no byte has been read and
    // the next poll shows 0 %.
    ASSERT_EQ (download.test.threadsStarted, threads + 1);
    presenter.poll();
    EXPECT_EQ (presenter.statusLabel.getText(), "Downloading update... 0%");

    // The download blocks in its second read until the promise is set. Run on the test's own
    // thread, it would never return to the line that sets it.
    std::thread worker ([&] { download.test.runHeldThreads(); });
    // Ends the worker on every way out, including a failed ASSERT, because destroying a thread
    // that was not joined terminates the program. It is declared after the worker and so is
    // destroyed before it.
    struct Join
    {
        std::thread& thread;
        std::promise<void>& release;
        ~Join()
        {
            // The release has to come before the join, or the join could wait forever for a worker
            // stuck in its second read. When the test has already set the promise, a second
            // set_value throws, and that exception is expected and dropped.
            try
            {
                release.set_value();
            }
            catch (const std::future_error&)
            {
            }
            thread.join();
        }
    } join{worker, secondChunk};

    // Progress above zero means the first chunk has been counted. The worker then stops at its
    // second read, so the value stays the same for the checks that follow.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return coordinator->snapshot().progress > 0.0; }));
    presenter.poll();
    // 65,536 / 153,840 is about 0.426001, within the tolerance, and is cut off to 42 % in the
    // text.
    EXPECT_NEAR (presenter.progressValue, 0.426, 0.0001);
    EXPECT_EQ (presenter.statusLabel.getText(), "Downloading update... 42%");
    EXPECT_TRUE (presenter.progressBar.isVisible());
    EXPECT_EQ (presenter.progressBar.getBounds(), juce::Rectangle<int> (0, 28, 360, 8));
    EXPECT_EQ (presenter.statusLabel.getBounds(), juce::Rectangle<int> (0, 0, 360, 28));
    EXPECT_EQ (orlune::test::installers::partFiles (download.downloads.get()).size(), 1);

    // Lets the remaining 88,304 bytes through; the reads after this no longer wait.
    secondChunk.set_value();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil (
        [&] { return (UpdatePhase)coordinator->snapshot().phase == UpdatePhase::installerReady; }));
    // The strip's own timer may already have shown this state while messages were pumped. Poll
    // then ignores the unchanged generation, so there is one dialog either way, as onlyDialog
    // requires.
    presenter.poll();
    EXPECT_EQ (presenter.statusLabel.getText(), "Verified installer ready in Downloads.");
    EXPECT_FALSE (presenter.progressBar.isVisible());
    const auto installer = download.installer();
    EXPECT_TRUE (orlune::test::installers::sameContent (installer, download.content));
    EXPECT_EQ (orlune::test::installers::permissionsOf (installer), 0600);
    EXPECT_TRUE (orlune::test::installers::partFiles (download.downloads.get()).isEmpty());

    const auto readyMessage = "The verified installer is ready in Downloads:\n" + installer.getFullPathName().toStdString();
    EXPECT_EQ (onlyDialog().getName(), "ORLUNE Installer Ready");
    EXPECT_EQ (messageOf (onlyDialog()), readyMessage);
    expectReadable (onlyDialog(), buttonsOf (onlyDialog()), "updater-installer-ready.png");
    // The first announcement must be gone before the second strip opens its own, or onlyDialog
    // would find two.
    dismissDialogs();

    // An editor opened later says so again.
    UpdaterPresenter reopened (coordinator);
    EXPECT_EQ (onlyDialog().getName(), "ORLUNE Installer Ready");
    EXPECT_EQ (messageOf (onlyDialog()), readyMessage);
    dismissDialogs();
}
