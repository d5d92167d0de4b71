/*
 * Drives the browser's Community source against a scripted HTTP server: an entry is chosen, its
 * detail answer settles what the pane offers, and the action button installs the package or loads
 * the installed one. Two pieces of state feed that decision: the package cache on disk and the
 * browser's onlineInstallAccess map, which keeps running and failed installs by package key. A
 * running install in the map outranks an installed package. Replies go out in the order requests
 * arrive, so the tests queue them in that order. Answers and progress reports come in through the
 * message loop, which has to be pumped before their effect can be checked.
 */
#include "ui/presets/CommunityBrowserRig.h"

#include "online/OrlSharePackageImporter.h"
#include "presets/PresetStorage.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune;
using namespace orlune::test;
using namespace orlune::test::ui;
using DetailsState = OnlineCatalogDetailsPane::OnlineDetailsState;

const juce::String unavailableText ("Online Library unavailable. Check your internet connection or try again later.");

// Installs the fixture package into the Community cache directly, with the sidecar given.
void installFixture (const juce::String& sidecar = fixtureSidecar())
{
    // The package file lives only as long as this folder, so the install has to be complete when
    // the helper returns. A failing ASSERT leaves just this helper, and the calling test runs on.
    TempFolder folder;
    const auto file = writeBytes (folder / "p.orlshare", makeZip (packageEntries (fixtureManifest(), sidecar)));
    const auto detail = fixtureDetail();
    const auto verification = online::OrlSharePackageVerifier().verify (file, detail, {});
    ASSERT_TRUE (verification.ok) << verification.errorCode;
    ASSERT_TRUE (online::OrlSharePackageImporter().installVerifiedPackage (file, detail, verification, {}).success);
}

TEST (CommunityDetailView, OnlyTheNewestChoiceIsShownCompletedFromItsListEntry)
{
    CommunityBrowserRig rig;
    // A's answer is held back for 500 ms. The 700 ms of pumping further down outlasts that, so the
    // stale answer has had its chance to overwrite B before the checks run.
    rig.server.queueReply (jsonReply (R"({"title": "A"})", 200, 500));
    // B's answer has no title and no preview status: the entry supplies both.
    rig.server.queueReply (jsonReply (R"({"id": 42, "title": "", "delivery": {"available": true, "package_id": "p"}})"));

    // The first entry has both a slug and an id and is requested by its slug, /presets/a-first.
    // The second has no slug, so its id goes into the path: /presets/42.
    auto a = communityEntry ("a-first", 7);
    auto b = communityEntry ("", 42);
    b.title = "Entry B";
    b.preview.status = online::PreviewStatus::Ready;
    b.preview.url = "https://previews.test/b.mp3";

    rig.browser->showOnlinePresetDetail (a);
    EXPECT_EQ (rig.pane().state, DetailsState::Loading);
    // The title shown while loading comes from the list entry, since no answer has arrived yet.
    EXPECT_EQ (rig.pane().loadingTitle, "Deep Bass");
    // A's request must reach the server before B is chosen. Otherwise B could take the delayed
    // reply meant for A.
    ASSERT_TRUE (rig.server.waitForRequests (1, 20000));
    ASSERT_TRUE (rig.choose (b));
    pumpMessagesFor (700); // A's late answer changes nothing

    const auto requests = rig.server.getRequests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].target, communityApiPath + "/presets/a-first");
    EXPECT_EQ (requests[1].target, communityApiPath + "/presets/42");
    EXPECT_EQ (rig.pane().state, DetailsState::Ready);
    EXPECT_EQ (rig.pane().item.title, "Entry B");
    // B's answer names no creator either, so this value too is carried over from the entry.
    EXPECT_EQ (rig.pane().item.creator, "Night Owl");
    EXPECT_EQ (rig.pane().item.preview.status, online::PreviewStatus::Ready);
    EXPECT_EQ (rig.pane().item.preview.url, "https://previews.test/b.mp3");
    EXPECT_EQ (rig.pane().access.label, "Install available");
    // The browser's own selection receives the completed item as well, not just the pane.
    EXPECT_EQ (rig.browser->selectedOnlineItem.title, "Entry B");
}

