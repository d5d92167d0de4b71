/*
 * Paints the whole browser on its Community source, saves the pictures to the gallery and checks
 * their text and colours. CommunityBrowserRig supplies a browser whose catalog is a local scripted
 * server, openIn places it in a themed host, and each test then looks at the result twice: as an
 * image for colours and as recorded text for words. The browser must have reached its final state
 * before it is painted, so the tests first wait for the catalog's answers.
 */
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/presets/BrowserFadeSupport.h"
#include "ui/presets/BrowserGalleryHost.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/CommunityBrowserRig.h"

#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace community_browser_gallery_test
{
using orlune::test::ui::CommunityBrowserRig;

// All three items fit on the single page announced in "meta". The first has the id and slug used
// by communityDetailJson, so the detail answer belongs to the first row.
const juce::String threeItems (
    R"({"data": [)"
    R"({"id": 42, "slug": "deep-bass", "title": "Deep Bass", "creator": "Night Owl", "source": "community", "asset_class": "pure_synth", "genres": ["Bass", "Techno"]}, )"
    R"({"id": 43, "slug": "glass-keys", "title": "Glass Keys", "creator": "Mira", "source": "community", "asset_class": "pure_synth", "genres": ["Ambient"]}, )"
    R"({"id": 44, "slug": "rust-lead", "title": "Rust Lead", "creator": "Kobo", "source": "community", "asset_class": "hybrid", "genres": ["Trance"]}], )"
    R"("meta": {"page": 1, "per_page": 48, "total": 3, "total_pages": 1}})");

// Puts the rig's browser, open and themed, into the host.
void openIn (orlune::test::ui::BrowserGalleryHost& host, orlune::PresetBrowserOverlay& browser)
{
    // The browser fills the host from its origin, so positions in the browser are also positions
    // in the painted image.
    host.addAndMakeVisible (browser);
    browser.setBounds (host.getLocalBounds());
    browser.setContentArea ({ 40, 40, 1260, 752 });
    browser.applyBrowserTheme();
    finishBrowserFade (browser);
}

// Paints the host and its children into a recorder, which keeps the drawn text with its position
// and colour.
orlune::test::ui::RecordedText textOf (juce::Component& host)
{
    return orlune::test::ui::recordText (host.getWidth(), host.getHeight(),
                                         [&host] (juce::Graphics& g) { host.paintEntireComponent (g, false); });
}

// The Community source in the dark and the light theme: the list of three items with one
// chosen, its detail offering an install.
TEST (CommunityBrowserGallery, TheCatalogAndAChosenItemInTheDarkAndTheLightTheme)
{
    for (const auto* key : { "orlune.ember_night", "orlune.paper_lantern" })
    {
        SCOPED_TRACE (key);
        const auto* row = ThemeManager::findThemeByKey (key);
        ASSERT_NE (row, nullptr);
        // The empty first argument selects the rig's own server. The list is already loaded when
        // the constructor returns.
        CommunityBrowserRig rig ({}, threeItems);
        orlune::test::ui::BrowserGalleryHost host (*row);
        auto& browser = *rig.browser;
        openIn (host, browser);

        // Queued before the row is selected, because the selection sends the request for the
        // detail. The delivery has neither digest nor size, and an install must still be offered.
        rig.server.queueReply (orlune::test::ui::jsonReply (orlune::test::ui::communityDetailJson (orlune::test::ui::offeredDelivery())));
        rig.list().listBox.selectRow (0);
        ASSERT_TRUE (orlune::test::pumpMessagesUntil (
            [&rig] { return rig.pane().state == orlune::OnlineCatalogDetailsPane::OnlineDetailsState::Ready; }));
        ASSERT_TRUE (rig.pane().access.canInstall);

        const auto image = orlune::test::ui::paintToImage (host);
        orlune::test::ui::writeToGallery (image, "browser-community-" + juce::String (key) + ".png");

        EXPECT_EQ (browser.topBar.chips.size(), 12);
        const auto text = textOf (host);
        // The recorded text has no spaces, so "Deep Bass" is looked for as "DeepBass".
        for (const auto* word : { "COMMUNITY", "DeepBass", "GlassKeys", "RustLead", "ByNightOwl|community",
                                  "puresynth|Bass,Techno", "DETAIL", "REQUIREMENTS", "PACKAGE", "ACTIONSTATE",
                                  "Installavailable", "Install" })
            EXPECT_TRUE (text.contains (word)) << word;

        // The chosen row's outline in the highlight colour; the list and pane text stands out.
        const auto& palette = orlune::activeBrowserPalette();
        const auto listBounds = rig.list().getBoundsInParent();
        // The first row lies 6 inside the list on each side, hence the width less 12, and is 46
        // high.
        const auto firstRow = juce::Rectangle<int> (listBounds.getX() + 6, listBounds.getY() + 6, listBounds.getWidth() - 12, 46);
        EXPECT_LT (orlune::test::ui::nearestDistance (image, firstRow, palette.highlight), 40) << "the chosen row";
        // Takes the second row because it isn't chosen, so the highlight can't affect the colours
        // compared.
        const auto* title = text.find ("GlassKeys");
        ASSERT_NE (title, nullptr);
        // Samples the card near its left edge and 14 above the text's baseline, away from the
        // letters.
        const auto card = image.getPixelAt (listBounds.getX() + 8, juce::roundToInt (title->origin.y) - 14);
        // The absolute difference serves both themes: light text of 0.9 on a card of 0.2 and dark
        // text of 0.2 on 0.9 both give 0.7.
        EXPECT_GT (std::abs (title->colour.getPerceivedBrightness() - card.getPerceivedBrightness()), 0.35f)
            << "row text on the card";
    }
}

// The catalog unreachable: its message on the list's card in orange.
TEST (CommunityBrowserGallery, AnUnreachableCatalogShowsItsMessageInOrange)
{
    const auto* row = ThemeManager::findThemeByKey ("orlune.ember_night");
    ASSERT_NE (row, nullptr);
    // Nothing listens on a closed port, so the first list request fails. The rig waits for that
    // failure, which is why the state can be checked at once.
    CommunityBrowserRig rig ("http://127.0.0.1:" + juce::String (orlune::test::ScriptedHttpServer::findClosedPort())
                             + orlune::test::ui::communityApiPath);
    ASSERT_EQ (rig.list().state, orlune::OnlineCatalogListPane::OnlineListState::Unavailable);
    orlune::test::ui::BrowserGalleryHost host (*row);
    openIn (host, *rig.browser);

    const auto image = orlune::test::ui::paintToImage (host);
    orlune::test::ui::writeToGallery (image, "browser-community-offline.png");
    const auto text = textOf (host);
    const auto* message = text.find ("OnlineLibraryunavailable.");
    ASSERT_NE (message, nullptr);
    // The alpha 0xeb is 235 of 255, so the recorded colour is slightly transparent.
    EXPECT_EQ (message->colour, juce::Colours::orange.withAlpha ((juce::uint8) 0xeb));
    EXPECT_TRUE (text.contains ("Checkyourinternetconnectionortryagainlater."));
    // The painted letters blend with the card behind them, so a near match is asked for and not
    // pure orange.
    EXPECT_LT (orlune::test::ui::nearestDistance (image, rig.list().getBoundsInParent(), juce::Colours::orange), 40);
}
} // namespace community_browser_gallery_test
