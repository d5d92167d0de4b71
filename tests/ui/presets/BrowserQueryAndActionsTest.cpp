/*
 * Drives the preset browser through the callbacks of its panes and checks the listed rows, the
 * preset that ends up loaded and the words shown when a list is empty or a load is refused. The
 * tests build a rig over a temporary library, call a callback such as a source choice or a search,
 * and then read the panes' fields directly. Most callbacks take effect before they return; a
 * rescan or a chip click arrives as a message, so those tests pump messages before they look.
 * Installed packages are the one shared place on disk: they lie under the Community cache's data
 * root, not in the rig's library, and a helper clears them before and after use.
 */
#include "online/CommunityPresetCache.h"
#include "presets/PresetStorage.h"
#include "ui/presets/BrowserOverlayRig.h"
#include "ui/support/GlyphRecorder.h"

#include <gtest/gtest.h>

namespace
{
using QueryRig = orlune::test::ui::BrowserOverlayRig;

// Gives the names in row order, so comparing with a vector checks the sorting as well as which
// rows are there. It reads the rows held, not the rows drawn, and therefore also works while the
// list is hidden.
std::vector<juce::String> listedNames (const orlune::PresetBrowserOverlay& browser)
{
    return orlune::test::namesOf (browser.presetList.results);
}

// Installed Community packages in the library's cache, written by hand.
struct InstalledCache
{
    // Clearing at the start as well covers a run that was cut short and left its packages behind,
    // which would otherwise show up as extra rows. Because the whole folder goes, two of these
    // must not be alive at once: the second would delete the first one's packages.
    InstalledCache() { folder().deleteRecursively(); }
    ~InstalledCache() { folder().deleteRecursively(); }

    // Static, so a test can reach into a package it has added, for example "k4/manifest.json",
    // without going through the object.
    static juce::File folder()
    {
        return orlune::online::CommunityPresetCache::getOrluneDataRoot().getChildFile ("Community Presets");
    }

    // Builds one package folder named by the key: for "k1" that is "Community Presets/k1" with the
    // state file, its sidecar, a manifest and the install state. Removing the manifest is enough
    // to drop a package from the list, so keep all the files together here.
    void add (const juce::String& key, const juce::String& sidecar)
    {
        const auto dir = folder().getChildFile (key);
        orlune::test::writeSidecar (orlune::test::writeStateFile (dir.getChildFile ("preset.orlpreset")), sidecar);
        // An empty object will do, because the row's name and tags come from the sidecar.
        dir.getChildFile ("manifest.json").replaceWithText ("{}");
        dir.getChildFile ("install_state.json").replaceWithText (R"({"source": "community"})");
    }
};

// Stands in for a click in the source tree. The pack id stays empty for sources that are not a
// pack.
void chooseSource (orlune::PresetBrowserOverlay& browser, orlune::PresetSourceType source, const juce::String& packId = {})
{
    browser.sourceTree.onSourceSelected (source, packId);
}
} // namespace

TEST (BrowserQueryRefresh, LocalSourcesListTheirOwnRows)
{
    QueryRig rig ({ "Presets/Plain.orlpreset" },
                  { { "FactoryPresets/Zap.orlpreset", R"({"name": "Zap", "favorite": true})" },
                    { "Presets/beta.orlpreset", R"({"name": "beta", "favorite": true})" },
                    { "Packs/P/Alpha.orlpreset", R"({"name": "Alpha", "favorite": true})" },
                    { "Packs/p/Lower.orlpreset", R"({"name": "Lower"})" } });
    auto& browser = *rig.browser;
    // Plain has no sidecar and is listed by its file name. The order ignores case: by plain
    // character codes "Plain" (P is 80) would come before "beta" (b is 98).
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "beta", "Plain" })) << "the User source at first";

    // Favorites cut across the sources: Alpha comes from a pack, beta from the user's presets and
    // Zap from the factory folder. Plain and Lower are not marked and stay out.
    chooseSource (browser, orlune::PresetSourceType::Favorites);
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Alpha", "beta", "Zap" }));
    EXPECT_TRUE (browser.presetList.emptyMessage.isEmpty());

    // The two pack ids differ just in case, and the match must respect it: a lookup that ignored
    // case would list Alpha and Lower together.
    chooseSource (browser, orlune::PresetSourceType::Pack, "P");
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Alpha" }));
    chooseSource (browser, orlune::PresetSourceType::Pack, "p");
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Lower" }));

    // The top bar's search narrows the rows; the Community source leaves them in the hidden list.
    browser.topBar.onSearchTextChanged ("low");
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Lower" }));
    browser.topBar.onSearchTextChanged ("zzz");
    EXPECT_TRUE (browser.presetList.results.empty());
    // Clearing the search brings Lower back, which gives the hidden list a row to keep when the
    // Community source is chosen next.
    browser.topBar.onSearchTextChanged ({});
    chooseSource (browser, orlune::PresetSourceType::OnlineCatalog);
    // Looked at straight after the choice, with no messages pumped in between, so a failure from
    // the closed port that arrives as a message cannot have replaced the loading state yet.
    EXPECT_EQ (browser.onlineList.state, orlune::OnlineCatalogListPane::OnlineListState::Loading)
        << "the first Community page is asked for";
    EXPECT_FALSE (browser.presetList.isVisible());
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Lower" }));
}

