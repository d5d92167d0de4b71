#pragma once

#include "core/OrluneDataPaths.h"
#include "online/CommunityPresetCache.h"
#include "online/OrlSharePackageVerifier.h"
#include "online/SharePackageFixtures.h"
#include "presets/PresetManager.h"
#include "support/MessagePump.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/support/SmallParameterTree.h"

#include <optional>

namespace orlune::test::ui
{
inline const juce::String communityApiPath ("/wp-json/plinkhaus/orlune/v1");

// The fixture package with its preset entry stored at about `presetBytes`, so that it
// downloads in several chunks.
inline juce::MemoryBlock communityPackage (int presetBytes = 0)
{
    auto entries = packageEntries();
    if (presetBytes > 0)
    {
        entries[1].content = bytesOf (fixturePresetXml() + "<!-- " + juce::String::repeatedString ("x", presetBytes)
                                      + " -->\n");
        entries[1].deflate = false;
    }
    return makeZip (entries);
}

inline juce::String sha256Of (const juce::MemoryBlock& bytes)
{
    TempFolder folder;
    return online::OrlSharePackageVerifier::computeFileSha256 (writeBytes (folder / "package.orlshare", bytes));
}

// The catalog's detail answer for the fixture package; `delivery` is the JSON text of its
// "delivery" object (empty: none).
inline juce::String communityDetailJson (const juce::String& delivery, int schema = 2, const juce::String& title = "Deep Bass")
{
    juce::String json;
    json << R"({"id": 42, "slug": "deep-bass", "title": ")" << title
         << R"(", "creator": "Night Owl", "source": "community", "asset_class": "pure_synth", )"
         << R"("genres": ["Bass"], "tags": ["dark", "warm"], "description": "A deep, warm bass with a slow filter.", )"
         << R"("package": {"package_schema_version": )" << schema << R"(, "validation_status": "validated"}, )"
         << R"("compatibility": {"orlune_version_min": "2.3.0"})";
    if (delivery.isNotEmpty())
        json << R"(, "delivery": )" << delivery;
    return json << "}";
}

// A delivery block offering the fixture package, with its digest and size when given.
inline juce::String offeredDelivery (const juce::MemoryBlock& package = {})
{
    juce::String json;
    json << R"({"available": true, "package_id": ")" << fixturePackageId << R"(", "preset_id": ")" << fixturePresetId
         << R"(", "version": "1.0.0")";
    if (! package.isEmpty())
        json << R"(, "sha256": ")" << sha256Of (package) << R"(", "size_bytes": )" << (juce::int64) package.getSize();
    return json << "}";
}

inline ScriptedHttpServer::Reply jsonReply (const juce::String& body, int status = 200, int delayMs = 0)
{
    ScriptedHttpServer::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.delayMs = delayMs;
    return reply;
}

inline ScriptedHttpServer::Reply packageReply (const juce::MemoryBlock& bytes)
{
    ScriptedHttpServer::Reply reply;
    reply.binaryBody = bytes;
    reply.contentType = "application/zip";
    return reply;
}

// The list entry the fixture item is chosen from.
inline online::PresetItem communityEntry (const juce::String& slug = "deep-bass", int id = 42)
{
    online::PresetItem entry;
    entry.id = id;
    entry.slug = slug;
    entry.title = "Deep Bass";
    entry.creator = entry.author = "Night Owl";
    entry.excerpt = "A deep bass.";
    return entry;
}

// A browser on the Community source over the local server, with a preset library of its own
// over a small parameter tree. The Community cache and downloads start and end empty.
struct CommunityBrowserRig
{
    ScriptedHttpServer server;
    SmallParameterTree tree;
    TempFolder library;
    PresetManager manager { tree.parameters, library.get() };
    std::optional<PresetBrowserOverlay> browser;

