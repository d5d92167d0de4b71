/*
 * Paints the browser's details pane and the ingredients callout into images, reads back pixels and
 * drawn text, and runs the surprise action. The pane tests go through a rig that holds preset
 * files and a browser, and through a host that is given a theme; the action tests use the rig
 * without that host. The images are also written to the gallery, but the verdict comes from
 * contrast and recorded words. The callout is shared state reached through current(), so a test
 * that opens one has to see it gone before it ends.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/presets/BrowserGalleryHost.h"
#include "ui/presets/BrowserOverlayRig.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/PresetDiscoveryCallout.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The browser with the one User preset "Night Bass" (its sidecar as given), opened in the
// editor's stand-in with a theme's look.
struct ThemedNightBass
{
    ThemedNightBass (const ThemeDescriptor& theme, const char* sidecar)
        : rig ({}, { { "Presets/Night Bass.orlpreset", sidecar } })
        , host (theme)
    {
        host.addAndMakeVisible (*rig.browser);
        rig.open();
    }

    // Members are destroyed in reverse order, so the host goes first, while the browser it shows
    // still exists; the host does not own it.
    orlune::test::ui::BrowserOverlayRig rig;
    orlune::test::ui::BrowserGalleryHost host;
};
} // namespace

TEST (BrowserDetailsGallery, AFavouriteUserPresetInTheDarkAndTheLightTheme)
{
    for (const auto* key : { "orlune.ember_night", "orlune.paper_lantern" })
    {
        SCOPED_TRACE (key);
        const auto* row = ThemeManager::findThemeByKey (key);
        ASSERT_NE (row, nullptr);
        ThemedNightBass themed (*row, R"({"name": "Night Bass", "author": "Orlune", "favorite": true, "rating": 4,
                                          "description": "A rolling bass for late sets.",
                                          "tags": {"type": ["Bass"], "genre": ["Psytrance"], "character": ["Dark"]}})");
        auto& browser = *themed.rig.browser;
        const auto* entry = themed.rig.entry ("Night Bass");
        ASSERT_NE (entry, nullptr);
        auto& pane = browser.detailsPane;
        pane.setPreset (*entry);
        ASSERT_EQ (pane.getWidth(), 286);
        pane.setSize (286, 587);

        const auto image = orlune::test::ui::paintToImage (pane);
        orlune::test::ui::writeToGallery (image, "browser-details-" + juce::String (key) + ".png");
        if (! orlune::activeBrowserPalette().isMaterialTheme)
        {
            EXPECT_TRUE (orlune::test::ui::pixelMatches (image, 258, 32, juce::Colour (0xffff8c1a), 1)) << "the heart";
        }
        EXPECT_EQ (pane.starRating.getRating(), 4);

        // The pane is painted a second time into a recorder that collects the drawn characters.
        // The words are spelled without spaces, and in capitals where the pane draws capitals: the
        // tag Bass is expected as BASS.
        const auto text = orlune::test::ui::recordText (286, 587, [&pane] (juce::Graphics& g) { pane.paintEntireComponent (g, false); });
        for (const auto* word : { "NightBass", "ORLUNE", "BASS", "PSYTRANCE", "DARK", "TAGS", "LOAD", "SAVE", "SLOTA",
                                  "SLOTB", "MORELIKETHIS", "SURPRISEME", "EXPORT", "SHARE", "EDITTAGS" })
            EXPECT_TRUE (text.contains (word)) << word << " in " << text.all();

        // Readable: the name and the pills stand out from the card.
        const auto card = image.getPixelAt (8, 300);
        EXPECT_GT (orlune::test::ui::colourDistance (orlune::test::ui::mostContrasting (image, pane.titleArea.withWidth (120), card), card), 80);
        EXPECT_GT (orlune::test::ui::colourDistance (orlune::test::ui::mostContrasting (image, pane.tagArea.withHeight (22), card), card), 60);
    }
}

// A preset whose file was deleted, clicked: the pane keeps its title, card and description and
// says where its buttons were that it was not loaded, readable in the dark and the light theme.
TEST (BrowserDetailsGallery, APresetThatDidNotLoadInTheDarkAndTheLightTheme)
{
    for (const auto* key : { "orlune.ember_night", "orlune.paper_lantern" })
    {
        SCOPED_TRACE (key);
        const auto* row = ThemeManager::findThemeByKey (key);
        ASSERT_NE (row, nullptr);
        ThemedNightBass themed (*row, R"({"name": "Night Bass", "author": "Orlune",
                                          "description": "A rolling bass for late sets.", "tags": {"type": ["Bass"]}})");
        auto& browser = *themed.rig.browser;
        const auto* entry = themed.rig.entry ("Night Bass");
        ASSERT_NE (entry, nullptr);
        // A copy, so the test keeps its own record while the browser reacts to the failed load.
        // The file goes after the entry was read, which is how the browser can list a preset that
        // it can no longer load.
        const auto gone = *entry;
        ASSERT_TRUE (gone.stateFile.deleteFile());
        auto& pane = browser.detailsPane;
        pane.setPreset (gone);
        browser.presetList.onPresetActivated (gone);
        ASSERT_TRUE (pane.loadFailure.isNotEmpty());
        pane.setSize (286, 587);

        const auto image = orlune::test::ui::paintToImage (pane);
        orlune::test::ui::writeToGallery (image, "browser-details-not-loaded-" + juce::String (key) + ".png");
        const auto text = orlune::test::ui::recordText (286, 587, [&pane] (juce::Graphics& g) { pane.paintEntireComponent (g, false); });
        for (const auto* word : { "NightBass", "NOTLOADED", "Thepresetfileismissing" })
            EXPECT_TRUE (text.contains (word)) << word << " in " << text.all();
        EXPECT_FALSE (pane.loadButton.isVisible());
        EXPECT_FALSE (pane.starRating.isVisible());

        // Readable: the reason stands out from the card.
        const auto card = image.getPixelAt (8, 300);
        EXPECT_GT (orlune::test::ui::colourDistance (orlune::test::ui::mostContrasting (image, pane.loadFailureArea, card), card), 80);
    }
}

TEST (BrowserDetailsGallery, TheIngredientsCalloutWithFiveIngredientsInThreeGroups)
{
    juce::Component top;
    top.setSize (700, 600);
    orlune::PresetInfo preset;
    preset.name = "Night Bass";
    // The second part of an id decides the group: wt gives WAVETABLES, filter gives FILTERS, and
    // matrix and env share MODULATION. The last part becomes the name, so loop_adsr reads Loop
    // Adsr.
    preset.requiredRuntimeCapabilities = { "orlune.wt.phi_supersaw", "orlune.wt.glass_formant", "orlune.filter.ladder",
                                           "orlune.matrix.synapse", "orlune.env.loop_adsr" };
    ASSERT_TRUE (orlune::presentPresetDiscoveryCallout (&top, { 300, 40, 22, 40 }, preset));
    auto* callout = orlune::PresetDiscoveryCallout::current();
    ASSERT_NE (callout, nullptr);
    // No message loop runs the timer here, so its callback is called by hand before the picture is
    // taken.
    for (int i = 0; i < 200; ++i)
        callout->timerCallback();
    const auto image = orlune::test::ui::paintToImage (*callout);
    orlune::test::ui::writeToGallery (image, "zizav-edo.png");
    const auto text = orlune::test::ui::recordText (callout->getWidth(), callout->getHeight(),
                                                    [callout] (juce::Graphics& g) { callout->paint (g); });
    for (const auto* word : { "ZizavEDO", "NightBass", "WAVETABLES", "FILTERS", "MODULATION", "PhiSupersaw",
                              "GlassFormant", "Ladder", "Synapse", "LoopAdsr" })
        EXPECT_TRUE (text.contains (word)) << word << " in " << text.all();
    const auto ground = image.getPixelAt (callout->getWidth() / 2, callout->getHeight() - 12);
    EXPECT_GT (orlune::test::ui::colourDistance (orlune::test::ui::mostContrasting (image, { 40, 100, 200, 120 }, ground), ground), 100);
    orlune::PresetDiscoveryCallout::deleteCurrentNow();
}

TEST (BrowserDetailsActions, SurpriseMeLoadsTheSameOtherRowForAFixedSeed)
{
    orlune::test::ui::BrowserOverlayRig rig ({ "Presets/A.orlpreset", "Presets/B.orlpreset", "Presets/C.orlpreset",
                                               "Presets/D.orlpreset" });
    auto& browser = *rig.browser;
    rig.open();
    int loads = 0;
    browser.onPresetLoaded = [&loads] { ++loads; };
    ASSERT_EQ (browser.presetList.results.size(), 4u);

    juce::StringArray picked;
    for (int run = 0; run < 2; ++run)
    {
        // Both runs start from row 1 with the same seed, so they have to end on the same row.
        // Selecting a row must not load it, or loads would exceed 2 below.
        browser.presetList.listBox.selectRow (1);
        browser.surpriseRandom.setSeed (1234);
        // Called directly, because triggerClick would post a message and the checks would run
        // before it arrived.
        browser.detailsPane.buttonClicked (&browser.detailsPane.surpriseButton);
        const int row = browser.presetList.listBox.getSelectedRow();
        EXPECT_NE (row, 1) << "another row";
        picked.add (browser.presetList.results[(size_t) row].name);
        EXPECT_EQ (browser.detailsPane.preset.name, picked[run]) << "the pane follows";
        EXPECT_EQ (rig.manager->getCurrentPreset().name, picked[run]);
    }
    EXPECT_EQ (picked[0], picked[1]);
    EXPECT_EQ (loads, 2) << "one load per surprise";
    EXPECT_TRUE (browser.isOpen()) << "loaded as a click does";
}

TEST (BrowserDetailsActions, SurpriseMeWithoutAnotherRowDoesNothingAndTheBrowserTakesItsCalloutAlong)
{
    // Held by pointer so the browser can be deleted in the middle of the test. The list type is
    // spelled out because make_unique cannot deduce it from braces.
    auto rig = std::make_unique<orlune::test::ui::BrowserOverlayRig> (std::initializer_list<const char*> { "Presets/Only.orlpreset" });
    auto& browser = *rig->browser;
    int loads = 0;
    browser.onPresetLoaded = [&loads] { ++loads; };
    browser.presetList.listBox.selectRow (0);
    // The one row is already selected, so there is no other to choose; the call must end without
    // loading the same preset again.
    browser.surpriseMe();
    EXPECT_EQ (loads, 0);

    // The row's "i" opens the callout on the outermost component; closing the browser
    // dismisses it, deleting the browser deletes an open one at once.
    juce::Component top;
    top.setSize (1340, 832);
    top.addAndMakeVisible (browser);
    browser.presetList.onShowIngredients (browser.presetList.results[0], { 670, 78, 22, 40 });
    // A SafePointer turns null when its component is deleted, which makes the deletion visible
    // without touching freed memory.
    juce::Component::SafePointer<orlune::PresetDiscoveryCallout> open (orlune::PresetDiscoveryCallout::current());
    ASSERT_NE (open, nullptr);
    EXPECT_EQ (open->getParentComponent(), &top);
    // The check follows at once, with no message loop in between, so a delayed closing of the
    // callout would not pass.
    rig.reset();
    EXPECT_EQ (open, nullptr);
}