TEST (CommunityDetailView, AFailedDetailShowsOfflineOrApiErrorAndALateOneIsDropped)
{
    // With nothing listening on the port the request fails without any HTTP status, which is what
    // separates "Offline" here from "API error" in the next block.
    const int closedPort = ScriptedHttpServer::findClosedPort();
    {
        CommunityBrowserRig rig ("http://127.0.0.1:" + juce::String (closedPort) + communityApiPath);
        ASSERT_TRUE (rig.choose (communityEntry()));
        EXPECT_EQ (rig.pane().state, DetailsState::Error);
        EXPECT_EQ (rig.pane().access.label, "Offline");
        EXPECT_EQ (rig.pane().errorText, unavailableText);
        EXPECT_TRUE (rig.pane().access.blocked);
        EXPECT_FALSE (rig.pane().actionButton.isVisible());
        EXPECT_EQ (rig.pane().descriptionEditor.getText(), "A deep bass.") << "the entry's excerpt";
    }
    {
        CommunityBrowserRig rig;
        rig.server.queueReply (jsonReply ("{}", 500));
        ASSERT_TRUE (rig.choose (communityEntry()));
        EXPECT_EQ (rig.pane().access.label, "API error");
        EXPECT_EQ (rig.pane().errorText, "Online Library returned HTTP 500.");
        EXPECT_EQ (rig.pane().access.message, "Online Library returned HTTP 500.");
    }
    {
        // The source changes before the answer: it is dropped.
        CommunityBrowserRig rig;
        rig.server.queueReply (jsonReply (communityDetailJson (offeredDelivery()), 200, 300));
        rig.browser->showOnlinePresetDetail (communityEntry());
        // The request has to be under way before the source changes, or the test would show only
        // that no request was sent, not that its answer is dropped.
        ASSERT_TRUE (rig.server.waitForRequests (1, 20000));
        rig.browser->sourceTree.selectSource (PresetSourceType::User, "User", juce::sendNotification);
        pumpMessagesFor (600);
        // Loading is simply the state left from the choice. Had the answer been accepted, the pane
        // would be Ready and hold a detail.
        EXPECT_EQ (rig.pane().state, DetailsState::Loading);
        EXPECT_FALSE (rig.pane().hasDetail);

        // Under another source a choice asks for nothing.
        rig.browser->showOnlinePresetDetail (communityEntry ("other"));
        pumpMessagesFor (100);
        EXPECT_EQ (rig.server.getRequestCount(), 1);
    }
}

