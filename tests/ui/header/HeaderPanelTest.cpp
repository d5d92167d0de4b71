#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/foundation/ThemeManager.h"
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
    orlune::test::pumpMessagesFor (20);

    connectSlots();
    header->undoButton.triggerClick();
    orlune::test::pumpMessagesFor (20);
    EXPECT_EQ (undos, 1);
    EXPECT_EQ (redos, 0);
    header->redoButton.triggerClick();
    orlune::test::pumpMessagesFor (20);
    EXPECT_EQ (undos, 1);
    EXPECT_EQ (redos, 1);
    // The owner disables a button whose stack is empty; a disabled button sends nothing.
    header->undoButton.setEnabled (false);
    header->undoButton.triggerClick();
    orlune::test::pumpMessagesFor (20);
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

    const auto& theme = header->themeDescriptor.theme;
    const auto writeArea = header->keysealWriteButton.getBounds();
    const auto undoArea = header->undoButton.getBounds();

    auto image = orlune::test::ui::paintToImage (*header);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, writeArea.reduced (3), theme.panel), 10)
        << "WRITE caption";
    const int undoInk = orlune::test::ui::countPixelsDifferingFrom (image, undoArea.reduced (3), theme.panel);
    EXPECT_GT (undoInk, 10) << "undo glyph";

    header->setKeysealWriteState (true, false, false);
    header->undoButton.setEnabled (false);
    image = orlune::test::ui::paintToImage (*header);
    EXPECT_TRUE (orlune::test::ui::pixelMatches (image, writeArea.getX() + 3, writeArea.getY() + 4, theme.accent, 4))
        << "armed WRITE is lit";
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, writeArea.reduced (3), theme.accent), 10)
        << "the caption shows on the lit WRITE";
    EXPECT_LT (orlune::test::ui::countPixelsDifferingFrom (image, undoArea.reduced (3), theme.panel, 60), undoInk)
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
    orlune::test::pumpMessagesFor (20);
    EXPECT_TRUE (header->helpModeActive);
    EXPECT_EQ (header->helpButton.getTooltip(), "Exit Help Mode");
    header->helpButton.triggerClick();
    orlune::test::pumpMessagesFor (20);
    EXPECT_FALSE (header->helpModeActive);
    EXPECT_EQ (header->helpButton.getTooltip(), "Help Mode");
    EXPECT_EQ (reported, (std::vector<bool>{true, false}));

    // The owner's state shows without a notification.
    header->setHelpModeState (true);
    EXPECT_TRUE (header->helpButton.getToggleState());
    EXPECT_EQ (header->helpButton.getTooltip(), "Exit Help Mode");
    EXPECT_EQ (reported.size(), 2u);

    // Lit in help mode, a plain outline otherwise.
    const auto area = header->helpButton.getBounds();
    const auto accent = header->themeDescriptor.theme.accent;
    auto plate = [&]
    { return orlune::test::ui::paintToImage (*header).getPixelAt (area.getX() + 3, area.getCentreY()); };
    EXPECT_LT (orlune::test::ui::colourDistance (plate(), accent), 70) << "help mode lights the button";
    header->setHelpModeState (false);
    EXPECT_GT (orlune::test::ui::colourDistance (plate(), accent), 100);
}

TEST_F (HeaderPanelTest, GenomeAndVelmiraAskTheirSlotsAndShowTheOwnersState)
{
    // Left of WRITE: two 32 px slots with 3 px gaps.
    EXPECT_EQ (header->genomeButton.getBounds(), juce::Rectangle<int> (664, 6, 30, 28));
    EXPECT_EQ (header->velmiraButton.getBounds(), juce::Rectangle<int> (699, 6, 30, 28));
    EXPECT_EQ (header->genomeButton.getTooltip(), "Open Genome");
    EXPECT_EQ (header->velmiraButton.getTooltip(), "Open Velmira");

    // The owner's state lights the buttons.
    header->setHeroSystemActiveState (true, false);
    EXPECT_TRUE (header->genomeActive);
    EXPECT_FALSE (header->velmiraActive);
    const auto& theme = header->themeDescriptor.theme;
    const auto image = orlune::test::ui::paintToImage (*header);
    for (auto* button : {&header->genomeButton, &header->velmiraButton})
        EXPECT_EQ (orlune::test::ui::pixelMatches (image, button->getX() + 3, button->getY() + 4, theme.accent, 4),
                   button == &header->genomeButton)
            << button->getTooltip();
    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*header, 2.0f), "header-hero-buttons.png");

    // A click only asks the owner; the lit state stays as the owner set it.
    int genome = 0, velmira = 0;
    header->onOpenGenome = [&genome] { ++genome; };
    header->onOpenVelmira = [&velmira] { ++velmira; };
    header->genomeButton.triggerClick();
    orlune::test::pumpMessagesFor (20);
    header->velmiraButton.triggerClick();
    orlune::test::pumpMessagesFor (20);
    EXPECT_EQ (genome, 1);
    EXPECT_EQ (velmira, 1);
    EXPECT_TRUE (header->genomeActive);
    EXPECT_FALSE (header->velmiraActive);
}
