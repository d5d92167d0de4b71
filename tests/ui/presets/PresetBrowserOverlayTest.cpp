/*
 * Runs the preset browser overlay in a rig with a manager and a small library, and checks that the
 * two stay in step. Choosing a source resets the query, swaps the visible panes and, for local
 * sources, gives the manager a navigation context, which hiding takes away; opening selects the
 * preset the manager holds. The fade is stepped by hand through timerCallback or run out with
 * finishBrowserFade. Button clicks made with triggerClick and the library rescan go through the
 * message loop, which must be pumped before their effects show.
 */
#include "presets/PresetStorage.h"
#include "ui/presets/BrowserButtonRole.h"
#include "ui/presets/BrowserOverlayRig.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

namespace
{
using BrowserRig = orlune::test::ui::BrowserOverlayRig;

// Empties the browser's list, so that the next refresh shows by filling it again.
void forgetBrowserRows (orlune::PresetBrowserOverlay& browser)
{
    browser.presetList.results.clear();
}

// Tells whether the list was filled again since forgetBrowserRows. Call that first, and use a
// query that matches at least one preset: an empty result looks the same as no refresh.
bool browserRefreshed (const orlune::PresetBrowserOverlay& browser)
{
    return ! browser.presetList.results.empty();
}
} // namespace

TEST (PresetBrowserOverlay, OpensAndClosesWithAnEighteenTickFade)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    int closed = 0;
    browser.onHidden = [&closed, &browser]
    {
        EXPECT_FALSE (browser.isVisible()) << "invisible before onHidden";
        ++closed;
    };
    ASSERT_FALSE (browser.isVisible());
    EXPECT_FALSE (browser.isTimerRunning());

    // Closed: hide changes nothing, not even the navigation context.
    rig.manager->setNavigationContext ({}, "User");
    browser.hide();
    EXPECT_FALSE (browser.isTimerRunning());
    EXPECT_TRUE (rig.manager->hasNavigationContextSet());
    EXPECT_EQ (closed, 0);

    browser.show();
    EXPECT_TRUE (browser.isVisible() && browser.isOpen());
    EXPECT_EQ (browser.getTimerInterval(), 16);
    // A tick closes a quarter of the remaining gap, so 18 ticks would leave 0.75^18, about 0.006;
    // the level must still end at exactly 1. At 16 ms a tick the fade takes about 0.29 s.
    EXPECT_EQ (finishBrowserFade (browser), 18);
    EXPECT_FLOAT_EQ (browser.fadeLevel, 1.0f);

    // Open: show only raises.
    browser.show();
    EXPECT_FALSE (browser.isTimerRunning());
    EXPECT_FLOAT_EQ (browser.fadeLevel, 1.0f);

    browser.hide();
    // isOpen follows the request at once, while visibility lasts until the fade ends. The
    // navigation context is dropped at the start of the fade, not at its end.
    EXPECT_FALSE (browser.isOpen());
    EXPECT_TRUE (browser.isVisible()) << "visible while it fades out";
    EXPECT_FALSE (rig.manager->hasNavigationContextSet());

    // Closing: show fades back from where the fade is.
    browser.timerCallback();
    browser.timerCallback();
    // Two quarter steps from 1 towards 0: 0.75, then 0.5625.
    const auto level = browser.fadeLevel;
    EXPECT_NEAR (level, 0.5625f, 1e-5f);
    browser.show();
    EXPECT_TRUE (browser.isOpen());
    // One step back towards 1 gives 0.5625 + 0.25 * 0.4375 = 0.671875; restarting from 0 would
    // give 0.25, a visible jump.
    browser.timerCallback();
    EXPECT_NEAR (browser.fadeLevel, level + 0.25f * (1.0f - level), 1e-5f);
    finishBrowserFade (browser);

    browser.hide();
    EXPECT_EQ (finishBrowserFade (browser), 18);
    EXPECT_FALSE (browser.isVisible());
    EXPECT_FALSE (browser.isTimerRunning()) << "the timer runs only while fading";
    // The close that was interrupted above must not count: onHidden belongs to a completed
    // fade-out.
    EXPECT_EQ (closed, 1);
}

