/*
 * Drives the two oscillator panels through their sound sources: the wavetable and recipe boxes,
 * the sample slot menu, file drops, conversion and the showing of a file in its folder. The plain
 * tests call the menu builders and the menu look directly, with entries made in memory. The
 * fixture tests open an editor and swap the menu and dialog presenters for recorders, so a test
 * starts an action, picks up the recorded callback and answers it as the user would. Results are
 * then read from parameters, the stored UI state, the processor's slot states and the boxes. The
 * processor is static, so it can carry state from one test to the next; SetUp resets what the
 * tests rely on, and several tests tidy up at their end. Work that is posted to the message queue
 * needs settle() or a pump before it can be checked.
 */
#include "core/OrluneDataPaths.h"
#include "dsp/voice/sampling/SampleFixtures.h"
#include "processor/PluginProcessor.h"
#include "processor/sampletowavetable/HeldSampleConversion.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableFixtures.h"
#include "processor/assets/WavetableLibrary.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/sampletowavetable/SampleToWavetableConversions.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/ManualCommitClock.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/desktop/DialogPresenter.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/foundation/widgets/VaWaveformDisplay.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/WavetableChoiceMenus.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/support/ForgePanelTestAccess.h"
#include "ui/forge/ForgePanel.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "processor/state/StateTestSupport.h"
#include "ui/support/FakeUrlOpener.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/PopupMenuPicture.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

namespace
{
const juce::File& folderOf (const orlune::test::TempFolder& folder)
{
    return folder.get();
}

// One line per item of a menu and its submenus: "<id> <text>" with "(disabled)" and
// "(ticked)", a submenu as "[<name>]" and its items indented by two spaces.
void oscSourcesDescribeInto (const juce::PopupMenu& menu, std::vector<std::string>& lines, const std::string& indent)
{
    // The iterator is not recursive here: the function calls itself for each submenu, which is
    // what gives every level two more spaces of indent.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
        {
            lines.push_back (indent + "---");
            continue;
        }
        // A submenu is written without its id or tick, so an expected line such as "[Pads]" cannot
        // tell whether the submenu itself is ticked.
        if (item.subMenu != nullptr)
        {
            lines.push_back (indent + "[" + item.text.toStdString() + "]" + (item.isEnabled ? "" : " (disabled)"));
            oscSourcesDescribeInto (*item.subMenu, lines, indent + "  ");
            continue;
        }
        // The id is written for headers too, which is why the sample menu starts with "0 OSC A
        // SAMPLE (header)". A header that is also disabled gets just the "(header)" mark.
        auto line = juce::String (item.itemID) + " " + item.text;
        if (item.isSectionHeader)
            line << " (header)";
        else if (! item.isEnabled)
            line << " (disabled)";
        if (item.isTicked)
            line << " (ticked)";
        lines.push_back (indent + line.toStdString());
    }
}

std::vector<std::string> oscSourcesTree (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;
    oscSourcesDescribeInto (menu, lines, "");
    return lines;
}

// Builds a catalog entry in memory, without registering it anywhere. The defaults describe a
// present table in a slot; a missing one is given slot 0, the missing flag and a sequence number,
// which the menu then uses as its item id.
ORLUNE::WavetableCatalog::Entry oscSourcesEntry (int slot, const char* name, juce::StringArray path,
                                                 const char* stableId = "", bool missing = false, int sequence = 0)
{
    ORLUNE::WavetableCatalog::Entry e;
    e.slot = slot;
    e.name = name;
    e.categoryPath = std::move (path);
    e.stableId = stableId;
    e.missing = missing;
    e.unslottedSequence = sequence;
    return e;
}

// Counts a parameter's value changes.
struct OscPanelSourcesEngineWrites : juce::AudioProcessorParameter::Listener
{
    // Listens for exactly as long as the object lives. The parameter is held by reference and must
    // outlive it, because the destructor unregisters from it.
    explicit OscPanelSourcesEngineWrites (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~OscPanelSourcesEngineWrites() override { watched.removeListener (this); }
    // Counts notifications since construction, so a test has to read the number before it sets the
    // watched parameter itself.
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& watched;
    int changes = 0;
};

// Both oscillator panels of an editor's synth page on the VA engine, the menus, choosers and
// warnings recorded instead of shown.
class OscillatorSourcesTest : public OpenEditorTestFixture
{
protected:
    // One request for a file. The callback is kept, so a test can answer it later and more than
    // once, with a file, a folder or the empty File that stands for a cancelled dialog.
    struct Chooser
    {
        juce::String title, patterns;
        std::function<void (const juce::File&)> onResult;
    };
    // One popup menu as it was about to be shown. Calling onResult with an item id plays the part
    // of the user's choice.
    struct Shown
    {
        juce::PopupMenu menu;
        juce::Component* target;
        std::function<void (int)> onResult;
    };

    // Brings the processor to a known state, installs the recorders and then lets the base class
    // set up. The order matters: the panels are reached through the editor, so they can be sized
    // just after the base SetUp, and nothing the editor asks for from then on can open a real menu
    // or dialog.
    void SetUp() override
    {
        // Value 0 puts both oscillators on the VA engine with the Dedav and grain modes off. Tests
        // compare against this start, for instance when an undo must lead back to engine 0 and
        // table 1.
        for (const char* id : {"OSC1_ENGINE_TYPE", "OSC2_ENGINE_TYPE", "osc1_forge_mode", "osc2_forge_mode",
                               "OSC1_GRAINFIELD_ENABLE", "OSC2_GRAINFIELD_ENABLE"})
            setParameter (id, 0.0f);
        setParameter ("OSC1_WT_TABLE", 1.0f);
        // A recipe name left behind by an earlier test would show up in the recipe box as a
        // selected or a missing recipe.
        for (const char* key : {"lastForgePresetFile_Osc1", "lastForgePresetFile_Osc2"})
            uiState().removeProperty (key, nullptr);
        for (int osc : {1, 2})
            processor->clearSampleForOsc (osc);
        // Keeps copies of the presenters in place before the test, which TearDown puts back.
        savedMenus = orlune::ui::menuPresenter();
        savedDialogs = orlune::ui::dialogPresenter();
        orlune::ui::menuPresenter() = [this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                              std::function<void (int)> onResult) {
            menus.push_back ({std::move (menu), options.getTargetComponent(), std::move (onResult)});
        };
        // The FileChooser holder is left untouched, so no native dialog is ever created; the
        // request is just written down.
        orlune::ui::dialogPresenter().chooseFile = [this] (std::unique_ptr<juce::FileChooser>&, const juce::String& title,
                                                           const juce::String& patterns,
                                                           std::function<void (const juce::File&)> onResult)
        { choosers.push_back ({title, patterns, std::move (onResult)}); };
        // Stored as "title: message", the form in which the tests expect a warning.
        orlune::ui::dialogPresenter().warn = [this] (const juce::String& title, const juce::String& message)
        { warnings.add (title + ": " + message); };
        OpenEditorTestFixture::SetUp();
        // Gives both panels a fixed size, so that component bounds, drop positions and the gallery
        // pictures do not depend on the editor's layout.
        for (auto* p : {&panel (0), &panel (1)})
            p->setSize (230, 380);
        settle();
    }

