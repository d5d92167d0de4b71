/*
 * Builds the header's quick menu without showing it and checks its items, ticks and actions. The
 * fixture's helpers create a new menu on each call, so a changed slot, theme or preset index shows
 * up in the next call. One helper turns a menu or submenu into text lines for comparison, the
 * other finds an item by its text and runs its action. The processor is shared by the whole suite,
 * while the library folder, preset manager and header are new for each test. Slots are empty
 * function members of the header until a test fills them, and an optional item is present only
 * while its slot is set.
 */
#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/BareXServer.h"
#include "ui/support/FakeUrlOpener.h"
#include "ui/support/MenuDescription.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Lines = std::vector<std::string>;

// A header without slots over a preset manager whose library is a fresh folder.
class HeaderMainMenuTest : public ::testing::Test
{
protected:
    // One processor serves all the tests here, so whatever a test writes into its state stays
    // there for the tests that run after it. It is released at the end of the suite, not left to
    // static destruction.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        // The manager comes first because the header is built on a reference to it.
        manager = std::make_unique<PresetManager> (processor->getValueTreeState(), root.get());
        header = std::make_unique<HeaderPanel> (*manager);
        header->setBounds (0, 0, 1235, 40);
        // Cleared so that the community link and its heading stay out of the menus that are
        // compared line by line.
        header->communityUrl = {};
    }

    // The menu at a path of submenu texts ("Appearance & Interface/Theme"); fails when a step
    // is missing.
    static const juce::PopupMenu* submenuAt (const juce::PopupMenu& menu, const juce::String& path)
    {
        const juce::PopupMenu* current = &menu;
        for (const auto& step : juce::StringArray::fromTokens (path, "/", {}))
        {
            const juce::PopupMenu* next = nullptr;
            // The search doesn't stop at a match: if two submenus had the same text, the last
            // would be taken. A plain item with that text is passed over because it has no
            // submenu.
            for (juce::PopupMenu::MenuItemIterator it (*current); it.next();)
                if (it.getItem().text == step && it.getItem().subMenu != nullptr)
                    next = it.getItem().subMenu.get();
            if (next == nullptr)
            {
                ADD_FAILURE() << "no submenu " << step << " in " << path;
                return nullptr;
            }
            current = next;
        }
        return current;
    }

    Lines lines (const juce::String& path = {})
    {
        const auto menu = header->createQuickMenu();
        const auto* at = path.isEmpty() ? &menu : submenuAt (menu, path);
        // In the resulting lines, items that run an action start with -1, submenus and headings
        // with 0. A missing submenu gives an empty list too, but only after submenuAt has recorded
        // a failure, so it can't pass for an empty submenu.
        return at != nullptr ? orlune::test::ui::describe (*at) : Lines{};
    }

    // Runs the item with this text in the submenu at the path, as the menu does on a choice.
    void choose (const juce::String& path, const juce::String& text)
    {
        // Kept in a local because the action that runs below belongs to this menu.
        const auto menu = header->createQuickMenu();
        const auto* at = path.isEmpty() ? &menu : submenuAt (menu, path);
        if (at == nullptr)
            return;
        for (juce::PopupMenu::MenuItemIterator it (*at); it.next();)
            if (it.getItem().text == text && it.getItem().action)
                return it.getItem().action();
        ADD_FAILURE() << "no item " << text << " in " << path;
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    // Declaration order matters here: members are destroyed from the last to the first, so the
    // header goes before the manager it refers to, and the manager before its folder.
    orlune::test::TempFolder root;
    std::unique_ptr<PresetManager> manager;
    std::unique_ptr<HeaderPanel> header;
};

// Only the top-level text lines that are no separators.
bool contains (const Lines& menu, const std::string& line)
{
    return std::find (menu.begin(), menu.end(), line) != menu.end();
}
} // namespace