    // The library's first scan is heard and the first list page answered (an empty page, or
    // the failure of an unreachable server) before the rig is handed over; the server then
    // forgets that request, so a test's replies and counts start with its own requests.
    explicit CommunityBrowserRig (std::optional<juce::String> baseUrl = std::nullopt,
                                  const juce::String& firstPage = {})
    {
        clearCommunityFolders();
        browser.emplace (manager, baseUrl.value_or (server.urlFor (communityApiPath)));
        browser->setBounds (0, 0, 1170, 832);
        browser->setContentArea ({ 40, 40, 1090, 752 });
        manager.addChangeListener (&firstScan);
        EXPECT_TRUE (pumpMessagesUntil ([this] { return firstScan.heard > 0; }));
        manager.removeChangeListener (&firstScan);

        if (firstPage.isNotEmpty())
            server.queueReply (jsonReply (firstPage));
        browser->sourceTree.selectSource (PresetSourceType::OnlineCatalog, {}, juce::sendNotification);
        EXPECT_TRUE (waitForList());
        server.forgetRequests();
        browser->show();
    }

    struct ScanHeard : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++heard; }
        int heard = 0;
    };
    ScanHeard firstScan;

    OnlineCatalogListPane& list() { return browser->onlineList; }

    // Lets the library's change messages already on their way reach the browser (each of
    // which asks for the first list page again), then waits for the list's answer.
    bool settle()
    {
        for (int round = 0; round < 3; ++round)
            if (! pumpPostedMessages())
                return false;
        return waitForList();
    }

    // The requests other than the list's.
    int countItemRequests() const
    {
        int count = 0;
        for (const auto& request : server.getRequests())
            count += request.target.contains ("/presets?") ? 0 : 1;
        return count;
    }

    // Waits until the list's request has been answered.
    bool waitForList()
    {
        return pumpMessagesUntil ([this]
                                  {
                                      return list().state != OnlineCatalogListPane::OnlineListState::Loading
                                             && ! list().loadingMore;
                                  });
    }

    ~CommunityBrowserRig()
    {
        browser.reset();
        clearCommunityFolders();
    }

    static void clearCommunityFolders()
    {
        OrluneDataPaths::getCommunityPresetsDir().deleteRecursively();
        OrluneDataPaths::getCommunityDownloadsDir().deleteRecursively();
    }

    OnlineCatalogDetailsPane& pane() { return browser->onlineDetails; }

    // Chooses the entry and waits for its detail (or error) to be shown.
    bool choose (const online::PresetItem& entry)
    {
        browser->showOnlinePresetDetail (entry);
        return pumpMessagesUntil ([this] { return pane().state != OnlineCatalogDetailsPane::OnlineDetailsState::Loading; });
    }

    // The server offers the package in the item's detail, then sends its first 40,000 bytes
    // and stalls.
    void offerWithStalledDownload (const juce::MemoryBlock& package)
    {
        server.queueReply (jsonReply (communityDetailJson (offeredDelivery (package))));
        auto stalling = packageReply (package);
        stalling.stallAfterBodyBytes = 40'000;
        server.queueReply (stalling);
    }

    // After Install: waits for the download request `index` (counting from 1), its file in the
    // downloads folder and the pane's report of the download under way.
    bool waitForDownload (int index = 2)
    {
        if (! server.waitForRequests (index, 20000))
            return false;
        return pumpMessagesUntil (
            [this]
            {
                return pane().access.message == "Downloading Community package..."
                       && ! OrluneDataPaths::getCommunityDownloadsDir().findChildFiles (juce::File::findFiles, true).isEmpty();
            },
            20000);
    }

    juce::String buttonText() { return pane().actionButton.isVisible() ? pane().actionButton.getButtonText() : "(none)"; }

    // Presses the pane's action button and runs the message loop until the pane's access is
    // no longer busy, recording each new (button text, enabled) it shows on the way.
    juce::StringArray pressActionAndFollow (int timeoutMs = 20000)
    {
        juce::StringArray seen;
        const auto record = [&]
        {
            const auto shown = buttonText() + (pane().actionButton.isEnabled() ? "" : " (disabled)");
            if (seen.isEmpty() || seen[seen.size() - 1] != shown)
                seen.add (shown);
        };
        pane().actionButton.onClick();
        record();
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (pane().access.busy && juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
            record();
        }
        return seen;
    }
};
} // namespace orlune::test::ui