    // The base class goes first, while the recorders are still installed. The presenters are
    // restored afterwards because the recording lambdas hold a pointer to this fixture, which is
    // about to be destroyed.
    void TearDown() override
    {
        OpenEditorTestFixture::TearDown();
        orlune::ui::menuPresenter() = savedMenus;
        orlune::ui::dialogPresenter() = savedDialogs;
    }

    // Takes an index from 0, while the processor's functions count oscillators from 1: panel (0)
    // belongs to oscillator 1 and shows "OSC A".
    OscillatorPanel& panel (int index)
    {
        return *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[(size_t)index];
    }
    // Delivers posted messages, such as button clicks and deferred refreshes. A failure is
    // recorded as fatal but returns from settle() alone, so the calling test runs on.
    static void settle() { ASSERT_TRUE (orlune::test::pumpPostedMessages()); }
    // The engine as a whole number. In these tests 0 is VA, 1 is wavetable and 2 is the sample
    // engine.
    static int engineOf (int osc) { return juce::roundToInt (valueOf (osc == 1 ? "OSC1_ENGINE_TYPE" : "OSC2_ENGINE_TYPE")); }

    // A user WAV file registered in the catalog under its own stable id; its slot.
    static int registerUserTable (const juce::File& file, const juce::String& name)
    {
        ORLUNE::WavetableCatalog::Entry entry;
        // The id is built from the full path, the same form the panel gives a file it loads
        // itself. Tests rebuild the string by hand to find the entry again.
        entry.stableId = "user:wavetable:" + file.getFullPathName();
        entry.name = name;
        entry.kind = ORLUNE::WavetableCatalog::UserWavetable;
        entry.categoryPath = {"User", "Wavetables"};
        entry.file = file;
        return processor->addOrRefreshFileBackedWavetableCatalogEntry (entry);
    }

    // The ids a user could choose, in the order of the box. Headers and separators have id 0 and
    // drop out, and so do disabled items: {"20", "1"} is an empty slot, where a sample can just be
    // loaded. The box's root menu must exist.
    static juce::StringArray slotItems (OrluneDropdown& box)
    {
        juce::StringArray on;
        for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu()); it.next();)
            if (it.getItem().itemID != 0 && it.getItem().isEnabled)
                on.add (juce::String (it.getItem().itemID));
        return on;
    }

    // Publishes a stereo asset of 66150 frames at 44.1 kHz on the oscillator.
    static void publishStereoSample (int osc, const juce::String& name, const juce::String& path)
    {
        // Both channels carry the same ramp, which climbs from 0 to 0.98 and restarts every 50
        // frames. 66150 / 44100 gives the 1.50 s that the tooltip test expects.
        auto asset = orlune::test::makeSampleAsset (2, 66150, 44100.0, [] (int, int i) { return (float)(i % 50) / 50.0f; });
        asset->displayName = name;
        asset->originalPath = path;
        // Every asset made here has the same hash and id, so two of them differ in name and path
        // but not in identity.
        asset->contentHash = asset->assetId = "00aa";
        // The asset goes straight to the processor and no file is read. The path is mere text to
        // it, and a test can name a file that was never written.
        processor->setSampleAssetForOsc (osc, asset, nullptr);
    }

    std::vector<Shown> menus;
    std::vector<Chooser> choosers;
    juce::StringArray warnings;
    orlune::ui::MenuPresenter savedMenus;
    orlune::ui::DialogPresenter savedDialogs;
};
} // namespace

TEST (OscillatorSourcesMenus, WavetableMenuGroupsByPathAndStandsInForAMissingTable)
{
    // The current table is slot 3, while the stable id names the missing "Gone". An empty path and
    // a blank first part both end up under "Uncategorised", and "Pads" and "pads" stay apart
    // because the grouping respects case.
    const std::vector<ORLUNE::WavetableCatalog::Entry> entries = {
        oscSourcesEntry (1, "Basic", {}),
        oscSourcesEntry (2, "Blank", {"  ", "Soft"}),
        oscSourcesEntry (3, "Upper", {"Pads"}),
        oscSourcesEntry (4, "Lower", {"pads"}),
        oscSourcesEntry (0, "Nowhere", {"Ghost"}), // no slot, not missing, no sequence: listed nowhere
        oscSourcesEntry (0, "Gone", {"Pads"}, "user:wavetable:/x/Gone.wav", true, 500001),
        oscSourcesEntry (5, "Glass", {"Pads", "Bright"}),
    };
    const auto built = orlune::ui::buildWavetableMenu (entries, 3, "user:wavetable:/x/Gone.wav", {});
    EXPECT_EQ (oscSourcesTree (built.menu), (std::vector<std::string>{"[Uncategorised]", "  1 Basic", "  [Soft]",
                                                                       "    2 Blank", "[Pads]", "  3 Upper (ticked)",
                                                                       "  500001 Missing: Gone (disabled)",
                                                                       "  [Bright]", "    5 Glass", "[pads]",
                                                                       "  4 Lower"}));
    EXPECT_TRUE (built.foundCurrent);
    EXPECT_EQ (built.missingItemId, 500001);

    // A table made from a sample stands in through its generated id; another table does not.
    EXPECT_EQ (orlune::ui::buildWavetableMenu ({oscSourcesEntry (0, "Conv", {}, "generated:sample:g1", true, 500002)},
                                               9, "other", "g1")
                   .missingItemId,
               500002);
    EXPECT_EQ (orlune::ui::buildWavetableMenu (entries, 9, "other", {}).missingItemId, 0);
    EXPECT_FALSE (orlune::ui::buildWavetableMenu (entries, 9, "other", {}).foundCurrent);

    // The shown name is the part after the last slash, trimmed: "Pads/Glass" gives "Glass". An
    // empty name falls back to the last part of the stable id, and where that is empty too, as
    // with "odd/", to the word "Wavetable".
    struct CleanCase
    {
        const char* name;
        const char* stableId;
        const char* shown;
    };
    for (const auto& c : {CleanCase{"Pads/Glass", "", "Glass"}, CleanCase{"", "user:wavetable:/a/b/Tone.wav", "Tone.wav"},
                          CleanCase{"", "odd/", "Wavetable"}, CleanCase{" Plain ", "", "Plain"}})
        EXPECT_EQ (orlune::ui::makeCleanWavetableDisplayText (oscSourcesEntry (1, c.name, {}, c.stableId)), c.shown);
    // Slot 42 is not in the list, so the stable id decides: it matches the missing entry and
    // yields "Missing: Gone". With an id that matches nothing the text is empty.
    EXPECT_EQ (orlune::ui::resolveCleanWavetableDisplayText (entries, 42, "user:wavetable:/x/Gone.wav", {}), "Missing: Gone");
    EXPECT_EQ (orlune::ui::resolveCleanWavetableDisplayText (entries, 42, "none", {}), "");
}

