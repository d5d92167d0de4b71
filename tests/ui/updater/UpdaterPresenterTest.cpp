#include "support/TestUpdateCoordinator.h"
#include "ui/support/UiTestSupport.h"
#include "ui/updater/UpdaterPresenter.h"

#include <gtest/gtest.h>

#include <limits>

using plinkhaus::updater::Snapshot;
using plinkhaus::updater::UpdateFailure;
using plinkhaus::updater::UpdatePhase;
using plinkhaus::updater::UpdaterPresenter;

namespace
{
Snapshot snapshotOf (UpdatePhase phase, std::string version = {}, double progress = 0.0)
{
    Snapshot snapshot;
    snapshot.phase = (int32_t)phase;
    snapshot.version = std::move (version);
    snapshot.progress = progress;
    return snapshot;
}
} // namespace

TEST (UpdaterPresenterTest, ShowsEachPhaseAsTextWithTheBarOnlyWhileDownloading)
{
    struct Case
    {
        Snapshot snapshot;
        const char* text; // empty: the strip hides
        bool bar;
        double progress;
    };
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
        EXPECT_EQ (presenter.statusLabel.getBounds(), c.bar ? juce::Rectangle<int> (0, 0, 360, 28)
                                                            : juce::Rectangle<int> (0, 0, 360, 36));
    }
}

TEST (UpdaterPresenterTest, APollShowsANewGenerationAndIgnoresAnUnchangedOne)
{
    orlune::test::TestUpdateCoordinator test;
    auto coordinator = test.make();
    plinkhaus::updater::ProductUpdaterCoordinator::Consumer consumer (coordinator);
    UpdaterPresenter presenter (coordinator);
    presenter.setBounds (0, 0, 360, 36);
    EXPECT_FALSE (presenter.isVisible()); // idle at first
    EXPECT_TRUE (presenter.isTimerRunning());
    EXPECT_EQ (presenter.getTimerInterval(), 100);

    coordinator->beginCheck (true);
    presenter.poll();
    EXPECT_EQ (presenter.statusLabel.getText(), "Checking for updates...");
    EXPECT_TRUE (presenter.isVisible());

    // Changed fields under the same generation are not shown.
    presenter.applySnapshot (snapshotOf (UpdatePhase::idle), false);
    presenter.poll();
    EXPECT_FALSE (presenter.isVisible());

    test.outcome = test.outcomeOf (UpdatePhase::updateAvailable, "2.4.0");
    test.runHeldThreads();
    presenter.poll();
    EXPECT_EQ (presenter.statusLabel.getText(), "Update 2.4.0 is available.");
    EXPECT_EQ (presenter.lastGeneration, coordinator->snapshot().generation);

    // A download's progress arrives the same way (the download publishes it).
    presenter.applySnapshot (snapshotOf (UpdatePhase::downloading, {}, 0.5), false);
    EXPECT_EQ (presenter.statusLabel.getText(), "Downloading update... 50%");
    EXPECT_TRUE (presenter.progressBar.isVisible());
    EXPECT_DOUBLE_EQ (presenter.progressValue, 0.5);
    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (presenter), "updater-strip-downloading.png");
}

TEST (UpdaterPresenterTest, PaintsWhiteTextOnTheDarkPlate)
{
    orlune::test::TestUpdateCoordinator test;
    UpdaterPresenter presenter (test.make());
    presenter.setBounds (0, 0, 360, 36);
    presenter.applySnapshot (snapshotOf (UpdatePhase::updateAvailable, "2.4.0"), false);

    const auto image = orlune::test::ui::paintToImage (presenter);
    orlune::test::ui::writeToGallery (image, "updater-strip.png");
    EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 355, 3, juce::Colour (0xD9222222), 2));
    const juce::Rectangle<int> textArea (0, 0, 200, 36);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, textArea, juce::Colour (0xD9222222)), 40);
    EXPECT_LE (orlune::test::ui::nearestDistance (image, textArea, juce::Colours::white), 16);
}