TEST (PresetBrowserOverlay, EscapeAndAClickOnTheDimClose)
{
    BrowserRig rig;
    auto& browser = *rig.browser;

    struct Case
    {
        juce::ModifierKeys modifiers;
        bool closes;
    };
    for (const auto& c : { Case { {}, true }, Case { juce::ModifierKeys::shiftModifier, false },
                           Case { juce::ModifierKeys::ctrlModifier, false }, Case { juce::ModifierKeys::altModifier, false } })
    {
        rig.open();
        const bool used = browser.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, c.modifiers, 0), &browser);
        EXPECT_EQ (used, c.closes) << c.modifiers.getRawFlags();
        EXPECT_EQ (browser.isOpen(), ! c.closes) << c.modifiers.getRawFlags();
        finishBrowserFade (browser);
    }
    rig.open();
    EXPECT_FALSE (browser.keyPressed (juce::KeyPress ('a'), &browser));

    // Between the rail and the list, and right of the details column, on the panel: open.
    for (const auto& point : { juce::Point { 253.0f, 300.0f }, { 1294.0f, 300.0f }, { 645.0f, 700.0f } })
    {
        // The overlay itself receives the click and must tell panel from dim by position. With a
        // 1260 wide panel at x = 40, the rail ends at 248 and the list starts at 258, so 253 is in
        // the gap; 1294 lies between the details' end at 1288 and the panel's edge at 1300.
        browser.mouseUp (orlune::test::ui::mouseEventAt (browser, point));
        EXPECT_TRUE (browser.isOpen()) << point.toString();
    }
    // The close button, drawn as the close cross.
    EXPECT_EQ (orlune::buttonrole::of (browser.closeButton), "close");
    EXPECT_FALSE (browser.closeButton.getWantsKeyboardFocus());
    browser.closeButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_FALSE (browser.isOpen());

    // On the dim: at the panel's right edge and below it.
    for (const auto& point : { juce::Point { 1300.0f, 300.0f }, { 645.0f, 800.0f }, { 10.0f, 10.0f } })
    {
        // A panel from 40 to 1300 does not contain x = 1300, because the right edge of a
        // juce::Rectangle is exclusive.
        rig.open();
        browser.mouseUp (orlune::test::ui::mouseEventAt (browser, point));
        EXPECT_FALSE (browser.isOpen()) << point.toString();
    }
}