TEST (OscillatorSourcesMenus, RecipeBoxListsTheLibraryAndKeepsAMissingRecipeVisible)
{
    // One box serves all cases below, so each fill also has to clear the items and the selection
    // that the case before it left.
    juce::ComboBox box;
    const std::vector<juce::File> library = {juce::File ("/lib/Alpha.orluneforge"), juce::File ("/lib/Beta.orluneforge")};
    // A case gives the library's files, the stored file name and the name of the live design, then
    // the expected rows and selected id. Recipes are numbered from 1 in library order; 997 is the
    // live design, 998 a missing recipe and 999 the empty library.
    struct RecipeCase
    {
        std::vector<juce::File> files;
        const char* stored;
        std::vector<std::string> items;
        int selected;
        const char* live = "";
    };
    // File names are compared with their case, so "beta.orluneforge" is missing although "Beta" is
    // listed. The extension is cut from the shown name whatever its case. With an empty library a
    // stored name adds no "Missing: " row; the box stays on 999.
    for (const auto& c : {RecipeCase{{}, "Foo.orluneforge", {"999 - Empty Library - (disabled)"}, 999},
                          RecipeCase{library, "", {"1 Alpha", "2 Beta"}, 0},
                          RecipeCase{library, "Beta.orluneforge", {"1 Alpha", "2 Beta"}, 2},
                          RecipeCase{library, "beta.orluneforge", {"1 Alpha", "2 Beta", "---", "998 Missing: beta (disabled)"}, 998},
                          RecipeCase{library, "Foo.ORLUNEFORGE", {"1 Alpha", "2 Beta", "---", "998 Missing: Foo (disabled)"}, 998},
                          RecipeCase{library, "Foo", {"1 Alpha", "2 Beta", "---", "998 Missing: Foo (disabled)"}, 998},
                          // A design sent from the Dedav page plays, and no recipe of the box does.
                          RecipeCase{{}, "", {"999 - Empty Library - (disabled)", "---", "997 Live: Glass Sweep (disabled)"},
                                     997, "Glass Sweep"},
                          RecipeCase{library, "", {"1 Alpha", "2 Beta", "---", "997 Live: Glass Sweep (disabled)"}, 997,
                                     "Glass Sweep"},
                          // The recipe the box loaded plays: it is the one named.
                          RecipeCase{library, "Beta.orluneforge", {"1 Alpha", "2 Beta"}, 2, "Beta"},
                          RecipeCase{{}, "Foo.orluneforge", {"999 - Empty Library - (disabled)"}, 999, "Foo"}})
    {
        SCOPED_TRACE (juce::String (c.stored) + ", live " + c.live);
        orlune::ui::fillRecipeSelector (box, c.files, c.stored, c.live);
        // The rows are compared as one whole tree, so a leftover item, a missing separator or a
        // changed enabled state fails the case as well.
        EXPECT_EQ (oscSourcesTree (*box.getRootMenu()), c.items);
        EXPECT_EQ (box.getSelectedId(), c.selected);
    }
    EXPECT_EQ (box.getTooltip(), "Load User Dedav Recipe");
    EXPECT_EQ (box.getTextWhenNothingSelected(), "Select User Recipe...");
}

TEST (OscillatorSourcesMenus, MenuLookSizesRowsAndDrawsTickBarAndHighlight)
{
    OscillatorPanel::WavetableMenuLookAndFeel look;
    look.loadTheme (registry().front());
    int w = 0, h = 0;
    // A text far too wide is held at 360 pixels, while a row height of 24 is taken as it is.
    look.getIdealPopupMenuItemSize (juce::String::repeatedString ("W", 300), false, 24, w, h);
    EXPECT_EQ (w, 360);
    EXPECT_EQ (h, 24);
    // The lower limits: a row without text is still 88 wide, and a requested height of 12 is
    // raised to 20.
    look.getIdealPopupMenuItemSize ({}, false, 12, w, h);
    EXPECT_EQ (w, 88);
    EXPECT_EQ (h, 20);
    const juce::String name ("Evolving Glass Pads Deluxe");
    // Between the two limits the width is the text in the menu's own font plus 54 pixels. The name
    // has to be long enough to pass 88 and short enough to stay below 360, or a limit would hide
    // the sum.
    look.getIdealPopupMenuItemSize (name, false, 18, w, h);
    EXPECT_EQ (w, juce::roundToInt (look.getPopupMenuFont().getStringWidthFloat (name)) + 54);
    // A separator has its own size, 50 by 5, and the lower limits for rows do not apply to it.
    look.getIdealPopupMenuItemSize ({}, true, 11, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 5);

    const auto highlight = look.findColour (juce::PopupMenu::highlightedBackgroundColourId);
    const auto row = [&] (bool active, bool highlighted, bool ticked)
    {
        // The image starts fully transparent and the row has no text, so a pixel that is still
        // transparent afterwards was not painted by the row's background or tick bar.
        juce::Image image (juce::Image::ARGB, 120, 24, true);
        juce::Graphics g (image);
        look.drawPopupMenuItem (g, {0, 0, 120, 24}, false, active, highlighted, ticked, false, {}, {}, nullptr, nullptr);
        return image;
    };
    // Column 100 lies far to the right of the tick bar, so the pixel shows the row's background
    // alone.
    EXPECT_EQ (row (true, true, false).getPixelAt (100, 12), highlight);
    EXPECT_TRUE (row (false, true, false).getPixelAt (100, 12).isTransparent()); // a disabled row is never highlighted
    const auto ticked = row (true, false, true);
    // The bar covers columns 2 to 4 and rows 6 to 17. The four probes are its first and last row,
    // the row just below it and the column just to its right.
    EXPECT_EQ (ticked.getPixelAt (3, 6), look.materials.menu.accent);
    EXPECT_EQ (ticked.getPixelAt (3, 17), look.materials.menu.accent); // bar (2, 6, 3, ih - 8 = 12)
    EXPECT_TRUE (ticked.getPixelAt (3, 18).isTransparent());
    EXPECT_TRUE (ticked.getPixelAt (5, 10).isTransparent());
}

