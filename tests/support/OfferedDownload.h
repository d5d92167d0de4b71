#pragma once

#include "support/InstallerFixture.h"
#include "support/LocalReleaseTransport.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "support/TestUpdateCoordinator.h"

namespace orlune::test
{
// The tests' update coordinator after a user's check that offered the 2.4.0 installer
// `content` (as "ORLUNE-2.4.0.pkg") from the local server, which answers every request with
// it, and a Downloads folder of its own. A test may set another transport before it makes the
// coordinator.
struct OfferedDownload
{
    ScriptedHttpServer server;
    TestUpdateCoordinator test;
    TempFolder downloads;
    juce::MemoryBlock content;

    explicit OfferedDownload (juce::MemoryBlock installer = installers::bytes (2 * 65536 + 500))
        : content (std::move (installer))
    {
        test.dependencies.transport = std::make_shared<LocalReleaseTransport> (server);
        test.dependencies.downloadsDirectory = [folder = downloads.get()] { return folder; };
        server.setDefaultReply (installers::reply (content));
        const auto release = installers::release (content);
        test.outcome = TestUpdateCoordinator::outcomeOf (plinkhaus::updater::UpdatePhase::updateAvailable, release.semver);
        test.outcome.notesUrl = release.notesUrl;
        test.outcome.offered = release;
    }

    // A coordinator whose user's check has offered the installer (announced: the user asked).
    std::shared_ptr<plinkhaus::updater::ProductUpdaterCoordinator> makeOffering()
    {
        auto coordinator = test.make();
        coordinator->beginCheck (true);
        test.runHeldThreads();
        return coordinator;
    }

    juce::File installer() const { return downloads / "ORLUNE-2.4.0.pkg"; }
};
} // namespace orlune::test