// An empty Factory list says why: a library without factory presets names the folder it was
// looked for in; a search or tags that hide every factory preset say to clear them. Neither sends
// the user to reinstall (a reinstall brings nothing back). An empty User list shows only its header.
TEST (BrowserQueryRefresh, AnEmptyFactoryListSaysWhy)
{
    // Paints the list together with its child components and collects the text drawn. The browser
    // is not opened in this test, so the list's own alpha is ignored. The collected text has no
    // blanks, which is why the expected words below are run together.
    const auto drawnText = [] (orlune::PresetBrowserOverlay& browser)
    {
        return orlune::test::ui::recordText (browser.presetList.getWidth(), browser.presetList.getHeight(),
                                             [&] (juce::Graphics& g) { browser.presetList.paintEntireComponent (g, true); })
            .all();
    };
    {
        SCOPED_TRACE ("no factory preset in the library");
        // The library holds a user preset, so it is the missing factory presets that empty the
        // list, not an empty library.
        QueryRig rig ({ "Presets/Mine.orlpreset" });
        auto& browser = *rig.browser;
        chooseSource (browser, orlune::PresetSourceType::Factory);
        EXPECT_TRUE (browser.presetList.results.empty());
        const auto folder = rig.manager->getIndex().factoryDir.getFullPathName();
        EXPECT_EQ (browser.presetList.emptyMessage, "No factory presets were found in\n" + folder);
        EXPECT_FALSE (browser.presetList.emptyMessage.containsIgnoreCase ("reinstall"));
        EXPECT_TRUE (drawnText (browser).contains ("Nofactorypresets")) << "the line is drawn";
    }
    {
        SCOPED_TRACE ("a search and tags that hide every factory preset");
        QueryRig rig ({ "FactoryPresets/Fac.orlpreset" });
        auto& browser = *rig.browser;
        chooseSource (browser, orlune::PresetSourceType::Factory);
        // Fac is seen listed first; without this an empty list after the search would prove
        // nothing.
        EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Fac" }));
        EXPECT_TRUE (drawnText (browser).contains ("Fac"));
        browser.topBar.onSearchTextChanged ("nothing like it");
        EXPECT_TRUE (browser.presetList.results.empty());
        EXPECT_EQ (browser.presetList.emptyMessage, "No factory preset matches. Clear the search and tags.");
        EXPECT_TRUE (drawnText (browser).contains ("Nofactorypresetmatches"));
        // The search is cleared before the tag is set, so the tag alone has to hide Fac, which
        // carries no tags.
        browser.topBar.onSearchTextChanged ({});
        orlune::TagSet bass;
        bass.type = { "Bass" };
        browser.topBar.onTagsChanged (bass);
        EXPECT_TRUE (browser.presetList.results.empty());
        EXPECT_EQ (browser.presetList.emptyMessage, "No factory preset matches. Clear the search and tags.");

        // The Bass tag is still on and this library has no user preset either, so the list stays
        // empty; what changes the message is the source.
        chooseSource (browser, orlune::PresetSourceType::User);
        EXPECT_TRUE (browser.presetList.emptyMessage.isEmpty());
    }
}