TEST (PresetBrowserOverlay, LaysThePanelOutInTheContentArea)
{
    BrowserRig rig;
    auto& browser = *rig.browser;

    browser.setContentArea ({ 40, 40, 1260, 665 });
    EXPECT_EQ (browser.panelArea, juce::Rectangle<int> (40, 40, 1260, 665));
    EXPECT_FALSE (browser.compact);
    EXPECT_EQ (browser.closeButton.getBounds(), juce::Rectangle<int> (1253, 54, 30, 30));
    EXPECT_EQ (browser.topBar.getBounds(), juce::Rectangle<int> (40, 40, 1208, 90)) << "one chip row";
    // The panel ends at x = 1300 and y = 705. Panes keep 12 from its sides and bottom and 10 from
    // each other: the rail starts at 40 + 12 = 52, the list at 52 + 196 + 10 = 258, the details at
    // 258 + 734 + 10 = 1002, ending at 1288.
    EXPECT_EQ (browser.sourceTree.getBounds(), juce::Rectangle<int> (52, 130, 196, 563));
    EXPECT_EQ (browser.presetList.getBounds(), juce::Rectangle<int> (258, 130, 734, 563));
    // Local and Community panes share the same place, since one of the two is shown at a time.
    EXPECT_EQ (browser.onlineList.getBounds(), browser.presetList.getBounds());
    EXPECT_EQ (browser.detailsPane.getBounds(), juce::Rectangle<int> (1002, 130, 286, 563));
    EXPECT_EQ (browser.onlineDetails.getBounds(), browser.detailsPane.getBounds());

    // A narrow panel: a further chip row adds 28 (25 compact), and every chip stays inside the bar.
    for (const bool dense : { false, true })
    {
        browser.setContentArea ({ 40, 40, 700, dense ? 619 : 665 });
        const int lowest = std::accumulate (browser.topBar.chips.begin(), browser.topBar.chips.end(), 0,
                                            [] (int y, auto* chip) { return std::max (y, chip->getY()); });
        // The row count follows from how far the lowest chip sits below the first. Regular: 28
        // lower gives 1 + 28 / 28 = 2 rows and a bar of 90 + 28 = 118. Compact: 25 lower gives 2
        // rows and 72 + 25 = 97.
        const int rows = 1 + (lowest - browser.topBar.chips[0]->getY()) / (dense ? 25 : 28);
        EXPECT_GT (rows, 1);
        EXPECT_EQ (browser.topBar.getHeight(), (dense ? 72 + 25 * (rows - 1) : 90 + 28 * (rows - 1))) << dense;
        EXPECT_LE (lowest + (dense ? 20 : 22), browser.topBar.getHeight()) << dense;
    }

    browser.setContentArea ({ 40, 40, 1260, 619 });
    EXPECT_TRUE (browser.compact);
    EXPECT_EQ (browser.topBar.getHeight(), 72);
    EXPECT_EQ (browser.closeButton.getBounds(), juce::Rectangle<int> (1257, 48, 30, 30));
    EXPECT_EQ (browser.sourceTree.getBounds(), juce::Rectangle<int> (50, 112, 168, 537));
    for (const bool paneCompact : { browser.topBar.compact, browser.presetList.compact, browser.detailsPane.compact,
                                    browser.sourceTree.compact })
        EXPECT_TRUE (paneCompact);
    EXPECT_EQ (browser.sourceTree.sectionLabels.front().first.getHeight(), 18) << "the rail re-laid out dense";

    // The compact limit lies between 619 and 620. Growing again must undo the dense layout in the
    // rail too, so its label height returns from 18 to 24.
    browser.setContentArea ({ 40, 40, 1260, 620 });
    EXPECT_FALSE (browser.compact);
    EXPECT_FALSE (browser.sourceTree.compact);
    EXPECT_EQ (browser.sourceTree.sectionLabels.front().first.getHeight(), 24);

    // Clipped to the overlay; wholly outside it or none: inset by 40.
    browser.setContentArea ({ 1000, 500, 1000, 1000 });
    // The overlay is 1340 x 832, so 1340 - 1000 = 340 and 832 - 500 = 332 remain.
    EXPECT_EQ (browser.panelArea, juce::Rectangle<int> (1000, 500, 340, 332));
    for (const auto& area : { juce::Rectangle<int> (2000, 2000, 100, 100), juce::Rectangle<int>() })
    {
        browser.setContentArea (area);
        EXPECT_EQ (browser.panelArea, juce::Rectangle<int> (40, 40, 1260, 752)) << area.toString();
    }
}