TEST_F (OscillatorSourcesTest, TableChoiceRevertsRefusedIdsAndKeepsTheCurrentItemTicked)
{
    orlune::test::TempFolder folder;
    // The two tables differ in their menu text, "Pads/Glass" and "Glass", but have the same clean
    // text "Glass". A box that looked tables up by clean text would mix them up.
    const int glassInPads = registerUserTable (orlune::test::writeWavetableWav (folderOf (folder).getChildFile ("PadsGlass.wav")), "Pads/Glass");
    const int glass = registerUserTable (orlune::test::writeWavetableWav (folderOf (folder).getChildFile ("Glass.wav")), "Glass");
    ASSERT_GT (glassInPads, 0);
    ASSERT_GT (glass, 0);
    // Selecting through the processor and not through the box makes the panel learn of the change
    // from outside; it has caught up once the messages are delivered.
    processor->selectWavetableForOscFromUI (1, glassInPads);
    settle();

    auto& p = panel (0);
    auto& box = OscillatorPanelTestAccess::wavetableSelector (p);
    EXPECT_EQ (OscillatorPanelTestAccess::lastWavetableSelectionId (p), glassInPads);
    EXPECT_EQ (box.getSelectedId(), glassInPads);
    ASSERT_NE (box.getRootMenu(), nullptr);
    // Points into the box's own menu, so it is good until the box is filled again. It is read
    // before the test changes anything.
    juce::PopupMenu::Item* current = nullptr;
    // The second argument makes the iterator go into submenus, which is where the tables sit.
    for (juce::PopupMenu::MenuItemIterator it (*box.getRootMenu(), true); it.next();)
        if (it.getItem().itemID == glassInPads)
            current = &it.getItem();
    ASSERT_NE (current, nullptr);
    EXPECT_TRUE (current->isTicked);
    EXPECT_EQ (current->text, "Pads/Glass");
    // The item keeps its full text; the short name for the closed box travels separately as a
    // property.
    EXPECT_EQ (box.getProperties()["cleanText"].toString(), "Glass");

    // Refused ids put the box back without touching the table.
    for (int refused : {0, 500000, 499999})
    {
        SCOPED_TRACE (refused);
        // The synchronous notification runs the panel's handler before setSelectedId returns, so
        // the results can be checked without pumping messages.
        box.setSelectedId (refused, juce::sendNotificationSync);
        EXPECT_EQ (box.getSelectedId(), glassInPads);
        EXPECT_EQ (juce::roundToInt (valueOf ("OSC1_WT_TABLE")), glassInPads);
    }

    // The item whose text equals the clean text can still be chosen.
    box.setSelectedId (glass, juce::sendNotificationSync);
    EXPECT_EQ (juce::roundToInt (valueOf ("OSC1_WT_TABLE")), glass);
    EXPECT_EQ (OscillatorPanelTestAccess::lastWavetableSelectionId (p), glass);
    // The choice must also survive the refresh that follows the parameter change, not just the
    // handler itself.
    settle();
    EXPECT_EQ (box.getSelectedId(), glass);

    // A table whose file went away is a disabled, selected "Missing: " item.
    const auto goneFile = orlune::test::writeWavetableWav (folderOf (folder).getChildFile ("Gone.wav"));
    const int gone = registerUserTable (goneFile, "Gone");
    goneFile.deleteFile();
    // Stable id and table parameter are set one by one, because the table cannot be selected in
    // the usual way. The stable id is what ties the oscillator to the missing entry.
    processor->setWavetableStableIdForOsc (1, "user:wavetable:" + goneFile.getFullPathName());
    setParameter ("OSC1_WT_TABLE", (float)gone);
    EXPECT_FALSE (processor->ensureWavetableCatalogEntryLoaded (gone));
    p.updateWavetableChoices();
    EXPECT_GE (box.getSelectedId(), 500000);
    EXPECT_FALSE (box.isItemEnabled (box.getSelectedId()));
    EXPECT_EQ (box.getText(), "Missing: Gone");
    EXPECT_EQ (OscillatorPanelTestAccess::lastWavetableSelectionId (p), gone);
    EXPECT_EQ (box.getProperties()["cleanText"].toString(), "Missing: Gone");
}

TEST_F (OscillatorSourcesTest, RecipeChoiceLoadsTheNthFileAndWritesItsNameOnlyOnSuccess)
{
    const auto folder = orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Dedav");
    // A guard rather than code at the end, because a failed ASSERT returns early. It removes the
    // folder from the user library and scans again, so later tests do not see these recipes.
    struct Cleanup
    {
        juce::File f;
        ~Cleanup()
        {
            f.deleteRecursively();
            processor->scanUserLibraries();
        }
    } cleanup{folder};
    const auto design = juce::String (R"({"name": "Recipe", "version": 1})");
    orlune::test::writeText (folder.getChildFile ("Good.orluneforge"), design);
    // The scan lists files without judging their content: this one counts among the three recipes
    // and is refused when it is chosen.
    orlune::test::writeText (folder.getChildFile ("Broken.orluneforge"), "not a design");
    orlune::test::writeText (folder.getChildFile ("Other.orluneforge"), design);
    processor->scanUserLibraries();
    settle();
    // A reference to the library's own list. Its order comes from the scan, so ids are looked up
    // by file name and not assumed.
    const auto& library = processor->getWavetableLibrary().getUserForgePresetFiles();
    ASSERT_EQ (library.size(), 3u);
    // The item id of a recipe: its index plus 1, since 0 means no selection in a ComboBox. 0 is
    // also the answer for a name that is not in the library.
    const auto idOf = [&] (const char* name)
    {
        for (size_t i = 0; i < library.size(); ++i)
            if (library[i].getFileName() == name)
                return (int)i + 1;
        return 0;
    };

    auto& box = OscillatorPanelTestAccess::forgeRecipeSelector (panel (0));
    const int good = idOf ("Good.orluneforge");
    // Choosing a recipe loads it at once: the file name is stored, the engine goes to wavetable
    // and the Dedav mode is switched on before the call returns.
    box.setSelectedId (good, juce::sendNotificationSync);
    EXPECT_EQ (uiState().getProperty ("lastForgePresetFile_Osc1").toString(), "Good.orluneforge");
    EXPECT_EQ (engineOf (1), 1);
    EXPECT_EQ (valueOf ("osc1_forge_mode"), 1.0f);
    settle();
    EXPECT_EQ (box.getSelectedId(), good);

    // A file that is no design leaves the property and the box as they were.
    box.setSelectedId (idOf ("Broken.orluneforge"), juce::sendNotificationSync);
    EXPECT_EQ (uiState().getProperty ("lastForgePresetFile_Osc1").toString(), "Good.orluneforge");
    EXPECT_EQ (box.getSelectedId(), good);

    // The stored recipe gone from the library; placeholders and ids past the library do nothing.
    folder.getChildFile ("Good.orluneforge").deleteFile();
    processor->scanUserLibraries();
    settle();
    ASSERT_EQ (processor->getWavetableLibrary().getUserForgePresetFiles().size(), 2u);
    EXPECT_EQ (box.getSelectedId(), 998);
    EXPECT_EQ (box.getText(), "Missing: Good");
    // Adds an item by hand so that the box really holds an id one past the library's end. The
    // handler must check the id against the library and not trust the box.
    box.addItem ("past the end", 3);
    for (int id : {3, 998})
        box.setSelectedId (id, juce::sendNotificationSync);
    EXPECT_EQ (uiState().getProperty ("lastForgePresetFile_Osc1").toString(), "Good.orluneforge");
}