TEST (BrowserQueryRefresh, InstalledRowsPassEveryTagAndSortByName)
{
    InstalledCache cache;
    // The four packages differ in where and how they carry the two tags asked for below: k1 and k2
    // have both, in different categories and letter case, k3 has bass alone and k4 has none.
    cache.add ("k1", R"({"name": "gamma", "tags": {"type": ["Bass"], "character": ["warm"]}})");
    cache.add ("k2", R"({"name": "alpha", "tags": {"genre": ["bass"], "freeform": ["Warm"]}})");
    cache.add ("k3", R"({"name": "Beta", "tags": {"type": ["bass"]}})");
    cache.add ("k4", R"({"name": "Delta"})");
    QueryRig rig;
    auto& browser = *rig.browser;

    chooseSource (browser, orlune::PresetSourceType::Installed);
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "alpha", "Beta", "Delta", "gamma" }));
    orlune::TagSet wanted;
    wanted.type = { "bass" };
    // The leading blank is deliberate: wanted tags are trimmed and compared without regard to
    // case. So " warm" matches "warm" in k1's character and "Warm" in k2's freeform tags, while k3
    // fails for want of it.
    wanted.character = { " warm" };
    browser.topBar.onTagsChanged (wanted);
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "alpha", "gamma" })) << "both tags, any category";
    browser.topBar.onTagsChanged ({});
    browser.topBar.onSearchTextChanged ("   ");
    EXPECT_EQ (browser.presetList.results.size(), 4u) << "a blank search matches everything";

    // A search that leaves nothing: the message and an empty details pane.
    browser.detailsPane.setPreset (browser.presetList.results[0]);
    browser.topBar.onSearchTextChanged ("nothing like it");
    EXPECT_TRUE (browser.presetList.results.empty());
    EXPECT_EQ (browser.presetList.emptyMessage, "No installed presets yet.\nInstall Community presets to see them here.");
    EXPECT_FALSE (browser.detailsPane.hasValidPreset());

    // A broken package: one line, the others still listed.
    InstalledCache::folder().getChildFile ("k4/manifest.json").deleteFile();
    testing::internal::CaptureStderr();
    browser.topBar.onSearchTextChanged ({});
    const auto err = juce::String (testing::internal::GetCapturedStderr());
    EXPECT_EQ (browser.presetList.results.size(), 3u);
    EXPECT_TRUE (err.startsWith ("Installed Community cache skipped: ")) << err;
    // The end is trimmed first because fromLines counts the empty text after a final line break as
    // a line of its own, which would make one message count as two.
    EXPECT_EQ (juce::StringArray::fromLines (err.trimEnd()).size(), 1) << err;
}

TEST (BrowserPresetActions, ClickDoubleClickAndReturnLoadAsAQuickLoadAllows)
{
    QueryRig rig ({ "Presets/One.orlpreset", "Presets/Two.orlpreset" });
    auto& browser = *rig.browser;
    // A clock that moves just when the test moves it, so the gaps of 200 and 800 ms are exact
    // however slow the machine is.
    double now = 10000.0;
    browser.millisecondClock = [&now] { return now; };
    int loads = 0;
    browser.onPresetLoaded = [&loads] { ++loads; };
    rig.open();
    // A copy, because the list's rows can be refilled while the browser is reopened and a
    // reference into them could dangle.
    const auto one = browser.presetList.results.at (0);

    // A click loads and keeps the browser open; the double click 200 ms on only closes.
    browser.presetList.onPresetActivated (one);
    EXPECT_EQ (loads, 1);
    EXPECT_TRUE (browser.isOpen());
    EXPECT_EQ (rig.manager->getCurrentPreset().name, "One");
    now += 200.0;
    browser.presetList.onPresetConfirmed (one);
    EXPECT_EQ (loads, 1) << "not loaded again";
    EXPECT_FALSE (browser.isOpen());
    EXPECT_FALSE (rig.manager->hasNavigationContextSet()) << "closing clears the context";
    // Runs the fade out to its end, so the next open starts from a browser that is fully closed.
    finishBrowserFade (browser);

    // Return 800 ms after a click loads again and closes.
    rig.open();
    browser.presetList.onPresetActivated (one);
    now += 800.0;
    browser.presetList.onPresetConfirmed (one);
    // The first click at 10000 was load 1, the click after reopening at 10200 is load 2 and Return
    // at 11000 is load 3. The time within which a confirm counts as part of the click thus lies
    // between 200 and 800 ms.
    EXPECT_EQ (loads, 3);
    EXPECT_FALSE (browser.isOpen());
    finishBrowserFade (browser);

    // Under a chosen pack the context holds the query and the pack while the browser is open.
    rig.open();
    chooseSource (browser, orlune::PresetSourceType::Pack, "P");
    browser.currentQuery.source = orlune::PresetSourceType::User; // the User rows, under pack "P"
    // Setting the query's source above refreshes nothing by itself; the search change does, and it
    // brings in the User rows. Pack "P" does not exist in this library and would have none to
    // activate.
    browser.topBar.onSearchTextChanged ("t");
    browser.presetList.onPresetActivated (browser.presetList.results.at (0));
    ASSERT_TRUE (rig.manager->hasNavigationContextSet());
    EXPECT_EQ (rig.manager->getNavigationPackId(), "P");
    EXPECT_EQ (rig.manager->getNavigationQuery().text, "t");
}