TEST (PresetBrowserOverlay, ASourceChangeResetsTheQueryAndPicksThePanes)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    rig.open();
    EXPECT_TRUE (browser.sourceTree.buttons[1]->getToggleState()) << "User";
    EXPECT_TRUE (browser.presetList.isVisible() && ! browser.onlineList.isVisible());

    // Details, text and sort are set to values other than those expected after a source change;
    // otherwise a change that resets nothing could pass.
    orlune::PresetInfo shown;
    shown.name = "Shown";
    browser.detailsPane.setPreset (shown);
    browser.currentQuery.text = "pad";
    browser.currentQuery.sort = orlune::QuerySort::Rating;

    struct Case
    {
        orlune::PresetSourceType source;
        const char* packId;
        bool anySource;
        orlune::BrowserMode mode;
    };
    // Favorites and Recents gather presets from any source, so they set allSources; the Community
    // catalog and a Factory pack stay within their own.
    for (const auto& c : { Case { orlune::PresetSourceType::Favorites, "", true, orlune::BrowserMode::Local },
                           Case { orlune::PresetSourceType::Recents, "", true, orlune::BrowserMode::Local },
                           Case { orlune::PresetSourceType::OnlineCatalog, "", false, orlune::BrowserMode::Community },
                           Case { orlune::PresetSourceType::Factory, "FactoryCore", false, orlune::BrowserMode::Local } })
    {
        SCOPED_TRACE ((int) c.source);
        // dontSendNotification does not keep the browser from following: the query and panes
        // checked below must have changed by the time this returns.
        ASSERT_TRUE (browser.sourceTree.selectSource (c.source, c.packId, juce::dontSendNotification));
        EXPECT_EQ (browser.currentQuery.source, c.source);
        EXPECT_EQ (browser.currentQuery.allSources, c.anySource);
        EXPECT_TRUE (browser.currentQuery.text.isEmpty());
        EXPECT_EQ (browser.currentQuery.sort, orlune::QuerySort::NameAscending);
        EXPECT_EQ (browser.currentPackId, c.packId);
        EXPECT_EQ (browser.topBar.mode, c.mode);
        EXPECT_EQ (browser.topBar.sortBox.getSelectedId(), 1);
        EXPECT_FALSE (browser.detailsPane.hasValidPreset());
        const bool community = c.mode == orlune::BrowserMode::Community;
        EXPECT_EQ (browser.onlineList.isVisible(), community);
        EXPECT_EQ (browser.onlineDetails.isVisible(), community);
        EXPECT_EQ (browser.presetList.isVisible(), ! community);
        // The Community catalog clears the navigation context; a local source hands it the query.
        EXPECT_EQ (rig.manager->hasNavigationContextSet(), ! community);
        // The source change emptied the details, so they are filled again for the next case to
        // clear.
        browser.detailsPane.setPreset (shown);
    }
}