// The Dedav page sends a design to oscillator 1 and says "Applied" while the sent table plays:
// the oscillator's recipe box said "- Empty Library -" (or went on naming the recipe it had
// loaded). It names the live design, and an undo of the send brings the recipe back.
TEST_F (OscillatorSourcesTest, TheRecipeBoxNamesTheDesignTheDedavPageSent)
{
    const auto folder = orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Dedav");
    // Runs on every way out of the test, a failed ASSERT included, and takes the recipe folder out
    // of the user library again.
    const juce::ScopeGuard cleanup {[folder]
                                    {
                                        folder.deleteRecursively();
                                        processor->scanUserLibraries();
                                    }};
    auto& box = OscillatorPanelTestAccess::forgeRecipeSelector (panel (0));
    auto& forge = *PluginEditorTestAccess::forgePanel (*editor);
    // With this button off the page sends to oscillator 1, whose panel the test watches. No
    // notification is sent, as just the state is needed.
    ForgePanelTestAccess::osc2TargetButton (forge).setToggleState (false, juce::dontSendNotification);
    // triggerClick() posts the click, so the Dedav mode is on once the messages have been
    // delivered.
    OscillatorPanelTestAccess::forgeToggle (panel (0)).triggerClick();
    settle();
    ASSERT_EQ (valueOf ("osc1_forge_mode"), 1.0f);

    // Names the design, sends it and waits until the page reports state 2, shown as "Applied". The
    // ASSERT inside leaves just this lambda, which is why the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE.
    const auto sendDesign = [&] (const juce::String& name)
    {
        ForgePanelTestAccess::presetNameEditor (forge).setText (name, false);
        ForgePanelTestAccess::sendToLiveOscillator (forge);
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return ForgePanelTestAccess::sendState (forge) == 2; }));
        settle();
        EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (forge).getText(), "Applied");
    };

    // Both rounds use the same editor, so the second one begins with the design of the first still
    // live and must replace that with the recipe it loads.
    for (const bool libraryHoldsARecipe : {false, true})
    {
        SCOPED_TRACE (libraryHoldsARecipe ? "after a recipe of the library" : "with an empty library");
        folder.deleteRecursively();
        if (libraryHoldsARecipe)
        {
            // The recipe is written by the preset's own serialiser, so the file is a complete
            // design with the name "Good".
            ORLUNE::OrluneForgePreset recipe;
            recipe.presetName = "Good";
            orlune::test::writeText (folder.getChildFile ("Good.orluneforge"), juce::JSON::toString (recipe.toVar()));
        }
        processor->scanUserLibraries();
        settle();
        if (libraryHoldsARecipe)
        {
            // The folder was emptied before, so the one recipe has id 1.
            box.setSelectedId (1, juce::sendNotificationSync);
            settle();
            ASSERT_EQ (box.getText(), "Good");
        }

        // Clears the history after the recipe was loaded, so that the undo below steps back over
        // the send and lands on the recipe.
        emptyHistory();
        ASSERT_NO_FATAL_FAILURE (sendDesign ("Glass Sweep"));
        EXPECT_EQ (box.getSelectedId(), orlune::ui::liveDesignItemId);
        EXPECT_EQ (box.getText(), "Live: Glass Sweep");
        EXPECT_FALSE (box.isItemEnabled (orlune::ui::liveDesignItemId));
        // The separator between the two rows is not included in getNumItems().
        EXPECT_EQ (box.getNumItems(), 2) << "\"Good\" or \"- Empty Library -\", then the live design";
        orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (panel (0)),
                                          juce::String ("OscillatorRecipeBoxLiveDesign_") + (libraryHoldsARecipe ? "library" : "empty")
                                              + ".png");

        if (libraryHoldsARecipe)
        {
            // Undo restores a whole state in the background. The test first waits for that load to
            // finish and then delivers the messages that refresh the box.
            processor->soundState().undoHistory().undo();
            ASSERT_TRUE (orlune::test::waitForStateLoadClear (*processor));
            settle();
            EXPECT_EQ (box.getText(), "Good") << "the step back names the recipe that plays again";
        }
    }
}

TEST_F (OscillatorSourcesTest, UserWavetableIsRegisteredOnceAndSwitchesVaToWtInOneUndoStep)
{
    // The history takes ownership of the clock. The raw pointer is kept to move time by hand and
    // is good for as long as the history keeps this scheduler.
    auto owned = std::make_unique<orlune::test::ManualCommitClock>();
    auto* clock = owned.get();
    processor->soundState().undoHistory().setDeferredCommitScheduler(std::move (owned));
    // Commits what earlier steps left pending, so it cannot be counted in, or merged with, the
    // undo step measured below.
    processor->flushPendingUndoCommit();
    orlune::test::TempFolder folder;
    const auto file = orlune::test::writeWavetableWav (folderOf (folder).getChildFile ("Mine.wav"));
    auto& p = panel (0);

    OscillatorPanelTestAccess::loadButton (p).triggerClick();
    // The click is posted, so the request for a file arrives some messages later. The test waits
    // for it before it looks at the recorded chooser.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return ! choosers.empty(); }));
    EXPECT_EQ (choosers.back().title, "Select a Wavetable File");
    EXPECT_EQ (choosers.back().patterns, "*.wav");

    // Cancel and a folder change nothing.
    const auto before = processor->getWavetableCatalogEntries().size();
    choosers.back().onResult (juce::File());
    choosers.back().onResult (folder.get());
    EXPECT_EQ (processor->getWavetableCatalogEntries().size(), before);
    EXPECT_EQ (engineOf (1), 0);
    EXPECT_TRUE (warnings.isEmpty());

    // Counted right before the file is handed over. The engine, the table and its stable id all
    // change, and together they must add one step.
    const auto undoSteps = processor->soundState().undoHistory().getUndoStack().size();
    choosers.back().onResult (file);
    // Deferred commits wait for this clock, so the step is written when the test moves the time on
    // and never by chance in between.
    clock->advanceTo (clock->now + 150.0);
    settle();
    EXPECT_EQ (engineOf (1), 1);
    const int slot = juce::roundToInt (valueOf ("OSC1_WT_TABLE"));
    const auto stableId = "user:wavetable:" + file.getFullPathName();
    EXPECT_EQ (processor->getWavetableStableIdForOsc (1), stableId);
    const auto entry = processor->getWavetableCatalogEntryForSlot (slot);
    EXPECT_EQ (entry.stableId, stableId);
    EXPECT_EQ (entry.kind, (int)ORLUNE::WavetableCatalog::UserWavetable);
    EXPECT_EQ (entry.categoryPath.joinIntoString ("/"), "User/Wavetables");
    // The name comes from the file name without its extension: "Mine.wav" becomes "Mine".
    EXPECT_EQ (entry.name, "Mine");
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), undoSteps + 1);

    // The same file again finds its entry.
    OscillatorPanelTestAccess::handleWavetableFileChosen (p, file);
    int withThatId = 0;
    for (const auto& e : processor->getWavetableCatalogEntries())
        withThatId += e.stableId == stableId ? 1 : 0;
    EXPECT_EQ (withThatId, 1);
    EXPECT_EQ (juce::roundToInt (valueOf ("OSC1_WT_TABLE")), slot);

    // A single undo takes back both the engine and the table, to the values SetUp gave them.
    processor->soundState().undoHistory().undo();
    settle();
    EXPECT_EQ (engineOf (1), 0);
    EXPECT_EQ (juce::roundToInt (valueOf ("OSC1_WT_TABLE")), 1);

    // On Dedav the engine stays wavetable (the panel writes no Dedav mode; the processor ends
    // it for a new table).
    setParameter ("OSC1_ENGINE_TYPE", 1.0f);
    setParameter ("osc1_forge_mode", 1.0f);
    // Created after the engine was set to wavetable, so that change is not counted. The count is
    // read before the parameters are reset below.
    OscPanelSourcesEngineWrites engineWrites (parameter ("OSC1_ENGINE_TYPE"));
    OscillatorPanelTestAccess::handleWavetableFileChosen (p, file);
    EXPECT_EQ (engineOf (1), 1);
    // Checks for no write at all. The value alone would not show a write of 1 over 1, or a short
    // trip through another engine.
    EXPECT_EQ (engineWrites.changes, 0);
    // Back to the VA engine and table 1, so the failed load below can be seen to change neither.
    setParameter ("OSC1_ENGINE_TYPE", 0.0f);
    setParameter ("osc1_forge_mode", 0.0f);
    setParameter ("OSC1_WT_TABLE", 1.0f);
    settle();

    // A file that is no wavetable: the warning, nothing else.
    const auto bad = orlune::test::writeText (folderOf (folder).getChildFile ("Bad.wav"), "RIFF? no");
    OscillatorPanelTestAccess::handleWavetableFileChosen (p, bad);
    EXPECT_EQ (warnings, juce::StringArray ("Wavetable Load Failed: Could not read the selected audio file. Please "
                                            "ensure it is a valid wavetable (mono, 2048 samples per frame)."));
    EXPECT_EQ (engineOf (1), 0);
    EXPECT_EQ (juce::roundToInt (valueOf ("OSC1_WT_TABLE")), 1);
}