TEST (BrowserPresetActions, RefusedLoadsSayWhyAndLeaveTheSound)
{
    QueryRig rig ({ "Presets/Good.orlpreset", "Presets/Gone.orlpreset", "Presets/Broken.orlpreset" });
    auto& browser = *rig.browser;
    rig.open();
    const auto& rows = browser.presetList.results;
    ASSERT_EQ (rows.size(), 3u);
    // The rows sort as Broken, Gone, Good ("Gon" comes before "Goo"), which fixes the indexes used
    // below. Good is loaded first so that the refused loads have a sound to leave alone.
    browser.presetList.onPresetActivated (rows[2]); // Good
    ASSERT_EQ (rig.manager->getCurrentPreset().name, "Good");

    auto gone = rows[1];
    // The file goes but no rescan follows, so the copied row still describes a preset that was
    // there a moment ago.
    gone.stateFile.deleteFile();
    auto repair = rows[2];
    // This copy points at Good's intact file; the scan status and message alone must cause the
    // refusal.
    repair.scanStatus = 3;
    repair.scanMessage = "Missing oscillator block.";
    auto unknown = repair;
    unknown.scanMessage = {};
    auto broken = rows[0];
    // The scan saw this file before it was spoiled, so the row carries no warning and the refusal
    // has to come from the load itself.
    broken.stateFile.replaceWithText ("not a state");
    auto refusedPackage = broken;
    refusedPackage.source = orlune::PresetSourceType::Installed;

    // The standard error stream hears of each refusal, and so does the user: the details pane
    // showing the preset keeps its title and card, hides its buttons and stars and says why in
    // their place (the pane used to show the card alone, or nothing new at all).
    struct Case
    {
        orlune::PresetInfo preset;
        juce::String line;
        juce::String shown; // the reason on the pane, or empty for the load manager's own words
    };
    for (const auto& c : { Case { gone, "Preset browser load rejected: invalid preset.",
                                  "The preset file is missing. It may have been moved or deleted." },
                           Case { repair, "Preset browser load rejected by state validation: Missing oscillator block.",
                                  "Missing oscillator block." },
                           Case { unknown, "Preset browser load rejected by state validation: Unknown state validation failure.",
                                  "Unknown state validation failure." },
                           Case { broken, "Preset browser load blocked/failed: ", {} },
                           Case { refusedPackage, "Preset browser load blocked/failed: ", {} } })
    {
        SCOPED_TRACE (c.line);
        auto& pane = browser.detailsPane;
        // Must come before the load: showing a different preset file clears the failure text, as
        // the end of this loop checks.
        pane.setPreset (c.preset); // the row's selection, which comes with its click
        testing::internal::CaptureStderr();
        browser.presetList.onPresetConfirmed (c.preset);
        const auto err = juce::String (testing::internal::GetCapturedStderr());
        EXPECT_TRUE (err.startsWith (c.line) && err.endsWith ("\n")) << err;
        EXPECT_EQ (juce::StringArray::fromLines (err.trimEnd()).size(), 1) << err;
        EXPECT_EQ (rig.manager->getCurrentPreset().name, "Good");
        // A confirm that loads closes the browser; a refused one keeps it open so the reason can
        // be read.
        EXPECT_TRUE (browser.isOpen());

        // Where no text is given, the expected reason is what follows the fixed prefix on the
        // error stream, so the pane and the stream must agree word for word.
        const auto reason = c.shown.isNotEmpty() ? c.shown : err.fromFirstOccurrenceOf (c.line, false, false).trim();
        EXPECT_EQ (pane.loadFailure, reason);
        for (const auto* button : { &pane.loadButton, &pane.overwriteButton, &pane.slotAButton, &pane.slotBButton,
                                    &pane.moreLikeThisButton, &pane.surpriseButton, &pane.exportButton,
                                    &pane.shareButton, &pane.editTagsButton })
            EXPECT_FALSE (button->isVisible()) << button->getButtonText();
        EXPECT_FALSE (pane.starRating.isVisible());
        ASSERT_FALSE (pane.getBounds().isEmpty());
        // Calls the pane's own paint without its children, so the text found cannot come from a
        // button or another child component.
        const auto drawn = orlune::test::ui::recordText (pane.getWidth(), pane.getHeight(),
                                                         [&pane] (juce::Graphics& g) { pane.paint (g); });
        EXPECT_TRUE (drawn.contains (c.preset.name)) << "the title, in " << drawn.all();
        EXPECT_TRUE (drawn.contains ("NOTLOADED")) << drawn.all();
        // Comparing the first 24 characters leaves room for a long reason to be shortened. Of
        // "Missing oscillator block.", 25 characters long, just the full stop is left out.
        EXPECT_TRUE (drawn.contains (reason.substring (0, 24))) << reason << " in " << drawn.all();
        EXPECT_FALSE (pane.identityArea.isEmpty()) << "the card";

        // Another preset file shown: its buttons are back and the reason is gone.
        pane.setPreset (rows[2].stateFile == c.preset.stateFile ? rows[0] : rows[2]);
        EXPECT_TRUE (pane.loadFailure.isEmpty());
        EXPECT_TRUE (pane.loadButton.isVisible());
    }
}