TEST (PresetBrowserOverlay, TheHeartWritesTheSidecarOfExactlyThatFile)
{
    // The names differ in letter case alone, so matching them without regard to case would mark
    // the wrong file.
    BrowserRig rig ({ "Presets/Pad.orlpreset", "Presets/pad.orlpreset" });
    auto& browser = *rig.browser;
    const auto* upper = rig.entry ("Pad");
    const auto* lower = rig.entry ("pad");
    ASSERT_TRUE (upper != nullptr && lower != nullptr);
    ASSERT_FALSE (lower->favorite);

    // "Pad" is the current preset; the heart goes to "pad".
    rig.manager->setCurrentPreset (*upper);
    const auto lowerCopy = *lower;
    const auto before = juce::Time::getCurrentTime();
    forgetBrowserRows (browser);
    browser.presetList.onToggleFavorite (lowerCopy);
    EXPECT_TRUE (browserRefreshed (browser));
    const auto written = orlune::PresetStorage::loadMeta (lowerCopy.stateFile);
    EXPECT_TRUE (written.favorite);
    // The second of slack lets a stored time pass that was cut to whole seconds.
    EXPECT_GE (written.modifiedUtc.toMilliseconds(), before.toMilliseconds() - 1000);
    EXPECT_EQ (rig.manager->getCurrentPreset().stateFile, upper->stateFile);
    EXPECT_FALSE (rig.manager->getCurrentPreset().favorite) << "the other file's entry stays as it was";
    EXPECT_FALSE (orlune::PresetStorage::loadMeta (upper->stateFile).favorite);

    // The rescan brings the mark into the library.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&rig] { return rig.entry ("pad") != nullptr && rig.entry ("pad")->favorite; }));

    // The current preset's own heart replaces the manager's entry by the marked copy.
    rig.manager->setCurrentPreset (*rig.entry ("pad"));
    // The rescan has brought in the mark, so this click takes it away. The manager's current entry
    // must follow at once, without waiting for another rescan.
    browser.presetList.onToggleFavorite (*rig.entry ("pad"));
    EXPECT_FALSE (rig.manager->getCurrentPreset().favorite);
    EXPECT_EQ (rig.manager->getCurrentPreset().stateFile, lowerCopy.stateFile);

    // An Installed row: nothing at all. A file that cannot be written: no mark, still a
    // refresh, and the user is told why.
    std::vector<juce::String> boxes;
    // Collects the message as text, so that its wording can be compared and no real box opens.
    browser.showResultBox = [&boxes] (const juce::MessageBoxOptions& options)
    { boxes.push_back (options.getTitle() + ": " + options.getMessage()); };
    auto installed = *upper;
    installed.source = orlune::PresetSourceType::Installed;
    auto missing = *upper;
    missing.stateFile = rig.library / "Presets/Gone.orlpreset";
    missing.metaFile = orlune::PresetStorage::metaFileFor (missing.stateFile);
    forgetBrowserRows (browser);
    // The order matters, as the list is emptied once for both clicks. The Installed row goes first
    // and must leave it empty, so rows seen after the second click come from that click's refresh.
    browser.presetList.onToggleFavorite (installed);
    EXPECT_FALSE (browserRefreshed (browser));
    browser.presetList.onToggleFavorite (missing);
    EXPECT_TRUE (browserRefreshed (browser));
    EXPECT_FALSE (orlune::PresetStorage::loadMeta (upper->stateFile).favorite);
    EXPECT_FALSE (missing.metaFile.exists());
    // Exactly one message is expected, so the Installed row must not have added its own.
    EXPECT_EQ (boxes, std::vector<juce::String> { "Change Not Saved: The change to 'Pad' could not be kept.\n"
                                                  "The preset file is missing. It may have been moved or deleted." });
}

TEST (PresetBrowserOverlay, TheShadowIsDrawnOnceForASizeAndAFadingBrowserCanBeDeleted)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    browser.setContentArea ({ 40, 40, 1260, 665 });
    rig.open();

    auto image = orlune::test::ui::blankImage (1340, 832);
    const auto paintOnce = [&]
    {
        juce::Graphics g (image);
        browser.paint (g);
    };
    paintOnce();
    // The address of the pixels stands for the image: if it is unchanged after fifty more paints,
    // the shadow was kept. The shadow reaches 34 beyond the panel on both sides, so it is 1260 +
    // 68 = 1328 wide.
    const auto* pixels = juce::Image::BitmapData (browser.panelShadowImage, juce::Image::BitmapData::readOnly).data;
    ASSERT_NE (pixels, nullptr);
    EXPECT_EQ (browser.panelShadowImage.getWidth(), 1260 + 2 * 34);
    for (int i = 0; i < 50; ++i)
        paintOnce();
    EXPECT_EQ (juce::Image::BitmapData (browser.panelShadowImage, juce::Image::BitmapData::readOnly).data, pixels);

    browser.setContentArea ({ 40, 40, 1200, 665 });
    paintOnce();
    EXPECT_EQ (browser.panelShadowImage.getWidth(), 1200 + 2 * 34) << "a new size draws a new shadow";

    // Destroyed mid-fade: the timer stops with it, nothing is called.
    bool hidden = false;
    browser.onHidden = [&hidden] { hidden = true; };
    browser.hide();
    browser.timerCallback();
    // One tick has run, so the fade is under way and its timer is on. The 50 ms of pumping span
    // about three 16 ms intervals, enough for a timer that outlived the browser to show itself.
    rig.browser.reset();
    orlune::test::pumpMessagesFor (50);
    EXPECT_FALSE (hidden);
}

