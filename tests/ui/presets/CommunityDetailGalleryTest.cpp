#include "ui/presets/BrowserPalette.h"
#include "ui/presets/CommunityBrowserRig.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune;
using namespace orlune::test;
using namespace orlune::test::ui;

// Writes the pane as "community-detail-<state>.png" and checks what every picture must show:
// the item's title in the primary text colour and, when the button shows, its text drawn.
juce::Image picture (OnlineCatalogDetailsPane& pane, const juce::String& state)
{
    const auto image = paintToImage (pane);
    writeToGallery (image, "community-detail-" + state + ".png");
    const auto& palette = activeBrowserPalette();
    EXPECT_LT (nearestDistance (image, { 12, 12, 200, 28 }, palette.textPrimary), 24) << state << ": the title";
    if (pane.actionButton.isVisible())
    {
        const auto button = pane.actionButton.getBounds();
        const auto fill = image.getPixelAt (button.getX() + 4, button.getCentreY());
        EXPECT_GT (countPixelsDifferingFrom (image, button.reduced (8, 6), fill, 40), 30) << state << ": the button's text";
    }
    return image;
}

TEST (CommunityDetailGallery, TheDetailPaneAtEachStepAgainstTheLocalServer)
{
    const auto package = communityPackage (100'000);
    {
        CommunityBrowserRig rig;
        rig.offerWithStalledDownload (package);
        ASSERT_TRUE (rig.choose (communityEntry()));
        ASSERT_EQ (rig.pane().access.label, "Install available");
        ASSERT_EQ (rig.buttonText(), "Install");
        picture (rig.pane(), "install-available");

        rig.pane().actionButton.onClick();
        ASSERT_TRUE (rig.waitForDownload());
        ASSERT_EQ (rig.pane().access.message, "Downloading Community package...");
        EXPECT_EQ (rig.buttonText(), "Downloading");
        EXPECT_FALSE (rig.pane().actionButton.isEnabled());
        picture (rig.pane(), "downloading");
    }
    {
        CommunityBrowserRig rig;
        rig.server.queueReply (jsonReply (communityDetailJson (offeredDelivery (package))));
        rig.server.queueReply (packageReply (package));
        ASSERT_TRUE (rig.choose (communityEntry()));
        rig.pressActionAndFollow();
        ASSERT_EQ (rig.pane().access.label, "Installed");
        ASSERT_EQ (rig.buttonText(), "Load");
        picture (rig.pane(), "installed");
    }
    {
        const int closedPort = ScriptedHttpServer::findClosedPort();
        CommunityBrowserRig rig ("http://127.0.0.1:" + juce::String (closedPort) + communityApiPath);
        ASSERT_TRUE (rig.choose (communityEntry()));
        ASSERT_EQ (rig.pane().access.label, "Offline");
        const auto image = picture (rig.pane(), "offline");
        // The blocked state and the error are drawn in orange.
        EXPECT_LT (nearestDistance (image, { 12, 60, 262, 200 }, juce::Colours::orange), 24);
        EXPECT_FALSE (rig.pane().actionButton.isVisible());
    }
}
} // namespace