TEST (CommunityAvailability, TheFirstRuleThatAppliesDecides)
{
    // Each case starts from the fixture detail, which resolves to "Install available" when left
    // alone, as the "available" case shows. setUp changes only what its rule needs; it also gets
    // the browser because a running install is kept there and not in the detail.
    struct Case
    {
        const char* what;
        std::function<void (online::DetailResponse&, PresetBrowserOverlay&)> setUp;
        const char* label;
        const char* message;
        bool blocked, canInstall, canLoad;
        const char* button; // "(none)" when hidden
    };
    // Clears the ids in all three places but leaves the delivery flag alone. In the "no package"
    // case the missing ids are therefore enough to turn an installable item into "Browse only".
    const auto noPackage = [] (online::DetailResponse& d)
    {
        d.delivery.packageId = d.delivery.presetId = d.packageId = {};
    };
    const auto deliveryOff = [] (online::DetailResponse& d, const char* reason)
    {
        // availableKnown separates a server that said no from one that said nothing. The case
        // without a delivery flag sets both fields to false and gets a different message from an
        // explicit refusal.
        d.delivery.availableKnown = true;
        d.delivery.available = false;
        d.delivery.reason = reason;
    };

    // Several cases satisfy more than one rule, which pins the precedence. The server-flag reason
    // is recognised with blanks around it, and it keeps its own message with or without a package
    // id.
    const Case cases[] = {
        { "schema 3", [] (auto& d, auto&) { d.packageSchemaVersion = 3; }, "Unsupported client",
          "This Community package uses a newer package schema than this client understands.", true, false, false,
          "(none)" },
        { "installed in the cache", [] (auto&, auto&) { installFixture(); }, "Installed",
          "Community preset is installed in the local Community cache.", false, false, true, "Load" },
        { "delivery off by the server flag, with a package id",
          [&] (auto& d, auto&) { deliveryOff (d, " Package_Delivery_Off "); }, "Delivery disabled",
          "Community package is registered, but the server delivery flag is disabled. Install stays inactive until "
          "the server operator enables delivery.",
          false, false, false, "(none)" },
        { "delivery off by the server flag, without a package id",
          [&] (auto& d, auto&) {
              deliveryOff (d, "Package_Delivery_Off");
              noPackage (d);
          },
          "Delivery disabled", "Community package delivery is disabled by the server.", false, false, false, "(none)" },
        { "delivery off for another reason", [&] (auto& d, auto&) { deliveryOff (d, "maintenance"); },
          "Delivery disabled", "Community package is registered, but delivery is not active.", false, false, false,
          "(none)" },
        { "delivery off, no package",
          [&] (auto& d, auto&) {
              // The reason matters once the ids are gone: with the server flag the item stays an
              // unblocked "Delivery disabled", while with "maintenance" it becomes "Package
              // unavailable" and is blocked.
              deliveryOff (d, "maintenance");
              noPackage (d);
          },
          "Package unavailable", "No installable Community package is currently available for this preset.", true,
          false, false, "(none)" },
        { "no package", [&] (auto& d, auto&) { noPackage (d); }, "Browse only",
          "This Community preset can be inspected online. No package installation metadata is available.", false,
          false, false, "(none)" },
        { "a package without a delivery flag",
          [] (auto& d, auto&) { d.delivery.available = d.delivery.availableKnown = false; }, "Delivery disabled",
          "Community package is registered, but the server did not mark delivery as available.", false, false, false,
          "(none)" },
        { "available", [] (auto&, auto&) {}, "Install available",
          "Community package is available for controlled local install.", false, true, false, "Install" },
        { "a running install of its package wins",
          [] (auto&, auto& browser) {
              // Installing the fixture first makes the "Installed" rule apply too, so the case
              // proves that the map entry is consulted before the cache.
              installFixture();
              online::CommunityInstallProgress running;
              running.state = online::CommunityInstallState::Verifying;
              running.packageKey = fixturePackageId;
              browser.onlineInstallAccess[fixturePackageId] = PresetBrowserOverlay::makeInstallProgressAccess (running);
          },
          "Verifying", "Verifying", false, false, false, "Verifying" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case needs its own rig and an empty cache. The second case installs the fixture,
        // and if that package were still there the delivery cases after it would read "Installed".
        CommunityBrowserRig rig;
        auto detail = fixtureDetail();
        c.setUp (detail, *rig.browser);
        rig.browser->updateOnlineDetailPaneWithAccess (detail);
        const auto& access = rig.pane().access;
        EXPECT_EQ (access.label, c.label);
        EXPECT_EQ (access.message, c.message);
        EXPECT_EQ (access.blocked, c.blocked);
        EXPECT_EQ (access.canInstall, c.canInstall);
        EXPECT_EQ (access.canLoad, c.canLoad);
        EXPECT_EQ (rig.buttonText(), c.button);
        // The expected key is computed from the case's own detail because some cases clear the
        // ids, so the fixture's package id would not fit them all.
        EXPECT_EQ (access.packageKey, online::CommunityPresetCache::makePackageKey (detail));
    }
}

TEST (CommunityInstallFlow, EachProgressReportShowsItsStepOnTheDisabledButton)
{
    using online::CommunityInstallState;
    // Each row holds the state, the message reported, the label expected and the message expected.
    // A report without a message shows a word for its state: Cancelled is labelled "Install
    // failed" but its message reads "Cancelled".
    const std::tuple<CommunityInstallState, const char*, const char*, const char*> cases[] = {
        { CommunityInstallState::Downloading, "Downloading Community package...", "Downloading",
          "Downloading Community package..." },
        { CommunityInstallState::Verifying, "Verifying Community package...", "Verifying", "Verifying Community package..." },
        { CommunityInstallState::Installing, "", "Installing", "Installing" },
        { CommunityInstallState::Cancelled, "", "Install failed", "Cancelled" },
        { CommunityInstallState::Idle, "", "Browse only", "Idle" },
    };
    // One rig serves all rows, because each round overwrites the same map entry. The request count
    // checked in each round therefore covers the earlier rounds as well.
    CommunityBrowserRig rig;
    for (const auto& [state, message, label, shownMessage] : cases)
    {
        SCOPED_TRACE (label);
        online::CommunityInstallProgress report;
        report.state = state;
        report.packageKey = fixturePackageId;
        report.message = message;
        const auto access = PresetBrowserOverlay::makeInstallProgressAccess (report);
        rig.browser->onlineInstallAccess[fixturePackageId] = access;
        rig.browser->updateOnlineDetailPaneWithAccess (fixtureDetail());
        EXPECT_EQ (rig.pane().access.label, label);
        EXPECT_EQ (rig.pane().access.message, shownMessage);
        EXPECT_TRUE (rig.pane().access.busy);
        EXPECT_FALSE (rig.pane().access.blocked);
        EXPECT_EQ (rig.buttonText(), label);
        EXPECT_FALSE (rig.pane().actionButton.isEnabled());
        // Calling onClick directly bypasses the disabled button, so this tests the handler's own
        // refusal to act on a busy item.
        rig.pane().actionButton.onClick();
        pumpMessagesFor (20);
        EXPECT_EQ (rig.server.getRequestCount(), 0) << "a busy item starts nothing";
    }
}

TEST (CommunityInstallFlow, InstallShowsEachStepThenLoadsAndNeverDownloadsAgain)
{
    const auto package = communityPackage (100'000);
    CommunityBrowserRig rig;
    // The detail answer is queued ahead of the package because choosing the entry sends the first
    // request and pressing Install the second.
    rig.server.queueReply (jsonReply (communityDetailJson (offeredDelivery (package))));
    rig.server.queueReply (packageReply (package));
    ASSERT_TRUE (rig.choose (communityEntry()));
    ASSERT_EQ (rig.buttonText(), "Install");

    // The message loop may deliver several reports at one turn, so a step can pass unseen
    // here; what is seen comes in this order (each step's own text: the table below).
    const auto steps = rig.pressActionAndFollow();
    const juce::StringArray order { "Downloading (disabled)", "Verifying (disabled)", "Installing (disabled)", "Load" };
    // Indexing a StringArray out of range gives an empty string, so an empty list of steps fails
    // these two checks instead of crashing.
    EXPECT_EQ (steps[0], "Downloading (disabled)");
    EXPECT_EQ (steps[steps.size() - 1], "Load");
    // Positions must rise strictly: Downloading, Installing, Load gives 0, 2, 3 and passes
    // although Verifying was missed. A repeated or backward step fails, and so does an unlisted
    // one, whose index is -1.
    for (int i = 1; i < steps.size(); ++i)
        EXPECT_GT (order.indexOf (steps[i]), order.indexOf (steps[i - 1])) << steps.joinIntoString (" > ");
    EXPECT_EQ (rig.pane().access.label, "Installed");
    // A finished install leaves no entry behind. From here on "Installed" is read from the cache,
    // which a leftover busy entry would hide.
    EXPECT_TRUE (rig.browser->onlineInstallAccess.empty());

    const auto download = rig.server.getRequests().at (1);
    EXPECT_EQ (download.target, communityApiPath + "/presets/deep-bass/download");
    EXPECT_EQ (download.header ("Accept"), "application/zip, application/octet-stream, */*");
    EXPECT_EQ (download.header ("User-Agent"), "Orlune/2.3.0 (community-installer)");

    // Next and previous walk a User list until the Community load clears that context.
    const auto other = rig.library / "Presets/Other.orlpreset";
    writeBytes (other, bytesOf (R"(<PARAMS_V2><PARAM id="PAN" value="0.25"/></PARAMS_V2>)"));
    // withFileExtension replaces the existing extension, so the sidecar is named
    // Other.orlpreset.meta.json and sits next to the preset.
    writeBytes (other.withFileExtension (".orlpreset.meta.json"), bytesOf (R"({"name": "Other", "source": "User"})"));
    rig.manager.getIndex().startFullScan();
    // The scan's result has to be in the index before the navigation context is used, otherwise
    // loadNextPreset would have no User preset to step to.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return rig.manager.getIndex().getEntries().size() == 1; }));
    QuerySpec userPresets;
    userPresets.source = PresetSourceType::User;
    rig.manager.setNavigationContext (userPresets, {});
    rig.manager.loadNextPreset();
    // Confirms that the User context really is being walked. Without this, the later check that
    // the Community load cleared it would prove nothing.
    ASSERT_EQ (rig.manager.getCurrentPreset().name, "Other");
    // Each library change asks for the list again, which sets the detail pane idle: the item
    // is chosen once more.
    ASSERT_TRUE (rig.settle());
    rig.server.queueReply (jsonReply (communityDetailJson (offeredDelivery (package))));
    ASSERT_TRUE (rig.choose (communityEntry()));
    ASSERT_EQ (rig.buttonText(), "Load");

    // The load is finished when onClick returns: the current preset is read straight away, with no
    // pumping in between.
    rig.pane().actionButton.onClick();
    const auto loaded = rig.manager.getCurrentPreset();
    EXPECT_EQ (loaded.source, PresetSourceType::Installed);
    EXPECT_EQ (loaded.packId, fixturePackageId);
    EXPECT_EQ (loaded.name, "Deep Bass");
    EXPECT_EQ (loaded.stateFile,
               online::CommunityPresetCache::getPackageDirForKey (fixturePackageId).getChildFile ("preset.orlpreset"));
    EXPECT_FALSE (rig.browser->isOpen()) << "a load closes the browser";
    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.manager.getCurrentPreset().name, "Deep Bass") << "the User list is no longer walked";

    // Shown again, the item offers Load; nothing downloads again.
    ASSERT_TRUE (rig.settle());
    rig.browser->show();
    rig.server.queueReply (jsonReply (communityDetailJson (offeredDelivery (package))));
    ASSERT_TRUE (rig.choose (communityEntry()));
    EXPECT_EQ (rig.pane().access.label, "Installed");
    EXPECT_EQ (rig.buttonText(), "Load");
    // Starts the install directly, since the button now offers Load. The request count below shows
    // that an installed package is not fetched again.
    rig.browser->beginOnlineCommunityInstall (rig.pane().detail);
    pumpMessagesFor (200);
    EXPECT_EQ (rig.countItemRequests(), 4) << "three detail requests and one download";
}

TEST (CommunityInstallFlow, AFailedInstallOffersRetryOrStaysBlocked)
{
    const auto package = communityPackage();
    // The digest is well formed, "ab" 32 times making the 64 hex digits of a SHA-256, but it is
    // not the package's. The failure thus comes from comparing digests, not from a malformed
    // value.
    auto wrongDigest = juce::String (R"({"available": true, "sha256": ")") + juce::String::repeatedString ("ab", 32)
                       + R"(", "package_id": ")" + fixturePackageId + R"(", "preset_id": ")" + fixturePresetId + R"("})";

    struct Case
    {
        const char* what;
        juce::String delivery;
        ScriptedHttpServer::Reply download;
        const char* label;
        const char* message;
        const char* button;
    };
    // A failed transfer may be tried again, so the first two cases keep a button. A package whose
    // content does not match its digest offers none.
    const Case cases[] = {
        { "404", offeredDelivery(), jsonReply (R"({"code": "not_found"})", 404), "Download failed",
          "Community package endpoint returned HTTP 404.", "Retry Install" },
        { "an empty 200", offeredDelivery(), packageReply ({}), "Download failed",
          "Downloaded Community package is empty.", "Retry Install" },
        { "a digest mismatch", wrongDigest, packageReply (package), "Package invalid",
          "Downloaded Community package failed SHA256 verification.", "(none)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        CommunityBrowserRig rig;
        rig.server.queueReply (jsonReply (communityDetailJson (c.delivery)));
        rig.server.queueReply (c.download);
        ASSERT_TRUE (rig.choose (communityEntry()));
        rig.pressActionAndFollow();
        EXPECT_EQ (rig.pane().access.label, c.label);
        EXPECT_EQ (rig.pane().access.message, c.message);
        EXPECT_EQ (rig.buttonText(), c.button);
        // Neither kind of failure may leave anything on disk, be it a downloaded file or a package
        // folder that could later pass for an installed preset.
        EXPECT_TRUE (OrluneDataPaths::getCommunityDownloadsDir().findChildFiles (juce::File::findFiles, true).isEmpty());
        EXPECT_FALSE (online::CommunityPresetCache::getPackageDirForKey (fixturePackageId).exists());
    }

    // A retry after a failed download installs.
    CommunityBrowserRig rig;
    // One detail answer serves both attempts. A retry goes straight to the download; if it asked
    // for the detail again, that request would use up the package reply.
    rig.server.queueReply (jsonReply (communityDetailJson (offeredDelivery (package))));
    rig.server.queueReply (jsonReply ("{}", 503));
    rig.server.queueReply (packageReply (package));
    ASSERT_TRUE (rig.choose (communityEntry()));
    rig.pressActionAndFollow();
    ASSERT_EQ (rig.buttonText(), "Retry Install");
    EXPECT_TRUE (rig.pane().actionButton.isEnabled());
    rig.pressActionAndFollow();
    EXPECT_EQ (rig.pane().access.label, "Installed");
    EXPECT_EQ (rig.buttonText(), "Load");
}