TEST_F (OscillatorSourcesTest, SlotDropdownFollowsTheSlotState)
{
    auto& p = panel (0);
    auto& box = *OscillatorPanelTestAccess::sampleSlotDropdown (p);
    p.updateSampleFrontPanelState();
    EXPECT_EQ (box.getTextWhenNothingSelected(), "Load...");
    // An empty slot offers the Sample Bay and loading. Clearing, converting and the path commands
    // need a sample.
    EXPECT_EQ (slotItems (box), juce::StringArray ({"20", "1"}));
    EXPECT_EQ (box.getTooltip(), "Load or manage sample slot");
    EXPECT_EQ (juce::String (orlune::test::ui::describe (*box.getRootMenu()).front()), "0 OSC A SAMPLE (header)");
    panel (1).updateSampleFrontPanelState();
    EXPECT_EQ (juce::String (orlune::test::ui::describe (
                                 *OscillatorPanelTestAccess::sampleSlotDropdown (panel (1))->getRootMenu())
                                 .front()),
               "0 OSC B SAMPLE (header)");

    // On the sample engine, a refresh that finds nothing new repaints nothing.
    setParameter ("OSC1_ENGINE_TYPE", 2.0f);
    settle();
    int repaints = 0;
    // The component takes ownership of the tally, which counts into the local variable by
    // reference.
    box.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    OscillatorPanelTestAccess::sampleWaveform (p)->setCachedComponentImage (
        new orlune::test::ui::RepaintTally (repaints));
    // Installing the tallies may itself cause repaints, so counting starts here.
    repaints = 0;
    p.updateSampleFrontPanelState();
    p.updateSampleFrontPanelState();
    EXPECT_EQ (repaints, 0);
    // The counterpart of the check above: a real change of the slot state does repaint, which
    // shows that the tallies are connected.
    processor->reportSampleSlotErrorForOsc (1, "Broken");
    p.updateSampleFrontPanelState();
    EXPECT_GT (repaints, 0);
    // The tallies refer to a local variable and the panel lives longer than this function, so they
    // have to be removed before it returns.
    box.setCachedComponentImage (nullptr);
    OscillatorPanelTestAccess::sampleWaveform (p)->setCachedComponentImage (nullptr);

    orlune::test::TempFolder folder;
    // The content does not matter, as the asset is built in memory. The file just has to exist for
    // "Show in File Manager" to be offered.
    const auto file = orlune::test::writeText (folderOf (folder).getChildFile ("Stereo.wav"), "x");
    const juce::String longName ("A sample name thirty chars lng");
    ASSERT_EQ (longName.length(), 30);
    publishStereoSample (1, longName, file.getFullPathName());
    p.updateSampleFrontPanelState();
    // The closed box shows the first 18 of the 30 characters. The tooltip carries the full name,
    // the path, the format and the state.
    EXPECT_EQ (box.getTextWhenNothingSelected(), longName.substring (0, 18));
    EXPECT_EQ (box.getTooltip(), longName + "\n" + file.getFullPathName() + "\n2 ch / 44100 Hz / 1.50 s\nSample loaded.");
    // In the box the two conversions, 10 and 11, stand among the other items, while the popup
    // below puts them in a submenu. Cancel, id 12, is left out because it is disabled while
    // nothing is being converted.
    EXPECT_EQ (slotItems (box), juce::StringArray ({"20", "1", "2", "3", "10", "11", "4", "5"}));
    EXPECT_EQ (OscillatorPanelTestAccess::sampleWaveform (p)->getSlotState().status, 2);
    EXPECT_EQ (OscillatorPanelTestAccess::sampleWaveform (p)->getSlotState().lengthSamples, 66150);
    EXPECT_NE (OscillatorPanelTestAccess::sampleWaveform (p)->getAsset(), nullptr);

    // The popup offers the same commands, conversion in a submenu.
    EXPECT_EQ (
        oscSourcesTree (OscillatorPanelTestAccess::buildSampleSlotMenu (p)),
        (std::vector<std::string>{"0 OSC A SAMPLE (header)", "20 Open Sample Bay...", "---", "1 Load Sample...",
                                  "2 Locate Missing Sample...", "3 Clear Sample", "---", "[Convert to Wavetable]",
                                  "  10 Single Cycle", "  11 Texture 64", "12 Cancel Conversion (disabled)", "---",
                                  "4 Show in File Manager", "5 Copy Path"}));

    // "Clear Sample" chosen twice in a row runs twice.
    const auto revision = processor->getSampleSlotUIState (1).revision;
    // ComboBox ignores a selection that equals the current one. The handler therefore goes back to
    // 0 after each command, or the second "Clear Sample" would never reach it.
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (box.getSelectedId(), 0);
    box.setSelectedId (3, juce::sendNotificationSync);
    // Each clear raises the revision by one, even the second one on a slot that is already empty.
    EXPECT_EQ (processor->getSampleSlotUIState (1).revision, revision + 2);
    EXPECT_EQ (box.getTextWhenNothingSelected(), "Load...");

    // A sample recorded in the sound whose file is gone when the sound comes back.
    publishStereoSample (1, "Gone.wav", (folderOf (folder).getChildFile ("Gone.wav")).getFullPathName());
    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    processor->setStateInformation (blob.getData(), (int)blob.getSize());
    settle();
    p.updateSampleFrontPanelState();
    EXPECT_EQ (box.getTextWhenNothingSelected(), "Missing");
    // Conversion needs audio and the file manager needs a file, so 10, 11 and 4 are gone.
    // Locating, clearing and copying the path still make sense for a missing sample.
    EXPECT_EQ (slotItems (box), juce::StringArray ({"20", "1", "2", "3", "5"}));
    processor->clearSampleForOsc (1);
}