TEST_F (HeaderMainMenuTest, WithoutSlotsTheMenuHoldsTheActionsAppearanceAndLibrary)
{
    // An empty library gives empty preset submenus, which the framework greys out.
    EXPECT_EQ (lines(), (Lines{"0 Actions (header)", "-1 Save Changes", "-1 Initialize Preset",
                               "0 Appearance & Interface", "---", "0 Library (header)", "0 Factory (disabled)",
                               "0 User (disabled)", "---", "-1 Open Full Browser..."}));
    EXPECT_EQ (lines ("Appearance & Interface"),
               (Lines{"0 Theme", "0 Interface Scale", "0 Genome", "0 Master Reactor"}));
    // No slot is set at this point, so these are the fallbacks: 100% is ticked, the monitor option
    // is not, and the startup camera is Free.
    EXPECT_EQ (lines ("Appearance & Interface/Interface Scale"),
               (Lines{"-1 Scale to Monitor Size", "---", "-1 75%", "-1 100% (ticked)", "-1 125%", "-1 150%", "-1 175%",
                      "-1 200%"}));
    EXPECT_EQ (lines ("Appearance & Interface/Genome/Startup Camera"), (Lines{"-1 Free (ticked)", "-1 Overview"}));
    EXPECT_EQ (lines ("Appearance & Interface/Master Reactor"), (Lines{"-1 Silk-Grain Skin", "-1 Floating HUD"}));

    // The eight listed themes, the header's own ticked; the overlay skin ticks none.
    EXPECT_EQ (lines ("Appearance & Interface/Theme"),
               (Lines{"-1 Ember Night (ticked)", "-1 Harbor Dusk", "-1 Amber & Ink", "-1 Glacier Drift",
                      "-1 Plum Shadow", "-1 Foundry Steel", "-1 Midnight Signal", "-1 Paper Lantern"}));
    // This theme can be found by its key but is not among the eight listed, so no line may carry a
    // tick.
    header->applyThemeDescriptor (*ThemeManager::findThemeByKey ("orlune.silk_grain"));
    for (const auto& line : lines ("Appearance & Interface/Theme"))
        EXPECT_EQ (line.find ("(ticked)"), std::string::npos) << line;
    header->applyThemeDescriptor (*ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    EXPECT_TRUE (contains (lines ("Appearance & Interface/Theme"), "-1 Paper Lantern (ticked)"));
}

TEST_F (HeaderMainMenuTest, TicksFollowTheSlotsWhenTheMenuIsBuilt)
{
    struct Case
    {
        float scale;
        const char* ticked; // nullptr: no percentage ticked
    };
    // A tick allows for small deviations: 1.005 counts as 100% and 0.745 as 75%. Values between
    // two steps, such as 0.9 and 1.37, tick nothing, not even the nearest step.
    for (const auto& c :
         {Case{1.005f, "100%"}, Case{0.9f, nullptr}, Case{1.37f, nullptr}, Case{0.745f, "75%"}, Case{2.0f, "200%"}})
    {
        SCOPED_TRACE (c.scale);
        header->getUiScale = [scale = c.scale] { return scale; }; // the slot outlives the loop
        int ticks = 0;
        for (const auto& line : lines ("Appearance & Interface/Interface Scale"))
            if (line.find ("(ticked)") != std::string::npos)
            {
                ++ticks;
                // The question mark stands in for the null pointer, which can't be appended to a
                // string. It matches no line, so an unexpected tick fails here as well as in the
                // count.
                EXPECT_EQ (line, "-1 " + std::string (c.ticked != nullptr ? c.ticked : "?") + " (ticked)");
            }
        EXPECT_EQ (ticks, c.ticked != nullptr ? 1 : 0);
    }

    header->isScaleToMonitorEnabled = [] { return true; };
    header->isStartupCameraFree = [] { return false; };
    header->isSilkGrainSkinActive = [] { return true; };
    header->isFloatingHudEnabled = [] { return true; };
    EXPECT_EQ (lines ("Appearance & Interface/Interface Scale").front(), "-1 Scale to Monitor Size (ticked)");
    EXPECT_EQ (lines ("Appearance & Interface/Genome/Startup Camera"), (Lines{"-1 Free", "-1 Overview (ticked)"}));
    EXPECT_EQ (lines ("Appearance & Interface/Master Reactor"),
               (Lines{"-1 Silk-Grain Skin (ticked)", "-1 Floating HUD (ticked)"}));
}

TEST_F (HeaderMainMenuTest, OptionalItemsFollowTheirSlots)
{
    // Takes the first four lines, enough to show where the separator falls. The menu must have at
    // least that many; it has ten even with no slots set.
    const auto head = [this]
    {
        const auto all = lines();
        return Lines (all.begin(), all.begin() + 4);
    };
    header->onOpenGenome = [] {};
    EXPECT_EQ (head(), (Lines{"0 Actions (header)", "-1 Open Genome", "---", "-1 Save Changes"}));
    header->onOpenVelmira = [] {};
    // The separator has moved from third to fourth place, so the two open items share one group.
    EXPECT_EQ (head(), (Lines{"0 Actions (header)", "-1 Open Genome", "-1 Open Velmira", "---"}));

    header->onOpenCommunityPresets = [] {};
    header->onResetForgeTour = [] {};
    header->onCheckForUpdates = [] {};
    // Cuts the menu from the browser item to its end, leaving out the part that depends on the
    // library. If that item were missing, the result would be empty and the comparison would fail.
    const auto tail = [this]
    {
        const auto all = lines();
        const auto browser = std::find (all.begin(), all.end(), "-1 Open Full Browser...");
        return Lines (browser, all.end());
    };
    // The headings and separators of the last two groups come with their items: one filled slot in
    // a group is enough to bring them in.
    EXPECT_EQ (tail(), (Lines{"-1 Open Full Browser...", "-1 Open Community Presets...", "---",
                              "0 Getting Started (header)", "-1 Reset Dedav Tour", "---", "0 Help & Community (header)",
                              "-1 Check for Updates... (current v2.3.0)"}));

    // Emptying the slots takes their items out again, so the second comparison starts from none of
    // the three.
    header->onOpenCommunityPresets = nullptr;
    header->onResetForgeTour = nullptr;
    header->onCheckForUpdates = nullptr;
    // The six slots have the same type, so one list of member pointers can fill them all. Setting
    // only these shows the two groups without the community presets and update items.
    for (auto slot : {&HeaderPanel::onReplaySynthTour, &HeaderPanel::onReplayForgeTour, &HeaderPanel::onResetSynthTour,
                      &HeaderPanel::onResetForgeTour, &HeaderPanel::onOpenSynthManual, &HeaderPanel::onOpenForgeManual})
        (*header.*slot) = [] {};
    EXPECT_EQ (tail(), (Lines{"-1 Open Full Browser...", "---", "0 Getting Started (header)", "-1 Replay Synth Tour",
                              "-1 Replay Dedav Tour", "-1 Reset Synth Tour", "-1 Reset Dedav Tour", "---",
                              "0 Help & Community (header)", "-1 Open Synth Manual", "-1 Open Dedav Manual"}));
}

TEST_F (HeaderMainMenuTest, TheCommunityLinkIsOfferedOnlyForAnHttpsAddressAndOpensExactlyIt)
{
    // Refused are another scheme, an empty address, one with no scheme and an https address with
    // nothing after the scheme. The heading must go too, since no other slot of its group is set.
    for (const char* refused : {"http://chat.example.org/invite", "", "chat.example.org", "https://"})
    {
        header->communityUrl = refused;
        EXPECT_FALSE (contains (lines(), "-1 Join the Community (Discord)...")) << refused;
        EXPECT_FALSE (contains (lines(), "0 Help & Community (header)")) << refused;
    }

    // The query part is there on purpose: "?" and "&" have a meaning in a shell, and the address
    // has to arrive unchanged as a single argument.
    const juce::String address ("https://chat.example.org/invite/orlune?x=1&y=2");
    header->communityUrl = address;
    const auto all = lines();
    EXPECT_EQ (Lines (all.end() - 3, all.end()),
               (Lines{"---", "0 Help & Community (header)", "-1 Join the Community (Discord)..."}));

    // Must exist before the item is chosen, so that the address is caught and can be read back.
    orlune::test::ui::FakeUrlOpener opener;
    choose ({}, "Join the Community (Discord)...");
    EXPECT_EQ (opener.waitForArguments(), juce::StringArray (address));
}

TEST_F (HeaderMainMenuTest, EachItemRunsItsSlotOrTheHeadersOwnAction)
{
    juce::StringArray calls;
    // Makes a slot that appends its own word to the list. The word is copied into the slot but the
    // list is held by reference, so these slots may run only while this test body is active.
    const auto record = [&calls] (const juce::String& call) { return [&calls, call] { calls.add (call); }; };
    header->onOpenGenome = record ("genome");
    header->onOpenVelmira = record ("velmira");
    header->onBrowserToggle = record ("browser");
    header->onOpenCommunityPresets = record ("community");
    header->onThemeKeySelected = [&calls] (const juce::String& key) { calls.add ("theme " + key); };
    header->onUiScaleSelected = [&calls] (float scale) { calls.add ("scale " + juce::String (scale)); };
    // With the option reported as on, choosing it has to ask for the opposite, which is why
    // "monitor off" is expected below.
    header->isScaleToMonitorEnabled = [] { return true; };
    header->onScaleToMonitorToggled = [&calls] (bool on) { calls.add (on ? "monitor on" : "monitor off"); };
    header->onStartupCameraSelected = [&calls] (bool free) { calls.add (free ? "camera free" : "camera overview"); };
    header->onSilkGrainSkinToggle = record ("skin");
    header->onFloatingHudToggle = record ("hud");
    header->onReplaySynthTour = record ("replay synth");
    header->onReplayForgeTour = record ("replay dedav");
    header->onResetSynthTour = record ("reset synth");
    header->onResetForgeTour = record ("reset dedav");
    header->onOpenSynthManual = record ("synth manual");
    header->onOpenForgeManual = record ("dedav manual");
    header->onCheckForUpdates = record ("updates");

    // The expected string below lists the calls in this same order, so a new row needs its word at
    // the matching place. The update item is looked up by its full text, version included.
    const std::pair<const char*, const char*> choices[] = {
        {"", "Open Genome"},
        {"", "Open Velmira"},
        {"Appearance & Interface/Theme", "Harbor Dusk"},
        {"Appearance & Interface/Interface Scale", "150%"},
        {"Appearance & Interface/Interface Scale", "Scale to Monitor Size"},
        {"Appearance & Interface/Genome/Startup Camera", "Free"},
        {"Appearance & Interface/Genome/Startup Camera", "Overview"},
        {"Appearance & Interface/Master Reactor", "Silk-Grain Skin"},
        {"Appearance & Interface/Master Reactor", "Floating HUD"},
        {"", "Open Full Browser..."},
        {"", "Open Community Presets..."},
        {"", "Replay Synth Tour"},
        {"", "Replay Dedav Tour"},
        {"", "Reset Synth Tour"},
        {"", "Reset Dedav Tour"},
        {"", "Open Synth Manual"},
        {"", "Open Dedav Manual"},
        {"", "Check for Updates... (current v2.3.0)"},
    };
    for (const auto& [path, text] : choices)
        choose (path, text);
    EXPECT_EQ (calls.joinIntoString (", "),
               "genome, velmira, theme orlune.harbor_dusk, scale 1.5, monitor off, camera free, camera overview, skin, "
               "hud, browser, community, replay synth, replay dedav, reset synth, reset dedav, synth manual, "
               "dedav manual, updates");

    // An item whose slot was emptied after the menu was built does nothing.
    const auto menu = header->createQuickMenu();
    // The action has to look at the slot when it runs, not when the menu is built; calling an
    // empty std::function would throw.
    header->onOpenGenome = nullptr;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Open Genome")
            it.getItem().action();
    // One call for each choice and no more, so the emptied slot added nothing.
    EXPECT_EQ (calls.size(), (int)std::size (choices));

    // "Initialize Preset" loads the init patch and shows its name; "Save Changes" opens the
    // save dialog as "SAVE" does.
    processor->getValueTreeState().state.setProperty ("uiPresetName", "Some Sound", nullptr);
    header->updatePresetSelector();
    choose ({}, "Initialize Preset");
    EXPECT_EQ (header->presetNameButton.getButtonText(), "Init");

    // Comes before the next choice because that one opens a real window.
    orlune::test::ui::ignoreXErrorsOnABareServer();
    choose ({}, "Save Changes");
    // The choice returns while the dialog is still open, so the dialog can be picked up here as
    // the current modal component. The check after it is fatal because the pointer is used from
    // then on.
    auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Preset");
    dialog->exitModalState (0);
    // Leaving the modal state is completed by a later message. Pumping here lets that happen while
    // the header and the manager still exist.
    orlune::test::pumpMessagesFor (20);
}

TEST_F (HeaderMainMenuTest, TheLibraryListsFactoryAndUserPresetsOnly)
{
    const auto sound = processor->createCanonicalFullSoundState();
    // One preset for each kind of source: factory, user and pack. All three hold the same sound
    // state, so only the folder tells them apart.
    for (const char* path :
         {"FactoryPresets/Deep Bass.orlpreset", "Presets/My Lead.orlpreset", "Packs/Extra/Pack Pad.orlpreset"})
        orlune::test::writeStateFile (root / path, sound);
    manager->getIndex().useLibraryFolders (root.get()); // finds the new pack folder
    ASSERT_TRUE (orlune::test::runFullScan (manager->getIndex()));
    // Shows that the pack preset was really indexed. Its absence from the menus below is then the
    // menu's choice and not a file the scan missed.
    ASSERT_EQ (manager->getIndex().getEntries().size(), 3u);

    EXPECT_TRUE (contains (lines(), "0 Factory"));
    EXPECT_TRUE (contains (lines(), "0 User"));
    EXPECT_EQ (lines ("Factory/Uncategorized"), (Lines{"-1 Deep Bass"}));
    EXPECT_EQ (lines ("User/Uncategorized"), (Lines{"-1 My Lead"}));
    for (const char* source : {"Factory", "User"})
        for (const auto& line : lines (juce::String (source) + "/Uncategorized"))
            EXPECT_EQ (line.find ("Pack Pad"), std::string::npos) << source;

    // A later scan shows in the next menu.
    (root / "Presets/My Lead.orlpreset").deleteFile();
    // Deleting the file is not enough: the menu lists what the index holds, so a new scan has to
    // drop the entry first.
    ASSERT_TRUE (orlune::test::runFullScan (manager->getIndex()));
    EXPECT_EQ (lines ("User"), Lines{});
}

// The library the build ships fills Library -> Factory with one submenu per category, INIT alone
// among the uncategorised.
TEST_F (HeaderMainMenuTest, TheShippedFactoryLibraryFillsASubmenuPerCategory)
{
    // The factory presets come from a folder set by the build, while the first argument is still
    // the test's own folder.
    manager->getIndex().useLibraryFolders (root.get(), juce::File (ORLUNE_FACTORY_PRESETS_DIR));
    ASSERT_TRUE (orlune::test::runFullScan (manager->getIndex(), 60000));
    // The comparison is exact in order as well as content. A new category has to be added both
    // here and in the list of the loop below.
    EXPECT_EQ (lines ("Factory"), (Lines{"0 Arp", "0 Bass", "0 Drone", "0 FX", "0 Keys", "0 Lead", "0 Pad", "0 Pluck",
                                        "0 Riser", "0 Stab", "0 Texture", "0 Uncategorized"}));
    for (const char* category : {"Arp", "Bass", "Drone", "FX", "Keys", "Lead", "Pad", "Pluck", "Riser", "Stab", "Texture"})
    {
        const auto items = lines (juce::String ("Factory/") + category);
        // Each category may hold four to seven presets, so one can be added or removed within that
        // range without touching this test.
        EXPECT_GE (items.size(), 4u) << category;
        EXPECT_LE (items.size(), 7u) << category;
    }
    EXPECT_EQ (lines ("Factory/Uncategorized"), (Lines{"-1 INIT"}));
}
