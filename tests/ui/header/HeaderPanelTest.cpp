#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A header at the editor's width with its dock open, and counters behind its command slots.
class HeaderPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        header = std::make_unique<HeaderPanel> (processor->getPresetManager());
        header->setBounds (0, 0, 1235, 40);
    }

    void connectSlots()
    {
        header->onKeysealWriteToggle = [this] { ++toggles; };
        header->onOpenKeysealPanel = [this]
        {
            ++opens;
            togglesBeforeOpen = toggles;
        };
        header->onUndo = [this] { ++undos; };
        header->onRedo = [this] { ++redos; };
    }

    // A press on the WRITE button as the button's mouse listener (the header) receives it.
    void pressWrite (juce::ModifierKeys mods, int clicks)
    {
        auto& button = header->keysealWriteButton;
        const juce::Point<float> at (10.0f, 10.0f);
        const auto now = juce::Time::getCurrentTime();
        header->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation,
                                             juce::MouseInputSource::defaultRotation,
                                             juce::MouseInputSource::defaultTiltX,
                                             juce::MouseInputSource::defaultTiltY, &button, &button, now, at, now,
                                             clicks, false));
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    std::unique_ptr<HeaderPanel> header;
    int toggles = 0, opens = 0, togglesBeforeOpen = -1, undos = 0, redos = 0;
};

struct MenuItemState
{
    int id;
    juce::String text;
    bool enabled;
};

std::vector<MenuItemState> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItemState> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID != 0)
            items.push_back ({item.itemID, item.text, item.isEnabled});
    }
    return items;
}
} // namespace

TEST_F (HeaderPanelTest, WriteStateChoosesTheTooltipAndRepeatsChangeNothing)
{
    auto& button = header->keysealWriteButton;
    EXPECT_EQ (button.getTooltip(), "Click: Arm Key Seal WRITE | Double-click: Open Full Panel | Right-click: Menu");

    struct Case
    {
        bool armed, noteSelected, capturing;
        const char* tooltip;
    };
    const Case cases[] = {
        {true, false, true, "Key Seal WRITE - waiting for note | Double-click: Open Full Panel | Right-click: Menu"},
        {true, true, false, "Key Seal WRITE - note selected | Double-click: Open Full Panel | Right-click: Menu"},
        {true, true, true, "Key Seal WRITE - capturing local Lock | Double-click: Open Full Panel | Right-click: Menu"},
        {false, true, true, "Click: Arm Key Seal WRITE | Double-click: Open Full Panel | Right-click: Menu"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.tooltip);
        header->setKeysealWriteState (c.armed, c.noteSelected, c.capturing);
        EXPECT_EQ (button.getTooltip(), c.tooltip);
        EXPECT_EQ (header->keysealWriteArmed, c.armed);
        EXPECT_EQ (header->keysealNoteSelected, c.noteSelected);
        EXPECT_EQ (header->keysealCapturing, c.capturing);
    }

    // The same state again leaves even a tooltip set by someone else alone.
    header->keysealWriteButton.setTooltip ("untouched");
    header->setKeysealWriteState (false, true, true);
    EXPECT_EQ (button.getTooltip(), "untouched");
}