TEST (BrowserPresetActions, SlotOverwriteAndMoreLikeThis)
{
    QueryRig rig ({ "Presets/Mine.orlpreset", "FactoryPresets/Fac.orlpreset" },
                  { { "Presets/Bass A.orlpreset", R"({"name": "Bass A", "tags": {"type": ["bass"]}})" },
                    { "Presets/Bass B.orlpreset", R"({"name": "Bass B", "tags": {"type": ["bass"]}})" } });
    auto& browser = *rig.browser;
    // These point into the index's own entries, so nothing in this test may start a rescan while
    // they are in use.
    const auto* mine = rig.entry ("Mine");
    const auto* factory = rig.entry ("Fac");
    ASSERT_TRUE (mine != nullptr && factory != nullptr);

    // SLOT B holds the preset; the sound is unchanged.
    const auto before = rig.tree.parameters.copyState().toXmlString();
    browser.detailsPane.onAssignToSlot (*mine, orlune::ABSlot::B);
    EXPECT_EQ (rig.manager->getABState().getSlot (orlune::ABSlot::B).name, "Mine");
    EXPECT_EQ (rig.tree.parameters.copyState().toXmlString(), before);

    // Overwrite: the box asks; Cancel does nothing, Overwrite of a factory preset changes no file.
    juce::String title;
    std::function<void (int)> answer;
    // Replaces the message box with one that keeps the reply function, so the test can answer when
    // it likes, even after the browser is gone.
    browser.showOverwriteBox = [&] (const juce::MessageBoxOptions& options, std::function<void (int)> reply)
    {
        title = options.getTitle();
        EXPECT_EQ (options.getNumButtons(), 2);
        EXPECT_EQ (options.getButtonText (0), "Cancel");
        EXPECT_EQ (options.getButtonText (1), "Overwrite");
        answer = std::move (reply);
    };
    const auto factoryText = factory->stateFile.loadFileAsString();
    browser.detailsPane.onOverwriteRequested (*factory);
    EXPECT_EQ (title, "Overwrite Preset");
    // Calling an empty std::function throws, so the test stops here if no box was asked for.
    ASSERT_TRUE (answer != nullptr);
    answer (0);
    answer (1);
    EXPECT_EQ (factory->stateFile.loadFileAsString(), factoryText);

    // The box outliving the browser: its answer changes nothing.
    browser.detailsPane.onOverwriteRequested (*mine);
    auto late = answer;
    const auto mineText = mine->stateFile.loadFileAsString();
    // Destroys the browser alone; the manager and its index live on, so mine stays valid, but the
    // browser reference above must not be used from here on.
    rig.browser.reset();
    late (1);
    EXPECT_EQ (mine->stateFile.loadFileAsString(), mineText);
}