TEST_F (OscillatorSourcesTest, SampleIntakeByChooserAndDrop)
{
    orlune::test::TempFolder folder;
    // All four files hold the same single letter, so what is tested is the choice by extension.
    // "b.WAV" checks that upper case is accepted.
    const auto text = orlune::test::writeText (folderOf (folder).getChildFile ("a.txt"), "x");
    const auto wav = orlune::test::writeText (folderOf (folder).getChildFile ("b.WAV"), "x");
    const auto flac = orlune::test::writeText (folderOf (folder).getChildFile ("c.flac"), "x");
    const auto doc = orlune::test::writeText (folderOf (folder).getChildFile ("b.doc"), "x");
    auto& p = panel (0);

    OscillatorPanelTestAccess::handleSampleSlotCommand (p, OscillatorPanel::loadSampleCommand, {});
    ASSERT_EQ (choosers.size(), 1u);
    EXPECT_EQ (choosers[0].title, "Select a Sample File");
    EXPECT_EQ (choosers[0].patterns, "*.wav;*.aif;*.aiff;*.flac");
    OscillatorPanelTestAccess::handleSampleSlotCommand (p, OscillatorPanel::locateSampleCommand, {});
    ASSERT_EQ (choosers.size(), 2u);
    EXPECT_EQ (choosers[1].title, "Locate Missing Sample");
    // A cancelled dialog and a folder both leave the engine on VA.
    choosers[0].onResult (juce::File());
    choosers[0].onResult (folder.get());
    EXPECT_EQ (engineOf (1), 0);

    // Outside the four displays, or only a folder: nothing.
    const auto centre = OscillatorPanelTestAccess::vaWaveformDisplay (p)->getBounds().getCentre();
    const auto both = juce::StringArray (text.getFullPathName(), wav.getFullPathName());
    EXPECT_FALSE (OscillatorPanelTestAccess::isInterestedInFileDrag (p, {folder.get().getFullPathName()}));
    // One supported file is enough for the panel to take an interest in a mixed drag.
    EXPECT_TRUE (OscillatorPanelTestAccess::isInterestedInFileDrag (p, both));
    OscillatorPanelTestAccess::filesDropped (p, both, 2, 2);
    EXPECT_EQ (engineOf (1), 0);
    EXPECT_EQ (processor->getSampleSlotUIState (1).status, 0);

    // With no supported file the drop still switches to the sample engine, where the error can be
    // seen. The message names the first file of the list.
    OscillatorPanelTestAccess::filesDropped (p, juce::StringArray (text.getFullPathName(), doc.getFullPathName()),
                                             centre.x, centre.y);
    EXPECT_EQ (engineOf (1), 2);
    EXPECT_EQ (processor->getSampleSlotUIState (1).message, "Unsupported sample file: a.txt");
    EXPECT_EQ (OscillatorPanelTestAccess::sampleSlotDropdown (p)->getTextWhenNothingSelected(), "Error");

    // The first supported file is taken: "a.txt" is passed over, "b.WAV" loads and "c.flac" is
    // left alone. The message is read at once, before the load can replace it.
    OscillatorPanelTestAccess::filesDropped (
        p, juce::StringArray (text.getFullPathName(), wav.getFullPathName(), flac.getFullPathName()), centre.x,
        centre.y);
    EXPECT_EQ (processor->getSampleSlotUIState (1).message, "Loading b.WAV");

    // Returns to the VA engine, so that the switch made by the chooser's result can be told from
    // the one the drop made.
    setParameter ("OSC1_ENGINE_TYPE", 0.0f);
    settle();
    // The callback of the first chooser is used again, this time with a real file.
    choosers[0].onResult (flac);
    EXPECT_EQ (engineOf (1), 2);
    EXPECT_EQ (processor->getSampleSlotUIState (1).message, "Loading c.flac");
    settle();
    processor->clearSampleForOsc (1);
}

TEST_F (OscillatorSourcesTest, ConversionStatusOnTheLineAndCancel)
{
    auto& p = panel (0);
    auto& box = *OscillatorPanelTestAccess::sampleSlotDropdown (p);

    // A failed request keeps its text on the line over later slot messages.
    OscillatorPanelTestAccess::handleSampleSlotCommand (p, OscillatorPanel::convertSingleCycleCommand, {});
    EXPECT_EQ (OscillatorPanelTestAccess::sampleWaveform (p)->getSlotState().message, "Load a sample first.");
    processor->reportSampleSlotErrorForOsc (1, "Something else");
    p.updateSampleFrontPanelState();
    EXPECT_EQ (OscillatorPanelTestAccess::sampleWaveform (p)->getSlotState().message, "Load a sample first.");

    orlune::test::HeldConversion held;
    // The hooks hold the conversion until release is set, so the running state can be looked at
    // for as long as the test needs.
    processor->sampleConversions().setHooks (held.hooks());
    publishStereoSample (1, "Tone.wav", {});
    OscillatorPanelTestAccess::handleSampleSlotCommand (p, OscillatorPanel::convertTexture64Command, {});
    EXPECT_EQ (OscillatorPanelTestAccess::sampleWaveform (p)->getSlotState().message,
               "Converting sample to Texture 64...");
    // While a conversion runs, Cancel takes the place of the two convert commands. After the
    // cancel below they change places again.
    EXPECT_EQ (slotItems (box), juce::StringArray ({"20", "1", "2", "3", "12"}));

    // Cancelling concerns the conversion and not the sample: the slot's revision must not move.
    const auto revision = processor->getSampleSlotUIState (1).revision;
    box.setSelectedId (OscillatorPanel::cancelConversionCommand, juce::sendNotificationSync);
    const auto conversion = processor->sampleConversions().getUIState (1);
    EXPECT_EQ (conversion.state, 6);
    EXPECT_EQ (conversion.progress, 0.0f);
    EXPECT_EQ (processor->getSampleSlotUIState (1).revision, revision);
    EXPECT_EQ (OscillatorPanelTestAccess::sampleWaveform (p)->getSlotState().message, "Conversion cancelled.");
    EXPECT_TRUE (box.getTooltip().endsWith ("Conversion cancelled."));
    EXPECT_EQ (slotItems (box), juce::StringArray ({"20", "1", "2", "3", "10", "11"}));
    // Lets the held work go on, so that it is not still waiting on `held` when that goes out of
    // scope.
    held.release.store (true);
    processor->clearSampleForOsc (1);
}