// The browser opens on the preset that plays: after ">" stepped on while it was closed, that
// row is selected and the details show it, so LOAD loads what plays; a preset the list does
// not show brings up the list of its source; after the init patch no row is selected and the
// details are empty.
TEST (PresetBrowserOverlay, OpensWithThePresetThatPlaysSelected)
{
    BrowserRig rig ({ "FactoryPresets/Alpha.orlpreset", "FactoryPresets/Bravo.orlpreset",
                      "FactoryPresets/Charlie.orlpreset", "Presets/Mine.orlpreset" });
    auto& browser = *rig.browser;
    auto& list = browser.presetList.listBox;
    browser.sourceTree.onSourceSelected (orlune::PresetSourceType::Factory, "FactoryCore");
    rig.open();
    list.selectRow (0);
    // The starting point for the cases: Alpha is both the current preset and the one in the
    // details.
    browser.presetList.onPresetActivated (browser.presetList.results.at (0));
    ASSERT_EQ (rig.manager->getCurrentPreset().name, "Alpha");
    ASSERT_EQ (browser.detailsPane.preset.name, "Alpha");
    browser.hide();
    finishBrowserFade (browser);

    struct Case
    {
        const char* what;
        // Runs between hiding and reopening. An ASSERT inside it leaves just this function, so the
        // checks in the loop still run after a failed load.
        std::function<void()> whileClosed;
        const char* selected; // nullptr: no row
        orlune::PresetSourceType shown = orlune::PresetSourceType::Factory;
    };
    // The cases form a chain and cannot be reordered: from Alpha, next gives Bravo, previous gives
    // Alpha, and the menu then loads Charlie. With the search narrowed to "charlie", stepping on
    // goes to Alpha, which that search hides, so reopening has to bring its row back. The init
    // patch has no row, and the source stays User from the case before.
    const Case cases[] = {
        { "> on the header", [&] { rig.manager->loadNextPreset(); }, "Bravo" },
        { "< on the header", [&] { rig.manager->loadPreviousPreset(); }, "Alpha" },
        { "the same preset again", [] {}, "Alpha" },
        { "the header's library menu", [&] { ASSERT_TRUE (rig.manager->tryLoadPreset (*rig.entry ("Charlie"), orlune::ABSlot::A, nullptr)); }, "Charlie" },
        { "a search that hides it",
          [&]
          {
              rig.open();
              browser.topBar.onSearchTextChanged ("charlie");
              browser.hide();
              finishBrowserFade (browser);
              rig.manager->loadNextPreset();
          },
          "Alpha" },
        { "a preset of another source", [&] { ASSERT_TRUE (rig.manager->tryLoadPreset (*rig.entry ("Mine"), orlune::ABSlot::A, nullptr)); },
          "Mine", orlune::PresetSourceType::User },
        { "Initialize Preset", [&] { rig.manager->loadInitPreset(); }, nullptr, orlune::PresetSourceType::User },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.whileClosed();
        rig.open();
        EXPECT_EQ (browser.currentQuery.source, c.shown);
        if (c.selected == nullptr)
        {
            EXPECT_EQ (list.getNumSelectedRows(), 0);
            EXPECT_FALSE (browser.detailsPane.hasValidPreset());
        }
        else
        {
            // Asserted because getSelectedRow returns -1 without a selection, and -1 cast to
            // size_t would make at() throw.
            ASSERT_EQ (list.getNumSelectedRows(), 1);
            EXPECT_EQ (browser.presetList.results.at ((size_t) list.getSelectedRow()).name, c.selected);
            EXPECT_EQ (browser.detailsPane.preset.name, c.selected);
            // LOAD loads what the details show: the preset that plays.
            browser.detailsPane.buttonClicked (&browser.detailsPane.loadButton);
            EXPECT_EQ (rig.manager->getCurrentPreset().name, c.selected);
        }
        // Closes fully, so that the next case acts on a hidden browser.
        browser.hide();
        finishBrowserFade (browser);
    }
}