TEST (CommunityInstallFlow, ClosingTheBrowserCancelsTheInstallAndLeavesItRetryable)
{
    const auto package = communityPackage (100'000);
    CommunityBrowserRig rig;
    rig.offerWithStalledDownload (package);
    ASSERT_TRUE (rig.choose (communityEntry()));
    rig.pane().actionButton.onClick();
    // The download must be in progress, with its partial file on disk, before the browser closes.
    // Otherwise there would be neither a transfer to cancel nor a file to clean up.
    ASSERT_TRUE (rig.waitForDownload());
    ASSERT_EQ (OrluneDataPaths::getCommunityDownloadsDir().findChildFiles (juce::File::findFiles, true).size(), 1);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    rig.browser->hide();
    // Closing must not wait for the stalled transfer to end. The limit is given in seconds and the
    // counter in milliseconds, hence the factor of 1000.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, wallClockLimit (2.0) * 1000.0);
    // Gives late reports of the cancelled install time to arrive, so the checks below also show
    // that none of them replaces the cancelled entry.
    pumpMessagesFor (200);

    const auto& entry = rig.browser->onlineInstallAccess.at (fixturePackageId);
    EXPECT_EQ (entry.label, "Install failed");
    EXPECT_EQ (entry.message, "Community install cancelled.");
    EXPECT_FALSE (entry.busy);
    EXPECT_TRUE (entry.canRetry);
    EXPECT_EQ (entry.actionLabel, "Retry Install");
    // The partial file may disappear a little after hide returns, so its removal is waited for
    // rather than checked at once.
    EXPECT_TRUE (pumpMessagesUntil (
        [] { return OrluneDataPaths::getCommunityDownloadsDir().findChildFiles (juce::File::findFiles, true).isEmpty(); }));

    // Installing another item ends the running install the same way.
    rig.browser->show();
    auto stalling = packageReply (package);
    // The reply stops after 40,000 body bytes, which keeps this install downloading until the
    // second one replaces it.
    stalling.stallAfterBodyBytes = 40'000;
    rig.server.queueReply (stalling);
    rig.browser->beginOnlineCommunityInstall (rig.pane().detail);
    ASSERT_TRUE (rig.waitForDownload (3)); // replies go in arrival order
    ASSERT_EQ (rig.pane().access.label, "Downloading");
    auto other = rig.pane().detail;
    // Changing both ids gives the copy a package key of its own, so the two installs have separate
    // entries in the map.
    other.delivery.packageId = other.packageId = "other-package";
    // The 404 is queued only after the stalled download has taken its reply, so it can go only to
    // the other item.
    rig.server.queueReply (jsonReply ("{}", 404));
    rig.browser->beginOnlineCommunityInstall (other);
    EXPECT_EQ (rig.browser->onlineInstallAccess.at (fixturePackageId).message, "Community install cancelled.");
    EXPECT_TRUE (rig.browser->onlineInstallAccess.at (fixturePackageId).canRetry);
    EXPECT_TRUE (rig.browser->onlineInstallAccess.at ("other-package").busy);
    EXPECT_EQ (rig.pane().access.packageKey, "other-package");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! rig.browser->onlineInstallAccess.at ("other-package").busy; }));
    EXPECT_EQ (rig.browser->onlineInstallAccess.at ("other-package").message,
               "Community package endpoint returned HTTP 404.");
    // The second install's failure is stored under its own key and leaves the first item's
    // retryable entry as it was.
    EXPECT_EQ (rig.browser->onlineInstallAccess.at (fixturePackageId).message, "Community install cancelled.");
}

