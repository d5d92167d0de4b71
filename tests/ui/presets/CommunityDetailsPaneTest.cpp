/*
 * Checks what the Community detail pane draws, which action its button offers and when it stops a
 * preview. fixtureDetail supplies a detail and offering an access; setDetail hands both to the
 * pane, and drawn then records the text it paints. The first tests use a pane on its own, while
 * the last two use a browser rig, because hiding, changing the source and library changes reach
 * the pane through the browser. Recorded text has no spaces, so expected words are run together.
 */
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/CommunityBrowserRig.h"

#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace community_details_pane_test
{
using orlune::OnlineAccessState;
using orlune::OnlineCatalogDetailsPane;
using orlune::online::PreviewStatus;
using DetailsState = OnlineCatalogDetailsPane::OnlineDetailsState;

// Some values are there to be left out or converted when drawn: the blank runtime entry must
// vanish, the unset authoring list and delivery availability must give no row, and 1536 bytes must
// read 1.5 KB.
orlune::online::DetailResponse fixtureDetail()
{
    orlune::online::DetailResponse detail;
    detail.item.slug = "deep-bass";
    detail.item.title = "Deep Bass";
    detail.item.creator = "Night Owl";
    detail.item.source = "community";
    detail.item.capabilities.runtime = { "pure_synth", " " };
    detail.item.capabilities.presentation = { "genome", "macro" };
    detail.item.preview.status = PreviewStatus::Pending;
    detail.packageId = "pkg-1";
    detail.packageSchemaVersion = 2;
    detail.delivery.version = "1.0.0";
    detail.delivery.sizeBytes = 1536;
    detail.description = "Warm.";
    return detail;
}

// The state is InstallAvailable whatever the flags say, so differences between cases come from the
// flags. The label follows the order load, retry, install: with both install and load set it is
// "Load", and with no flag set it is empty.
orlune::OnlineAccessResolution offering (bool install, bool load, bool retry, bool blocked = false)
{
    auto access = orlune::makeOnlineAccess (OnlineAccessState::InstallAvailable, "Offered.", "pkg-1", blocked);
    access.canInstall = install;
    access.canLoad = load;
    access.canRetry = retry;
    access.actionLabel = load ? "Load" : retry ? "Retry Install" : install ? "Install" : "";
    return access;
}

// Child components are painted along with the pane, so a visible button or editor would add its
// text. An exact comparison with all() therefore also shows that these are gone. The pane needs
// its bounds set first, as they give the size of the drawing.
orlune::test::ui::RecordedText drawn (OnlineCatalogDetailsPane& pane)
{
    return orlune::test::ui::recordText (pane.getWidth(), pane.getHeight(),
                                         [&pane] (juce::Graphics& g) { pane.paintEntireComponent (g, false); });
}

TEST (OnlineCatalogDetailsPane, PackageSizesReadInBytesKilobytesOrMegabytes)
{
    // The unit is chosen before rounding: 1048575 is one byte short of a megabyte, so it stays in
    // KB, and 1023.999 is rounded to "1024.0 KB". Sizes of zero or less give an empty text.
    for (const auto& [bytes, text] : { std::pair<juce::int64, const char*> { 512, "512 bytes" }, { 1023, "1023 bytes" },
                                       { 1536, "1.5 KB" }, { 1048575, "1024.0 KB" }, { 1048576, "1.0 MB" },
                                       { 0, "" }, { -5, "" } })
        EXPECT_EQ (orlune::formatPackageSize (bytes), text) << bytes;
}

// The metadata column: requirements with the preview's state, the package rows only with a
// detail (Delivery only when stated, no Schema 0, no Size 0), the action state in orange when
// blocked, and the loading and error forms.
TEST (OnlineCatalogDetailsPane, MetadataShowsRequirementsPackageAndActionState)
{
    OnlineCatalogDetailsPane pane;
    pane.setBounds (0, 0, 286, 700);

    auto detail = fixtureDetail();
    pane.setDetail (detail, offering (true, false, false));
    auto text = drawn (pane);
    for (const auto* shown : { "DeepBass", "BYNIGHTOWL|COMMUNITY", "REQUIREMENTS", "Runtime:pure_synth",
                               "Presentation:genome,macro", "Preview:processing", "PACKAGE", "Package:pkg-1", "Schema:2",
                               "Version:1.0.0", "Size:1.5KB", "ACTIONSTATE", "State:Installavailable", "Status:Offered." })
        EXPECT_TRUE (text.contains (shown)) << shown;
    EXPECT_FALSE (text.contains ("Authoring")) << "an empty list has no row";
    EXPECT_FALSE (text.contains ("Delivery")) << "not stated";
    // y grows downwards, so the greater value means that the package section stands below the
    // requirements.
    EXPECT_TRUE (text.find ("PACKAGE")->origin.y > text.find ("Preview:")->origin.y);

    for (const auto& [status, word] : { std::pair { PreviewStatus::Ready, "Preview:available" },
                                        { PreviewStatus::Missing, "Preview:cominglater" },
                                        { PreviewStatus::Unknown, "Preview:cominglater" } })
    {
        detail.item.preview.status = status;
        pane.setDetail (detail, offering (true, false, false));
        EXPECT_TRUE (drawn (pane).contains (word)) << word;
    }

    // Only the flag that says availability is known gets set; the availability itself keeps its
    // default, and the row then reads "disabled".
    detail.packageSchemaVersion = 0;
    detail.delivery.sizeBytes = 0;
    detail.delivery.availableKnown = true;
    pane.setDetail (detail, offering (false, false, false, true));
    text = drawn (pane);
    EXPECT_FALSE (text.contains ("Schema"));
    EXPECT_FALSE (text.contains ("Size"));
    EXPECT_TRUE (text.contains ("Delivery:disabled"));
    EXPECT_EQ (text.find ("ACTIONSTATE")->colour, juce::Colours::orange);
    EXPECT_EQ (text.find ("Status:")->colour, juce::Colours::orange.withAlpha ((juce::uint8) 0xeb));
    EXPECT_FALSE (pane.actionButton.isVisible()) << "blocked, nothing offered";

    // Blocked while an action is named: shown, disabled, in orange.
    auto blockedLoad = offering (false, true, false, true);
    // The load flag gives the access the label "Load", and that keeps the button visible although
    // it is blocked. In the case before, no flag was set, the label was empty and the button was
    // hidden.
    pane.setDetail (detail, blockedLoad);
    EXPECT_TRUE (pane.actionButton.isVisible());
    EXPECT_FALSE (pane.actionButton.isEnabled());
    EXPECT_EQ (pane.actionButton.findColour (juce::TextButton::textColourOffId), juce::Colours::orange.brighter (0.4f));

    pane.showLoading (detail.item);
    EXPECT_TRUE (drawn (pane).contains ("LoadingdetailsforDeepBass..."));

    // The pane showed a full detail earlier, so this also checks that none of its package or
    // action rows linger. The requirements remain because they come from the item, which is passed
    // in with the error.
    pane.setError (detail.item, "Online Library returned HTTP 500.", false);
    text = drawn (pane);
    EXPECT_TRUE (text.contains ("REQUIREMENTS"));
    EXPECT_FALSE (text.contains ("PACKAGE"));
    EXPECT_FALSE (text.contains ("ACTIONSTATE"));
    EXPECT_EQ (text.find ("OnlineLibraryreturned")->colour, juce::Colours::orange);

    // The copy still has its capabilities, so it is the missing title that removes the
    // requirements. The empty message brings up the pane's own error text.
    auto untitled = detail.item;
    untitled.title = {};
    pane.setError (untitled, {}, true);
    text = drawn (pane);
    EXPECT_EQ (text.all(), "CouldnotloadCommunitypresetdetails.") << "the error alone";
}

// The action button loads what is installed, else installs (also as a retry).
TEST (OnlineCatalogDetailsPane, TheActionLoadsOrInstalls)
{
    struct Case
    {
        bool install, load, retry;
        const char* call;
    };
    // When both install and load are set, load wins, so an installed package is not fetched again.
    // A retry has no callback of its own and goes through onInstall.
    for (const auto& c : { Case { true, false, false, "install" }, Case { false, false, true, "install" },
                           Case { true, true, false, "load" }, Case { false, true, false, "load" } })
    {
        OnlineCatalogDetailsPane pane;
        juce::StringArray calls;
        pane.onInstall = [&calls] (const orlune::online::DetailResponse&) { calls.add ("install"); };
        pane.onLoad = [&calls] (const orlune::online::DetailResponse&) { calls.add ("load"); };
        pane.setDetail (fixtureDetail(), offering (c.install, c.load, c.retry));
        // The direct onClick call below would run even on a disabled button, so this has to be
        // checked separately.
        ASSERT_TRUE (pane.actionButton.isEnabled());
        pane.actionButton.onClick();
        EXPECT_EQ (calls, juce::StringArray (c.call));
    }
}

// setIdle forgets the item and stops its preview; the browser stops the preview and its
// 83 ms refresh on hide, at a source change and when it goes.
TEST (OnlineCatalogDetailsPane, IdleHideSourceChangeAndDestructionStopThePreview)
{
    // Declared outside the rig's block because the callbacks still count while the rig is being
    // destroyed at the end of it.
    int stops = 0;
    auto detail = fixtureDetail();
    detail.item.preview.status = PreviewStatus::Ready;
    detail.item.preview.url = "https://community.test/p.mp3";
    {
        orlune::test::ui::CommunityBrowserRig rig;
        auto& browser = *rig.browser;
        auto& pane = rig.pane();
        browser.onPreviewStop = [&stops] { ++stops; };

        // The counter is reset last, so a stop caused by setDetail itself is not counted for the
        // step that follows. A failed ASSERT leaves just this lambda, not the test, and the
        // counter then keeps its old value.
        const auto showReady = [&]
        {
            pane.setDetail (detail, offering (true, false, false));
            ASSERT_TRUE (pane.isTimerRunning());
            ASSERT_TRUE (pane.previewButton.isVisible());
            stops = 0;
        };
        showReady();
        pane.setIdle();
        // A direct setIdle must stop the preview exactly once. The steps that go through the
        // browser accept more than one stop.
        EXPECT_EQ (stops, 1);
        EXPECT_FALSE (pane.isTimerRunning());
        EXPECT_FALSE (pane.previewButton.isVisible());
        EXPECT_FALSE (pane.previewLabel.isVisible());
        EXPECT_EQ (pane.state, DetailsState::Idle);
        EXPECT_FALSE (pane.hasDetail);
        EXPECT_TRUE (pane.item.title.isEmpty());
        EXPECT_EQ (pane.access.label, "Browse only");
        EXPECT_FALSE (pane.descriptionEditor.isVisible());
        EXPECT_TRUE (pane.descriptionEditor.getText().isEmpty());
        EXPECT_FALSE (pane.actionButton.isVisible());
        EXPECT_EQ (drawn (pane).all(), "SelectaCommunitypresettoinspectservermetadataandaccessstate.");

        showReady();
        browser.hide();
        EXPECT_GE (stops, 1);
        EXPECT_FALSE (pane.isTimerRunning());
        EXPECT_FALSE (pane.previewButton.isVisible());

        browser.show();
        showReady();
        browser.sourceTree.selectSource (orlune::PresetSourceType::User, "User", juce::sendNotification);
        EXPECT_GE (stops, 1);
        EXPECT_FALSE (pane.isTimerRunning());
        EXPECT_FALSE (pane.previewButton.isVisible());

        // Going back to Community asks for the list again. The pane is filled after that answer
        // has been handled, so the reload cannot disturb the preview that the last step depends
        // on.
        browser.sourceTree.selectSource (orlune::PresetSourceType::OnlineCatalog, {}, juce::sendNotification);
        ASSERT_TRUE (rig.waitForList());
        showReady();
        // The pane goes with the browser: its preview stops too.
        browser.onPreviewStop = nullptr;
        // With the browser's callback removed and the pane's own one replaced, a stop counted from
        // here on comes straight from the pane.
        pane.onStopPreview = [&stops] { ++stops; };
    }
    // Checked after the block, when the rig and its pane are gone.
    EXPECT_GE (stops, 1);
}

// A change of the library re-shows the shown Community detail with its availability as it
// is now.
TEST (OnlineCatalogDetailsPane, ALibraryChangeShowsTheDetailAgainWithItsCurrentAccess)
{
    orlune::test::ui::CommunityBrowserRig rig;
    auto& browser = *rig.browser;
    auto detail = fixtureDetail();
    browser.onlineDetails.setDetail (detail, offering (true, false, false));
    auto running = orlune::makeOnlineAccess (OnlineAccessState::Downloading, "Downloading Community package...", {}, false);
    running.busy = true;
    // The entry must be stored under the key made from the same detail, or it would not be found.
    // The pane itself was given "Install available", so the label "Downloading" below proves that
    // the access was looked up again.
    browser.onlineInstallAccess[orlune::online::CommunityPresetCache::makePackageKey (detail)] = running;

    // Called directly, so the effect can be checked at once; a change message sent by a
    // broadcaster would arrive later, through the message loop.
    browser.changeListenerCallback (&rig.manager);
    EXPECT_TRUE (rig.pane().hasDetail);
    EXPECT_EQ (rig.pane().access.label, "Downloading");
    EXPECT_EQ (rig.list().state, orlune::OnlineCatalogListPane::OnlineListState::Loading) << "the list is asked for again";
    // Lets the new list request finish before the rig is destroyed.
    ASSERT_TRUE (rig.waitForList());
}
} // namespace community_details_pane_test