TEST_F (HeaderPanelTest, WritePressesAndMenuReachTheirSlots)
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    // Empty slots: presses do nothing and both menu items are disabled.
    pressWrite (left, 2);
    header->keysealWriteMenuItemChosen (1);
    header->keysealWriteMenuItemChosen (2);
    auto items = itemsOf (header->createKeysealWriteMenu());
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].text, "Open Full Panel");
    EXPECT_FALSE (items[0].enabled);
    EXPECT_EQ (items[1].text, "Arm WRITE");
    EXPECT_FALSE (items[1].enabled);

    connectSlots();
    items = itemsOf (header->createKeysealWriteMenu());
    EXPECT_TRUE (items[0].enabled);
    EXPECT_TRUE (items[1].enabled);
    header->setKeysealWriteState (true, false, false);
    EXPECT_EQ (itemsOf (header->createKeysealWriteMenu())[1].text, "Disarm WRITE");

    // A double-click is two presses: toggle, then toggle again and open.
    pressWrite (left, 1);
    EXPECT_EQ (toggles, 1);
    EXPECT_EQ (opens, 0);
    pressWrite (left, 2);
    EXPECT_EQ (toggles, 2);
    EXPECT_EQ (opens, 1);
    EXPECT_EQ (togglesBeforeOpen, 2);
    pressWrite (left, 3);
    EXPECT_EQ (toggles, 2);
    EXPECT_EQ (opens, 1);

    // A middle press on WRITE falls through to the background, which ignores it without the
    // right button. (Right-button and Ctrl presses open the menu, which needs a window.)
    int pagesAsked = 0;
    header->onPageSelected = [&pagesAsked] (int) { ++pagesAsked; };
    pressWrite (juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier), 1);
    EXPECT_EQ (toggles, 2);
    EXPECT_EQ (pagesAsked, 0);

    header->keysealWriteMenuItemChosen (0);
    EXPECT_EQ (toggles, 2);
    EXPECT_EQ (opens, 1);
    header->keysealWriteMenuItemChosen (2);
    EXPECT_EQ (toggles, 3);
    header->keysealWriteMenuItemChosen (1);
    EXPECT_EQ (opens, 2);
}

TEST_F (HeaderPanelTest, UndoAndRedoClicksReachTheirSlots)
{
    // Unset slots do nothing.
    header->undoButton.triggerClick();
    header->redoButton.triggerClick();
    orlune::test::pumpPostedMessages();

    connectSlots();
    header->undoButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (undos, 1);
    EXPECT_EQ (redos, 0);
    header->redoButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (undos, 1);
    EXPECT_EQ (redos, 1);
    // The owner disables a button whose stack is empty; a disabled button sends nothing.
    header->undoButton.setEnabled (false);
    header->undoButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (undos, 1);

    EXPECT_EQ (header->undoButton.getTooltip(), "Undo");
    EXPECT_EQ (header->redoButton.getTooltip(), "Redo");
    EXPECT_TRUE (header->undoButton.getButtonText().isEmpty());
    EXPECT_FALSE (header->undoButton.getWantsKeyboardFocus());
}

TEST_F (HeaderPanelTest, LaysOutWriteUndoAndRedoInTheRightBlockAndPaintsTheirState)
{
    // At 1235 px the right block is 560 px wide and starts at x 663; the Genome and Velmira
    // slots come first.
    EXPECT_EQ (header->keysealWriteButton.getBounds(), juce::Rectangle<int> (734, 6, 30, 28));
    EXPECT_EQ (header->undoButton.getBounds(), juce::Rectangle<int> (774, 8, 24, 24));
    EXPECT_EQ (header->redoButton.getBounds(), juce::Rectangle<int> (802, 8, 24, 24));

    // On a bar too narrow for the right block's later slots they shrink to nothing.
    // At 100 px the block is 76 px wide: WRITE keeps 6 px of its slot, undo and redo none.
    header->setBounds (0, 0, 100, 40);
    EXPECT_EQ (header->keysealWriteButton.getBounds(), juce::Rectangle<int> (83, 6, 4, 28));
    EXPECT_EQ (header->undoButton.getWidth(), 0);
    EXPECT_EQ (header->redoButton.getWidth(), 0);
    header->setBounds (0, 0, 1235, 40);

    const auto bar = header->materials.shell.background;
    const auto writeArea = header->keysealWriteButton.getBounds();
    const auto undoArea = header->undoButton.getBounds();
    EXPECT_TRUE (header->keysealWriteButton.getButtonText().isEmpty());

    // WRITE's housing and its white note; armed with a note, the note turns amber.
    const juce::Colour amber (0xFFF2B24Eu);
    auto image = orlune::test::ui::paintToImage (*header, 2.0f);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, writeArea * 2, bar), 10) << "WRITE's housing";
    const int offAmber = orlune::test::ui::nearestDistance (image, writeArea * 2, amber);
    const int undoInk = orlune::test::ui::countPixelsDifferingFrom (image, undoArea.reduced (3) * 2, bar, 60);
    EXPECT_GT (undoInk, 10) << "undo glyph";

    header->setKeysealWriteState (true, true, false);
    header->undoButton.setEnabled (false);
    image = orlune::test::ui::paintToImage (*header, 2.0f);
    EXPECT_LT (orlune::test::ui::nearestDistance (image, writeArea * 2, amber), 12) << "armed WRITE is lit";
    EXPECT_GT (offAmber, 60);
    EXPECT_LT (orlune::test::ui::countPixelsDifferingFrom (image, undoArea.reduced (3) * 2, bar, 60), undoInk)
        << "a disabled undo is dimmed";
    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*header, 2.0f), "header-write-undo-redo.png");
}