TEST (CommunityInstallFlow, InstallsAndLoadsActOnlyWhereTheyMay)
{
    {
        // Under a local source an install asks for nothing.
        CommunityBrowserRig rig;
        rig.browser->sourceTree.selectSource (PresetSourceType::User, "User", juce::sendNotification);
        rig.browser->beginOnlineCommunityInstall (fixtureDetail());
        pumpMessagesFor (200);
        EXPECT_EQ (rig.server.getRequestCount(), 0);
        // The refused install leaves no failure entry either, so nothing about it can show up
        // later.
        EXPECT_TRUE (rig.browser->onlineInstallAccess.empty());
    }

    struct Case
    {
        const char* what;
        std::function<void()> install;
        juce::String title, slug;
        const char* loadedName;  // empty: the load fails
        const char* failure;
    };
    // The rows fix where the loaded name comes from: the sidecar first, then the title, then the
    // slug. In the third row "Deep Bass" from the sidecar wins over "Other Title".
    const Case cases[] = {
        { "a sidecar without a name takes the title", [] { installFixture (R"({"author": "Night Owl"})"); },
          "Deep Bass Title", "deep-bass", "Deep Bass Title", "" },
        { "or the slug when the title is empty", [] { installFixture (R"({"author": "Night Owl"})"); }, "",
          "deep-bass-slug", "deep-bass-slug", "" },
        { "a named sidecar keeps its name", [] { installFixture(); }, "Other Title", "x", "Deep Bass", "" },
        { "nothing installed", [] {}, "Deep Bass", "deep-bass", "", "Installed Community preset file is missing." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The last case counts on an empty cache, although the cases before it install the same
        // package.
        CommunityBrowserRig rig;
        c.install();
        auto detail = fixtureDetail();
        detail.item.title = c.title;
        detail.item.slug = c.slug;
        rig.browser->loadInstalledOnlineCommunityPreset (detail);
        if (juce::String (c.loadedName).isNotEmpty())
        {
            EXPECT_EQ (rig.manager.getCurrentPreset().name, c.loadedName);
            EXPECT_FALSE (rig.browser->isOpen());
        }
        else
        {
            // A failed load is recorded in the same map as a failed install. It is blocked, unlike
            // a cancelled download, and the browser stays open to show the reason.
            const auto& entry = rig.browser->onlineInstallAccess.at (fixturePackageId);
            EXPECT_EQ (entry.label, "Install failed");
            EXPECT_EQ (entry.message, c.failure);
            EXPECT_TRUE (entry.blocked);
            EXPECT_TRUE (rig.browser->isOpen());
        }
    }
}
} // namespace