TEST (BrowserPresetActions, MoreLikeThisListsTheClosestUntilTheNextRefresh)
{
    QueryRig rig ({}, { { "Presets/Bass A.orlpreset", R"({"name": "Bass A", "tags": {"type": ["bass"]}})" },
                        { "Presets/Bass B.orlpreset", R"({"name": "Bass B", "tags": {"type": ["bass"]}})" },
                        { "Presets/Pad.orlpreset", R"({"name": "Pad", "tags": {"type": ["pad"]}})" } });
    auto& browser = *rig.browser;
    const auto reference = *rig.entry ("Bass A");
    // A selected row gives the check below something to see cleared: the new rows must not inherit
    // a selection made in the old ones.
    browser.presetList.listBox.selectRow (0);
    browser.detailsPane.onMoreLikeThis (reference);
    // The reference itself is left out. Bass B shares its type tag and comes first; Pad shares
    // none and is still listed, because the presets are ranked and not filtered.
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Bass B", "Pad" }));
    EXPECT_EQ (browser.presetList.listBox.getNumSelectedRows(), 0);
    // All three names contain an "a", so this search hides nothing and shows the normal list back
    // in name order, Bass A included.
    browser.topBar.onSearchTextChanged ("a");
    EXPECT_EQ (listedNames (browser), (std::vector<juce::String> { "Bass A", "Bass B", "Pad" }));
}

TEST (BrowserPresetActions, AHeartThenARatingKeepsTheFavourite)
{
    QueryRig rig ({ "Presets/Keep.orlpreset" });
    auto& browser = *rig.browser;
    browser.presetList.listBox.selectRow (0);
    ASSERT_TRUE (browser.detailsPane.hasValidPreset());

    browser.presetList.onToggleFavorite (browser.presetList.results.at (0));
    // The heart reaches the row through a rescan, so wait for it. The list is tested for emptiness
    // first because it may hold no rows while messages are still arriving.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&browser]
                                                  { return ! browser.presetList.results.empty() && browser.presetList.results[0].favorite; }));
    EXPECT_TRUE (browser.detailsPane.preset.favorite) << "the details pane holds the rescanned copy";

    // Starts from the pane's copy, as the whole record is handed over with the new rating: a copy
    // from before the heart would write the favourite back as false.
    auto rated = browser.detailsPane.preset;
    rated.rating = 4.0;
    browser.detailsPane.onMetadataChanged (rated);
    // Read from the file beside the preset and not from the index, so it shows what was really
    // saved.
    const auto written = orlune::PresetStorage::loadMeta (rated.stateFile);
    EXPECT_TRUE (written.favorite);
    EXPECT_DOUBLE_EQ (written.rating, 4.0);
}

// Over the library the build ships, each of the twenty local chips switched on alone leaves at
// least one factory preset listed, and only presets that carry its word.
TEST (BrowserQueryRefresh, EachLocalChipAloneFindsAShippedFactoryPreset)
{
    QueryRig rig;
    auto& index = rig.manager->getIndex();
    // The user side stays in the rig's temporary folder; the factory side now points at the
    // presets of the build.
    index.useLibraryFolders (rig.library.get(), juce::File (ORLUNE_FACTORY_PRESETS_DIR));
    ASSERT_TRUE (orlune::test::runFullScan (index, 60000));
    auto& browser = *rig.browser;
    chooseSource (browser, orlune::PresetSourceType::Factory);
    const auto everything = browser.presetList.results.size();
    ASSERT_GE (everything, 51u);

    ASSERT_EQ (browser.topBar.chips.size(), 20);
    for (auto* chip : browser.topBar.chips)
    {
        SCOPED_TRACE (chip->label.toStdString());
        chip->triggerClick();
        // triggerClick posts the click instead of running it, so the toggle and the new rows exist
        // after the pump and not before.
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        ASSERT_TRUE (chip->getToggleState());
        const auto& rows = browser.presetList.results;
        EXPECT_FALSE (rows.empty());
        // Strictly fewer rows: a chip that did nothing would leave the full list and pass the
        // check for an empty one.
        EXPECT_LT (rows.size(), everything) << "the chip filters";
        for (const auto& row : rows)
        {
            const auto tags = row.tags.flattenAll();
            // The label must equal a whole tag, in any category and any letter case; a tag that
            // merely contains the word does not count.
            EXPECT_TRUE (std::any_of (tags.begin(), tags.end(), [&] (const juce::String& t) { return t.equalsIgnoreCase (chip->label); }))
                << row.name;
        }
        // Switches the chip off again. Wanted tags add up, so a chip left on would narrow the rows
        // of the next one.
        chip->triggerClick();
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
    }
}