TEST_F (HeaderPanelTest, HelpButtonTogglesHelpModeAndTheOwnerCanShowAState)
{
    std::vector<bool> reported;
    header->onHelpModeChanged = [&] (bool active) { reported.push_back (active); };
    EXPECT_EQ (header->helpButton.getBounds(), juce::Rectangle<int> (830, 8, 24, 24));
    EXPECT_EQ (header->helpButton.getTooltip(), "Help Mode");
    EXPECT_TRUE (header->helpButton.getButtonText().isEmpty());

    header->helpButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_TRUE (header->helpModeActive);
    EXPECT_EQ (header->helpButton.getTooltip(), "Exit Help Mode");
    header->helpButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_FALSE (header->helpModeActive);
    EXPECT_EQ (header->helpButton.getTooltip(), "Help Mode");
    EXPECT_EQ (reported, (std::vector<bool>{true, false}));

    // The owner's state shows without a notification.
    header->setHelpModeState (true);
    EXPECT_TRUE (header->helpButton.getToggleState());
    EXPECT_EQ (header->helpButton.getTooltip(), "Exit Help Mode");
    EXPECT_EQ (reported.size(), 2u);

    // In help mode the question mark takes the signal accent; otherwise the shell's text.
    const auto area = header->helpButton.getBounds() * 2;
    const auto accent = header->colours.signalAccent;
    auto distance = [&] { return orlune::test::ui::nearestDistance (orlune::test::ui::paintToImage (*header, 2.0f), area, accent); };
    EXPECT_LT (distance(), 40) << "help mode lights the button";
    header->setHelpModeState (false);
    EXPECT_GT (distance(), 80);
}

TEST_F (HeaderPanelTest, GenomeAndVelmiraAskTheirSlotsAndShowTheOwnersState)
{
    // Left of WRITE: two 32 px slots with 3 px gaps.
    EXPECT_EQ (header->genomeButton.getBounds(), juce::Rectangle<int> (664, 6, 30, 28));
    EXPECT_EQ (header->velmiraButton.getBounds(), juce::Rectangle<int> (699, 6, 30, 28));
    EXPECT_EQ (header->genomeButton.getTooltip(), "Open Genome");
    EXPECT_EQ (header->velmiraButton.getTooltip(), "Open Velmira");

    // The owner's state lights the buttons.
    const auto before = orlune::test::ui::paintToImage (*header);
    header->setHeroSystemActiveState (true, false);
    EXPECT_TRUE (header->genomeActive);
    EXPECT_FALSE (header->velmiraActive);
    const auto image = orlune::test::ui::paintToImage (*header);
    for (auto* button : {&header->genomeButton, &header->velmiraButton})
    {
        int changed = 0;
        const auto b = button->getBounds();
        for (int y = b.getY(); y < b.getBottom(); ++y)
            for (int x = b.getX(); x < b.getRight(); ++x)
                changed += image.getPixelAt (x, y) != before.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (changed > 20, button == &header->genomeButton) << button->getTooltip();
    }
    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*header, 2.0f), "header-hero-buttons.png");

    // A click only asks the owner; the lit state stays as the owner set it.
    int genome = 0, velmira = 0;
    header->onOpenGenome = [&genome] { ++genome; };
    header->onOpenVelmira = [&velmira] { ++velmira; };
    header->genomeButton.triggerClick();
    orlune::test::pumpPostedMessages();
    header->velmiraButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (genome, 1);
    EXPECT_EQ (velmira, 1);
    EXPECT_TRUE (header->genomeActive);
    EXPECT_FALSE (header->velmiraActive);
}

