#include "ui/presets/BrowserGalleryHost.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/CommunityBrowserRig.h"

#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune;
using namespace orlune::test;
using namespace orlune::test::ui;

// The theme a picture is taken in: "" for the dark one, "-light" for the light one.
juce::String themeSuffix;

// Writes the pane as "community-detail-<state><theme>.png" and checks what every picture must
// show: the item's title in the primary text colour, every metadata row above the description
// (which covered the action state when the package rows showed) and, when the button shows, its
// text drawn.
juce::Image picture (OnlineCatalogDetailsPane& pane, const juce::String& state)
{
    const auto image = paintToImage (pane);
    writeToGallery (image, "community-detail-" + state + themeSuffix + ".png");
    if (pane.descriptionEditor.isVisible())
    {
        const auto text = recordText (pane.getWidth(), pane.getHeight(), [&pane] (juce::Graphics& g) { pane.paint (g); });
        const auto top = (float) pane.descriptionEditor.getY();
        const auto rowsAbove = [&] (const juce::String& row)
        {
            const auto* glyph = text.find (row);
            EXPECT_NE (glyph, nullptr) << state << ": " << row << " in " << text.all();
            // The baseline plus the descent of the 12.5 px face.
            EXPECT_LE (glyph != nullptr ? glyph->origin.y + 4.0f : 0.0f, top) << state << ": " << row;
        };
        rowsAbove ("Preview:");
        if (pane.hasDetail)
            for (const auto* row : { "Size:", "SHA256:", "State:", "Status:" })
                rowsAbove (row);
    }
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

void theDetailPaneAtEachStep (const ThemeDescriptor& theme)
{
    // Each rig's browser sits in the editor's stand-in, so it takes the theme's palette.
    const auto themed = [&theme] (CommunityBrowserRig& rig)
    {
        auto host = std::make_unique<BrowserGalleryHost> (theme);
        host->addAndMakeVisible (*rig.browser);
        rig.browser->applyBrowserTheme();
        return host;
    };
    const auto package = communityPackage (100'000);
    {
        CommunityBrowserRig rig;
        const auto host = themed (rig);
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
        const auto host = themed (rig);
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
        const auto host = themed (rig);
        ASSERT_TRUE (rig.choose (communityEntry()));
        ASSERT_EQ (rig.pane().access.label, "Offline");
        const auto image = picture (rig.pane(), "offline");
        // The blocked state and the error are drawn in orange.
        EXPECT_LT (nearestDistance (image, { 12, 60, 262, 200 }, juce::Colours::orange), 24);
        EXPECT_FALSE (rig.pane().actionButton.isVisible());
    }
}

TEST (CommunityDetailGallery, TheDetailPaneAtEachStepAgainstTheLocalServer)
{
    for (const auto* key : { "orlune.ember_night", "orlune.paper_lantern" })
    {
        SCOPED_TRACE (key);
        const auto* row = ThemeManager::findThemeByKey (key);
        ASSERT_NE (row, nullptr);
        themeSuffix = juce::String (key) == "orlune.ember_night" ? "" : "-light";
        theDetailPaneAtEachStep (*row);
    }
    themeSuffix.clear();
}
} // namespace
