/*
 * Paints the open preset browser over a white 1340 by 832 host, once per theme, saves each picture
 * to the gallery and checks it in two ways: by sampling pixels and by replaying the paint into a
 * text recorder. Each turn builds its own rig and host, puts the browser into the host, sets the
 * content area and opens it, and reads the active palette only after that, since theming the
 * browser is what fills it. The first test looks at frame, rail and close button, the second at a
 * filtered list. Fixed colours are compared only for the dark theme; the light one is measured
 * against its palette.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/presets/BrowserGalleryHost.h"
#include "ui/presets/BrowserOverlayRig.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>


TEST (BrowserFrameGallery, TheOpenBrowserOverAWhitePageInTheDarkAndTheLightTheme)
{
    for (const auto* key : { "orlune.ember_night", "orlune.paper_lantern" })
    {
        // Names the theme in a failure message, as both turns run the same checks.
        SCOPED_TRACE (key);
        const auto* row = ThemeManager::findThemeByKey (key);
        ASSERT_NE (row, nullptr);
        // The two pack folders supply the Alpha and Zeta entries looked for in the recorded text.
        // The rig is declared before the host, so the host is destroyed first and detaches the
        // browser while the rig still stands.
        orlune::test::ui::BrowserOverlayRig rig ({ "Packs/Zeta/Z.orlpreset", "Packs/Alpha/A.orlpreset" });
        orlune::test::ui::BrowserGalleryHost host (*row);
        auto& browser = *rig.browser;
        host.addAndMakeVisible (browser);
        // The area ends at y 40 + 665 = 705, so the shadow sample at y 712 falls 7 pixels below
        // it.
        browser.setContentArea ({ 40, 40, 1260, 665 });
        rig.open();

        const auto& palette = orlune::activeBrowserPalette();
        EXPECT_EQ (palette.isMaterialTheme, juce::String (key) == "orlune.paper_lantern");
        const auto image = orlune::test::ui::paintToImage (host);
        orlune::test::ui::writeToGallery (image, "browser-frame-" + juce::String (key) + ".png");

        if (! palette.isMaterialTheme)
        {
            // The legacy backdrop is black at alpha 0xa8, or 168; over white that leaves 255 - 168
            // = 87, which is 0x57. The point (10, 10) lies outside the content area, so only the
            // dim covers the page there.
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 10, 10, juce::Colour (0xff575757), 1)) << "the dim";
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 61, 222, juce::Colour (0xffff8c1a), 1))
                << "the User entry's bar";
            // The panel's shadow darkens the dim just below the panel.
            EXPECT_LT (image.getPixelAt (645, 712).getRed(), 0x57 - 8);
        }
        else
        {
            // The same spot as the dark theme's bar, but held against the palette, because a
            // themed highlight follows the theme's accent.
            EXPECT_LT (orlune::test::ui::colourDistance (image.getPixelAt (61, 222), palette.highlight), 3);
        }

        // The header rule, one pixel across the panel at y 98.
        EXPECT_GE (std::abs (image.getPixelAt (600, 98).getGreen() - image.getPixelAt (600, 96).getGreen()), 3);

        // The close button's cross: two lines through its centre in the secondary text colour.
        const auto close = browser.closeButton.getBounds();
        // A spot off the cross's arms gives the button's bare ground. The bounds are relative to
        // the browser and used as image coordinates, which holds while the browser sits at the
        // host's origin.
        const auto ground = image.getPixelAt (close.getX() + 8, close.getY() + 3);
        // The text colour is laid over the ground first, so a translucent colour compares
        // correctly, and the nearest pixel of a 3 by 3 patch is taken to allow for smoothed edges.
        EXPECT_LT (orlune::test::ui::nearestDistance (image, close.withSizeKeepingCentre (3, 3),
                                                      ground.overlaidWith (palette.textSecondary)), 12);
        // This point is straight above the crossing, between the upper arms, where a cross leaves
        // the ground showing.
        EXPECT_EQ (image.getPixelAt (close.getCentreX(), close.getY() + 8), image.getPixelAt (close.getX() + 8, close.getY() + 3))
            << "nothing but the cross";

        // Headings, entries and the panes' names in Rajdhani; headings in the muted colour.
        const auto text = orlune::test::ui::recordText (1340, 832, [&host] (juce::Graphics& g) { host.paintEntireComponent (g, false); });
        for (const auto* word : { "LIBRARY", "ONLINE", "PACKS", "Factory", "User", "Favorites", "Recents", "Installed",
                                  "Community", "Alpha", "Zeta", "ORLUNE", "PRESETS", "CLEAR", "Name" })
            EXPECT_TRUE (text.contains (word)) << word;
        EXPECT_FALSE (text.contains ("Pack:")) << "packs show their bare id";
        if (const auto* heading = text.find ("LIBRARY"))
        {
            // A missing heading has already failed in the word loop; the condition only keeps a
            // null result from being dereferenced.
            EXPECT_EQ (heading->colour, palette.textMuted);
        }

        // Readable: each entry's label stands out from the rail's card.
        const auto rail = browser.sourceTree.getBounds();
        // Button bounds are relative to the rail, hence the shift. Trimming 40 pixels on the left
        // keeps whatever is drawn there from passing for the label.
        const auto labelArea = browser.sourceTree.buttons[0]->getBounds().translated (rail.getX(), rail.getY()).withTrimmedLeft (40);
        const auto card = image.getPixelAt (rail.getRight() - 4, rail.getBottom() - 20);
        EXPECT_GT (orlune::test::ui::colourDistance (orlune::test::ui::mostContrasting (image, labelArea, card), card), 60);
    }
}

// All twelve presets match both the search and the chip, so filtering must keep every row; the
// list is then painted with a favourite, a selected row and a row in need of repair.
TEST (BrowserListGallery, TheListOfASearchWithAChipOn)
{
    for (const auto* key : { "orlune.ember_night", "orlune.paper_lantern" })
    {
        SCOPED_TRACE (key);
        const auto* row = ThemeManager::findThemeByKey (key);
        ASSERT_NE (row, nullptr);
        std::vector<std::pair<juce::String, juce::String>> sidecars;
        const char* types[] = { "pad", "bass", "lead", "pluck", "keys", "stab", "fx", "texture", "arp", "drone", "bell", "" };
        for (int i = 0; i < 12; ++i)
        {
            // Letters run from A for 0 to L for 11; the fifth name, Pad E, is made too long for
            // its column.
            const auto name = "Pad " + juce::String::charToString ((juce::juce_wchar) ('A' + i)) + (i == 4 ? " with a very long name for the column" : "");
            // The month is one digit after a fixed 0, so i % 9 keeps it between 1 and 9: i = 8
            // gives 09 and i = 9 starts again at 01.
            sidecars.push_back ({ "Presets/" + name + ".orlpreset",
                                  juce::String (R"({"name": ")") + name + R"(", "author": "Author )" + juce::String (i)
                                      + R"(", "favorite": )" + (i == 0 ? "true" : "false")
                                      + R"(, "modifiedUtc": "2026-0)" + juce::String (1 + i % 9) + R"(-03T10:00:00.000Z")"
                                      + R"(, "tags": {"type": [")" + types[i] + R"("], "character": ["Warm"]}})" });
        }
        orlune::test::ui::BrowserOverlayRig rig;
        // State files and sidecars must be on disk before the scan below, which is what brings
        // them into the index.
        for (const auto& [file, json] : sidecars)
            orlune::test::writeSidecar (orlune::test::writeStateFile (rig.library / file), json);
        ASSERT_TRUE (orlune::test::runFullScan (rig.manager->getIndex()));
        orlune::test::ui::BrowserGalleryHost host (*row);
        auto& browser = *rig.browser;
        host.addAndMakeVisible (browser);
        browser.setContentArea ({ 40, 40, 1260, 752 });
        rig.open();

        // The text is set without a change message, so the search callback is called by hand on
        // the next line.
        browser.topBar.searchBox.setText ("pad", false);
        browser.topBar.onSearchTextChanged ("pad");
        for (auto* chip : browser.topBar.chips)
            if (chip->label == "Warm")
                chip->triggerClick();
        // triggerClick only posts the click, so the chip's filter takes effect once the messages
        // have been pumped.
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        // Stops the test here if rows are missing, as rows[3] is indexed below.
        ASSERT_EQ (browser.presetList.results.size(), 12u);
        auto rows = browser.presetList.results;
        // The status is changed on a copy and handed back to the list; no sidecar provides it, and
        // it accounts for the repair text expected below.
        rows[3].scanStatus = 3;
        browser.presetList.setResults (rows);
        browser.presetList.listBox.selectRow (1);

        const auto image = orlune::test::ui::paintToImage (host);
        orlune::test::ui::writeToGallery (image, "browser-list-" + juce::String (key) + ".png");

        const auto& palette = orlune::activeBrowserPalette();
        // The list's bounds are relative to the browser, so the browser's position is added to get
        // image coordinates.
        const auto list = browser.presetList.getBounds() + browser.getPosition();
        if (! palette.isMaterialTheme)
        {
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, list.getX() + 710, list.getY() + 58, juce::Colour (0xffff8c1a), 1))
                << "the favourite's heart";
        }
        const auto text = orlune::test::ui::recordText (1340, 832, [&host] (juce::Graphics& g) { host.paintEntireComponent (g, false); });
        // Words are looked up without spaces, so "Pad A" becomes "PadA"; 001 and 012 are the first
        // and last row numbers.
        for (const auto* word : { "#", "Name", "Category", "Author", "Date", "001", "012", "PadA", "Pad", "Stab", "Bell",
                                  "NEEDSREPAIR", "Author1", "i", "WARM" })
            EXPECT_TRUE (text.contains (word)) << word;
    }
}