TEST_F (HeaderPanelTest, LaysOutPageButtonsPresetControlsAndMenuAtTheEditorsWidths)
{
    struct Case
    {
        int width, blockWidth, pageWidth;
        juce::Rectangle<int> name;
    };
    for (const auto& c : {Case{1065, 499, 66, {755, 7, 61, 26}}, Case{1235, 560, 79, {864, 7, 122, 26}}})
    {
        SCOPED_TRACE (c.width);
        header->setBounds (0, 0, c.width, 40);
        const int blockLeft = 12 + (c.width - 24) - c.blockWidth;
        EXPECT_EQ (header->genomeButton.getX(), blockLeft + 1);
        for (size_t i = 0; i < header->navigationEntries.size(); ++i)
            EXPECT_EQ (header->navigationEntries[i].button->getBounds(),
                       juce::Rectangle<int> (18 + (int)i * c.pageWidth, 6, c.pageWidth, 28))
                << i;
        EXPECT_EQ (header->presetNameButton.getBounds(), c.name);

        // From the right edge: DELETE, SAVE, ">", "<" and the menu button, 2 px inside slots
        // of 56, 56, 32, 32 and 34 with gaps of 4, 8, 2 and 8 px.
        const int right = 12 + (c.width - 24);
        EXPECT_EQ (header->deletePresetButton.getBounds(), juce::Rectangle<int> (right - 54, 6, 52, 28));
        EXPECT_EQ (header->savePresetButton.getBounds(), juce::Rectangle<int> (right - 114, 6, 52, 28));
        EXPECT_EQ (header->nextPresetButton.getBounds(), juce::Rectangle<int> (right - 154, 6, 28, 28));
        EXPECT_EQ (header->previousPresetButton.getBounds(), juce::Rectangle<int> (right - 188, 6, 28, 28));
        EXPECT_EQ (header->mainMenuButton.getBounds(), juce::Rectangle<int> (right - 230, 6, 30, 28));
    }
    header->setBounds (0, 0, 1065, 40);
    EXPECT_EQ (header->mainMenuButton.getBounds(), juce::Rectangle<int> (823, 6, 30, 28));

    // The name shrinks to nothing first: its slot opens at 939 px.
    for (const auto& [width, nameWidth] : {std::pair (938, 0), std::pair (939, 1)})
    {
        header->setBounds (0, 0, width, 40);
        EXPECT_EQ (header->presetNameButton.getWidth(), nameWidth) << width;
    }

    // However narrow or low the bar, no child has a negative size or leaves the bar.
    for (int height : {40, 12, 0})
        for (int width = 0; width <= 1300; width += 7)
        {
            header->setBounds (0, 0, width, height);
            for (auto* child : header->getChildren())
            {
                const auto bounds = child->getBounds();
                ASSERT_GE (bounds.getWidth(), 0) << width << " x " << height << " " << child->getName();
                ASSERT_GE (bounds.getHeight(), 0) << width << " x " << height << " " << child->getName();
                if (!bounds.isEmpty())
                {
                    ASSERT_TRUE (header->getLocalBounds().contains (bounds)) << width << " " << child->getName();
                }
            }
        }
}