TEST_F (OscillatorSourcesTest, ShowInFileManagerHandsTheFolderOverAsOneArgument)
{
    orlune::test::TempFolder folder;
    // A folder name that a shell would run as a command, creating a file called "pwned". Passed on
    // as a plain argument it is just a name.
    const auto odd = folderOf (folder).getChildFile ("$(touch pwned)");
    ASSERT_TRUE (odd.createDirectory());
    const auto file = orlune::test::writeText (odd.getChildFile ("Take.wav"), "x");
    publishStereoSample (1, "Take.wav", file.getFullPathName());
    auto& p = panel (0);
    p.updateSampleFrontPanelState();
    EXPECT_TRUE (
        OscillatorPanelTestAccess::sampleSlotDropdown (p)->isItemEnabled (OscillatorPanel::showInFileManagerCommand));

    {
        // The fake takes the place of the real opener while it is in scope. Each check has its
        // own, so it sees the arguments of that one call.
        orlune::test::ui::FakeUrlOpener opener;
        OscillatorPanelTestAccess::handleSampleSlotCommand (p, OscillatorPanel::showInFileManagerCommand,
                                                            file.getFullPathName());
        // What is opened is the folder that holds the file, as a single argument with every
        // special character unchanged.
        EXPECT_EQ (opener.waitForArguments(), juce::StringArray (odd.getFullPathName()));
    }
    // The popup menu's command uses the path of the moment it opened.
    OscillatorPanelTestAccess::sampleWaveform (p)->onSlotMenuRequested();
    ASSERT_EQ (menus.size(), 1u);
    EXPECT_EQ (menus[0].target, OscillatorPanelTestAccess::sampleSlotDropdown (p).get());
    // The slot is emptied between opening the menu and answering it. The command must still work
    // on the path it had when the menu opened.
    processor->clearSampleForOsc (1);
    {
        orlune::test::ui::FakeUrlOpener opener;
        menus[0].onResult (OscillatorPanel::showInFileManagerCommand);
        EXPECT_EQ (opener.waitForArguments(), juce::StringArray (odd.getFullPathName()));
    }
    // Had the name been run, the new file would lie in the current folder of that process, so the
    // likely places are checked one by one.
    EXPECT_FALSE ((folderOf (folder).getChildFile ("pwned")).exists());
    EXPECT_FALSE ((odd.getChildFile ("pwned")).exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());

    // A path that names no file, or a relative one, offers nothing and opens nothing.
    for (const juce::String& path : {(odd.getChildFile ("None.wav")).getFullPathName(), juce::String ("relative/Take.wav"),
                                     odd.getFullPathName()})
    {
        SCOPED_TRACE (path);
        orlune::test::ui::FakeUrlOpener opener;
        OscillatorPanelTestAccess::handleSampleSlotCommand (p, OscillatorPanel::showInFileManagerCommand, path);
        // Gives an open request that was merely posted the chance to arrive, as the check after it
        // would otherwise pass too early.
        orlune::test::pumpPostedMessages();
        EXPECT_FALSE (opener.ran());
    }
    processor->clearSampleForOsc (1);
}

TEST_F (OscillatorSourcesTest, GallerySourceMenusInTheFirstAndNinthThemes)
{
    const auto& rows = registry();
    // The loop reads row 8, the ninth theme, so at least nine must be registered.
    ASSERT_GE (rows.size(), 9u);
    orlune::test::TempFolder folder;
    // Registered while the file exists and loaded after it was deleted, so the catalog holds a
    // table that cannot be read.
    const int gone = registerUserTable (orlune::test::writeWavetableWav (folder / "Vanished.wav"), "Vanished");
    (folder / "Vanished.wav").deleteFile();
    ASSERT_GT (gone, 0);
    EXPECT_FALSE (processor->ensureWavetableCatalogEntryLoaded (gone));
    for (size_t row : {size_t (0), size_t (8)})
    {
        const auto& theme = rows[row];
        SCOPED_TRACE (theme.key);
        editor->applyThemeByKey (theme.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        settle();
        auto& p = panel (1);
        auto& look = OscillatorPanelTestAccess::wavetableMenuLookAndFeel (p);

        // The table menu: its first submenu, with the ticked current table, and the "Missing: " row.
        const auto built = orlune::ui::buildWavetableMenu (processor->getWavetableCatalogEntries(), 1, {}, {});
        // A cut-down copy of the real menu, small enough for a picture: up to three submenus, then
        // up to four items of the first one laid out flat. Each top-level row is expected to have
        // a submenu, as tables without a path are grouped as well.
        juce::PopupMenu tables;
        int shown = 0;
        for (juce::PopupMenu::MenuItemIterator it (built.menu); it.next() && shown < 3; ++shown)
            tables.addSubMenu (it.getItem().text, *it.getItem().subMenu);
        // Borrowed from `built`, which has to stay alive until the items have been copied.
        const juce::PopupMenu* firstSub = nullptr;
        for (juce::PopupMenu::MenuItemIterator it (built.menu); it.next();)
            if (firstSub == nullptr)
                firstSub = it.getItem().subMenu.get();
        ASSERT_NE (firstSub, nullptr);
        int items = 0;
        for (juce::PopupMenu::MenuItemIterator it (*firstSub); it.next() && items < 4; ++items)
            tables.addItem (it.getItem());
        // Added by hand so that the disabled look of a missing table is in the picture whatever
        // the first submenu holds.
        tables.addItem (gone + 600000, "Missing: Vanished", false);
        orlune::test::ui::PopupMenuPicture tablePicture (tables, 220, &look);

        // The slot menu and the closed dropdown.
        publishStereoSample (2, "Loop.wav", {});
        p.updateSampleFrontPanelState();
        orlune::test::ui::PopupMenuPicture slotPicture (OscillatorPanelTestAccess::buildSampleSlotMenu (p), 220, &look);
        processor->clearSampleForOsc (2);
        p.updateSampleFrontPanelState();
        OscillatorPanelTestAccess::sampleSlotDropdown (p)->setBounds (0, 0, 120, 22);

        // The taller menu sets the height, with 40 pixels added below. The dropdown is 22 high and
        // starts 30 above the lower edge, so it stays clear of both menus.
        const int height = juce::jmax (tablePicture.getHeight(), slotPicture.getHeight()) + 40;
        juce::Image sheet (juce::Image::ARGB, 470, height, true);
        {
            juce::Graphics g (sheet);
            g.fillAll (
                PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));
            g.drawImageAt (orlune::test::ui::paintToImage (tablePicture), 0, 0);
            g.drawImageAt (orlune::test::ui::paintToImage (slotPicture), 240, 0);
            g.drawImageAt (orlune::test::ui::paintToImage (*OscillatorPanelTestAccess::sampleSlotDropdown (p)), 0,
                           height - 30);
        }
        orlune::test::ui::writeToGallery (sheet, "osc-sources-" + theme.key + ".png");

        // The accent strip fills columns 0 and 1 of both menus, in the strip colour.
        for (int x : {0, 1, 240, 241})
            EXPECT_LT (orlune::test::ui::colourDistance (sheet.getPixelAt (x, 30), look.materials.menu.accentText
                                                                                     .overlaidWith (juce::Colours::transparentBlack)),
                       60)
                << x;
        // Row texts are drawn.
        const auto copy = slotPicture.rowArea ("Copy Path").translated (240, 0);
        ASSERT_FALSE (copy.isEmpty());
        // The background is sampled near the row's right end, where no text reaches, and pixels
        // that clearly differ from it count as text. The left 10 columns are cut off so that the
        // accent strip is not counted.
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (sheet, copy.withTrimmedLeft (10),
                                                              sheet.getPixelAt (copy.getRight() - 3, copy.getY() + 2), 40),
                   0);
        EXPECT_EQ (look.getPopupMenuFont().getTypefaceName(), "Rajdhani");
        EXPECT_EQ (look.getComboBoxFont (*OscillatorPanelTestAccess::sampleSlotDropdown (p)).getHeight(), 14.0f);
    }
}