TEST_F (HeaderPanelTest, PageButtonsAskForTheirTargetOnlyWhenTheyTurnOn)
{
    struct Entry
    {
        const char* caption;
        HeaderPanel::NavigationTarget target;
        int pageIndex;
    };
    const Entry expected[] = {
        {"FORGE", HeaderPanel::Dedav, 5}, {"SYNTH", HeaderPanel::Synth, 0},   {"SAMPLE", HeaderPanel::Sample, -1},
        {"FILTER", HeaderPanel::Filter, -1}, {"MATRIX", HeaderPanel::Matrix, 1}, {"ARP", HeaderPanel::Arp, 2},
        {"FX", HeaderPanel::Fx, 3},          {"GLOBAL", HeaderPanel::Global, 4},
    };
    ASSERT_EQ (header->navigationEntries.size(), std::size (expected));
    const auto litCaptions = [this]
    {
        juce::StringArray lit;
        for (const auto& entry : header->navigationEntries)
            if (entry.button->getToggleState())
                lit.add (entry.button->getButtonText());
        return lit.joinIntoString (" ");
    };
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        const auto& entry = header->navigationEntries[i];
        EXPECT_EQ (entry.button->getButtonText(), expected[i].caption);
        EXPECT_EQ (entry.target, expected[i].target) << expected[i].caption;
        EXPECT_EQ (entry.pageIndex, expected[i].pageIndex) << expected[i].caption;
        EXPECT_FALSE (entry.button->getWantsKeyboardFocus());
    }
    EXPECT_EQ (litCaptions(), "SYNTH");
    for (const auto& [page, lit] : {std::pair (4, "GLOBAL"), std::pair (6, ""), std::pair (-1, ""), std::pair (0, "SYNTH")})
    {
        header->setActivePage (page);
        EXPECT_EQ (litCaptions(), lit) << page;
    }

    // Without a navigation slot an overlay button asks for nothing, though it lights.
    std::vector<int> pages;
    header->onPageSelected = [&pages] (int page) { pages.push_back (page); };
    header->sampleButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_TRUE (pages.empty());
    EXPECT_EQ (litCaptions(), "SAMPLE");
    header->matrixButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (pages, std::vector<int> ({1}));

    // The radio group first sends a click for the button it turns off; only the clicked one
    // asks. A click on the lit button asks again.
    std::vector<HeaderPanel::NavigationTarget> targets;
    header->onNavigate = [&targets] (HeaderPanel::NavigationTarget target) { targets.push_back (target); };
    struct Click
    {
        juce::Button* button;
        std::vector<HeaderPanel::NavigationTarget> asked;
    };
    for (const auto& click : {Click{&header->filterButton, {HeaderPanel::Filter}},
                              Click{&header->synthButton, {HeaderPanel::Synth}},
                              Click{&header->sampleButton, {HeaderPanel::Sample}}})
    {
        targets.clear();
        header->setActivePage (0);
        click.button->triggerClick();
        orlune::test::pumpPostedMessages();
        EXPECT_EQ (targets, click.asked) << click.button->getButtonText();
        EXPECT_TRUE (click.button->getToggleState());
    }
    EXPECT_EQ (pages, std::vector<int> ({1})) << "the navigation slot takes precedence";
}

TEST_F (HeaderPanelTest, BackgroundRightClicksTooltipsAndTheNameButton)
{
    const auto press = [this] (juce::ModifierKeys mods)
    { header->mouseDown (orlune::test::ui::mouseEventAt (*header, {300.0f, 20.0f}, mods)); };
    using Mods = juce::ModifierKeys;
    press (Mods (Mods::rightButtonModifier)); // no slot: nothing happens

    std::vector<int> pages;
    header->onPageSelected = [&pages] (int page) { pages.push_back (page); };
    press (Mods (Mods::rightButtonModifier));
    press (Mods (Mods::rightButtonModifier | Mods::ctrlModifier));
    press (Mods (Mods::leftButtonModifier | Mods::ctrlModifier));
    press (Mods (Mods::leftButtonModifier));
    EXPECT_EQ (pages, std::vector<int> ({1000, 1001}));

    const std::pair<juce::Button*, const char*> tooltips[] = {
        {&header->undoButton, "Undo"},           {&header->redoButton, "Redo"},
        {&header->mainMenuButton, "Main Menu"},  {&header->genomeButton, "Open Genome"},
        {&header->velmiraButton, "Open Velmira"}, {&header->presetNameButton, "Open Preset Browser"},
    };
    for (const auto& [button, tooltip] : tooltips)
        EXPECT_EQ (button->getTooltip(), tooltip);
    EXPECT_TRUE (header->helpButton.getButtonText().isEmpty());
    EXPECT_TRUE (header->mainMenuButton.getButtonText().isEmpty());
    EXPECT_TRUE (header->mainMenuButton.getWantsKeyboardFocus());
    EXPECT_TRUE (header->presetNameButton.getWantsKeyboardFocus());
    for (auto* button : {&header->previousPresetButton, &header->nextPresetButton, &header->savePresetButton,
                         &header->deletePresetButton})
        EXPECT_FALSE (button->getWantsKeyboardFocus()) << button->getButtonText();

    int browserToggles = 0;
    header->presetNameButton.triggerClick();
    orlune::test::pumpPostedMessages();
    header->onBrowserToggle = [&browserToggles] { ++browserToggles; };
    header->presetNameButton.triggerClick();
    orlune::test::pumpPostedMessages();
    EXPECT_EQ (browserToggles, 1);
}
