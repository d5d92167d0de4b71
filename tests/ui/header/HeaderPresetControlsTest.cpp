#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/BareXServer.h"
#include "ui/support/ChangeCounter.h"
#include "ui/support/MenuDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
using orlune::test::pumpMessagesFor;
using orlune::test::pumpMessagesUntil;

// A header over a preset manager whose library is a fresh folder, on one processor for the
// suite.
class HeaderPresetControlsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        orlune::test::ui::ignoreXErrorsOnABareServer(); // the dialogs are windows of their own
        processor->getValueTreeState().state.removeProperty ("uiPresetName", nullptr);
        manager = std::make_unique<PresetManager> (processor->getValueTreeState(), root.get());
        header = std::make_unique<HeaderPanel> (*manager);
        header->setBounds (0, 0, 1235, 40);
    }

    void TearDown() override
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
            modal->exitModalState (0);
        pumpMessagesFor (20);
        header.reset();
        manager.reset();
    }

    // A user, factory or pack preset (a whole sound with a sidecar) below the library.
    juce::File writePreset (const juce::String& relativePath)
    {
        const auto file =
            orlune::test::writeStateFile (root / relativePath, processor->createCanonicalFullSoundState());
        orlune::test::writeSidecar (file, "{\"name\": \"" + file.getFileNameWithoutExtension() + "\"}");
        return file;
    }

    void load (const juce::File& file, orlune::PresetSourceType source)
    {
        auto entry = orlune::PresetStorage::loadMeta (file);
        entry.source = source;
        ASSERT_TRUE (manager->tryLoadPreset (entry, orlune::ABSlot::A, nullptr)) << file.getFullPathName();
    }

    juce::File userFile (const juce::String& name) const
    {
        return (root / "Presets").getChildFile (name + ".orlpreset");
    }

    bool indexLists (const juce::String& name) const
    {
        for (const auto& entry : manager->getIndex().getEntries())
            if (entry.name == name)
                return true;
        return false;
    }

    // Clicks the button and waits for the dialog it opens.
    static juce::AlertWindow* openDialog (juce::Button& button)
    {
        button.triggerClick();
        pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; });
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    // The dialog's buttons: text and whether Return or Escape presses it.
    static std::vector<std::string> buttonsOf (juce::AlertWindow& dialog)
    {
        std::vector<std::string> buttons;
        for (auto* child : dialog.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                buttons.push_back (
                    (button->getButtonText() +
                     (button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)) ? " (Return)" : "") +
                     (button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)) ? " (Escape)" : ""))
                        .toStdString());
        return buttons;
    }

    // Presses a key on the dialog and waits until it has gone.
    static void press (juce::AlertWindow& dialog, int keyCode)
    {
        static_cast<juce::Component&> (dialog).keyPressed (juce::KeyPress (keyCode));
        ASSERT_TRUE (pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    orlune::test::TempFolder root;
    orlune::test::ui::ChangeCounter scans;
    std::unique_ptr<PresetManager> manager;
    std::unique_ptr<HeaderPanel> header;
};

orlune::PresetInfo entryNamed (const juce::String& name, std::vector<juce::String> types = {})
{
    orlune::PresetInfo entry;
    entry.name = name;
    entry.tags.type = std::move (types);
    return entry;
}

// The lines of a category submenu, found by its text in `menu`.
std::vector<std::string> submenuLines (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text && it.getItem().subMenu != nullptr)
            return orlune::test::ui::describe (*it.getItem().subMenu);
    return {"(no submenu " + text.toStdString() + ")"};
}

// Runs the action of the item with this text, searching submenus too.
void runItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text && it.getItem().action)
            return it.getItem().action();
    ADD_FAILURE() << "no item " << text;
}
} // namespace

TEST_F (HeaderPresetControlsTest, SaveDialogSavesTheTypedNameOnReturnAndNothingOnEscape)
{
    auto* dialog = openDialog (header->savePresetButton);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Preset");
    EXPECT_EQ (dialog->getDescription(), "Save Preset. Enter name:");
    EXPECT_EQ (dialog->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    EXPECT_EQ (buttonsOf (*dialog), (std::vector<std::string>{"Save (Return)", "Cancel (Escape)"}));
    auto* field = dialog->getTextEditor ("presetName");
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), manager->getCurrentPresetName());
    field->setText ("Cancelled Pad");
    press (*dialog, juce::KeyPress::escapeKey);
    pumpMessagesFor (50);
    EXPECT_FALSE (userFile ("Cancelled Pad").exists());

    // The manager trims the name; the name button shows the saved preset.
    dialog = openDialog (header->savePresetButton);
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("presetName")->setText ("  Warm Pad  ");
    press (*dialog, juce::KeyPress::returnKey);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return userFile ("Warm Pad").existsAsFile(); }));
    EXPECT_TRUE (orlune::PresetStorage::metaFileFor (userFile ("Warm Pad")).existsAsFile());
    EXPECT_EQ (header->presetNameButton.getButtonText(), "Warm Pad");

    // A name of spaces reaches the manager, which refuses it; nothing changes.
    dialog = openDialog (header->savePresetButton);
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("presetName")->setText ("   ");
    press (*dialog, juce::KeyPress::returnKey);
    pumpMessagesFor (50);
    EXPECT_EQ ((root / "Presets").getNumberOfChildFiles (juce::File::findFiles, "*.orlpreset"), 1);
    EXPECT_EQ (header->presetNameButton.getButtonText(), "Warm Pad");
}

TEST_F (HeaderPresetControlsTest, DeleteDialogRemovesTheCurrentUserPresetAndShowsInit)
{
    const auto pad = writePreset ("Presets/Warm Pad.orlpreset");
    load (pad, orlune::PresetSourceType::User);
    header->updatePresetSelector();
    ASSERT_TRUE (orlune::test::runFullScan (manager->getIndex()));
    ASSERT_TRUE (indexLists ("Warm Pad"));

    auto* dialog = openDialog (header->deletePresetButton);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Delete");
    EXPECT_EQ (dialog->getDescription(), "Delete. Delete 'Warm Pad'?");
    EXPECT_EQ (dialog->getAlertType(), juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (buttonsOf (*dialog), (std::vector<std::string>{"Delete (Return)", "Cancel (Escape)"}));
    press (*dialog, juce::KeyPress::escapeKey);
    pumpMessagesFor (50);
    EXPECT_TRUE (pad.existsAsFile());

    dialog = openDialog (header->deletePresetButton);
    ASSERT_NE (dialog, nullptr);
    press (*dialog, juce::KeyPress::returnKey);
    EXPECT_FALSE (pad.exists());
    EXPECT_FALSE (orlune::PresetStorage::metaFileFor (pad).exists());
    EXPECT_EQ (header->presetNameButton.getButtonText(), "Init");
    EXPECT_EQ (processor->getValueTreeState().state["uiPresetName"].toString(), "Init");
    EXPECT_EQ (manager->getCurrentPreset().stateFile, juce::File());
    EXPECT_EQ (manager->getCurrentPreset().source, orlune::PresetSourceType::User);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return !indexLists ("Warm Pad"); })) << "the user presets are rescanned";

    // "Init" has no file: nothing is deleted and nothing rescanned. The rescan above has
    // delivered its change message before the count starts.
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    manager->getIndex().addChangeListener (&scans);
    dialog = openDialog (header->deletePresetButton);
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getDescription(), "Delete. Delete 'Init'?");
    press (*dialog, juce::KeyPress::returnKey);
    pumpMessagesFor (300);
    EXPECT_EQ (scans.messages, 0);
    EXPECT_EQ (header->presetNameButton.getButtonText(), "Init");
    manager->getIndex().removeChangeListener (&scans);
}

TEST_F (HeaderPresetControlsTest, DialogAndMenuResultsDoNothingOnceTheHeaderIsGone)
{
    const auto pad = writePreset ("Presets/Pad.orlpreset");
    load (pad, orlune::PresetSourceType::User);
    const auto other = writePreset ("Presets/Other.orlpreset");

    auto* dialog = openDialog (header->deletePresetButton);
    ASSERT_NE (dialog, nullptr);
    header.reset();
    press (*dialog, juce::KeyPress::returnKey);
    EXPECT_TRUE (pad.existsAsFile());

    header = std::make_unique<HeaderPanel> (*manager);
    dialog = openDialog (header->savePresetButton);
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("presetName")->setText ("Ghost");
    header.reset();
    press (*dialog, juce::KeyPress::returnKey);
    pumpMessagesFor (50);
    EXPECT_FALSE (userFile ("Ghost").exists());

    header = std::make_unique<HeaderPanel> (*manager);
    juce::PopupMenu menu;
    auto entry = orlune::PresetStorage::loadMeta (other);
    header->buildCategoryMenu (menu, {entry});
    header.reset();
    runItem (menu, "Other");
    EXPECT_EQ (manager->getCurrentPresetName(), "Pad");
}

// Only files inside the user folder are deleted, whatever the name or the current entry
// points at; the current entry is compared by file, case and all.
TEST_F (HeaderPresetControlsTest, DeleteTouchesOnlyUserPresetFiles)
{
    struct Case
    {
        const char* name;
        const char* loaded; // preset loaded before, relative to the library; nullptr for none
        orlune::PresetSourceType source;
        const char* target; // the file that the name could reach
        bool deleted;
        const char* shownAfter;
    };
    using Source = orlune::PresetSourceType;
    const Case cases[] = {
        {"../FactoryPresets/X", nullptr, Source::User, "FactoryPresets/X.orlpreset", false, nullptr},
        {"/opt/X", nullptr, Source::User, nullptr, false, nullptr},
        {"X", "FactoryPresets/X.orlpreset", Source::Factory, "FactoryPresets/X.orlpreset", false, "X"},
        {"Y", "Packs/P/Y.orlpreset", Source::Pack, "Packs/P/Y.orlpreset", false, "Y"},
        {"Link", nullptr, Source::User, "FactoryPresets/X.orlpreset", false, nullptr},
        {"~X", nullptr, Source::User, "Presets/~X.orlpreset", true, nullptr},
        {"pad", "Presets/Pad.orlpreset", Source::User, "Presets/pad.orlpreset", true, "Pad"},
        {"Pad", "Presets/Pad.orlpreset", Source::User, "Presets/Pad.orlpreset", true, "Init"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (const char* path : {"FactoryPresets/X.orlpreset", "Packs/P/Y.orlpreset", "Presets/~X.orlpreset",
                                 "Presets/Pad.orlpreset", "Presets/pad.orlpreset"})
            writePreset (path);
        const auto link = root / "Presets/Link.orlpreset";
        link.deleteFile();
        ASSERT_TRUE ((root / "FactoryPresets/X.orlpreset").createSymbolicLink (link, true));
        processor->getValueTreeState().state.removeProperty ("uiPresetName", nullptr);
        manager->resetCurrentPresetEntry();
        if (c.loaded != nullptr)
            load (root / c.loaded, c.source);
        const auto before = manager->getCurrentPreset().stateFile;

        header->deletePresetNamed (c.name);
        if (c.target != nullptr)
        {
            const auto target = root / c.target;
            EXPECT_EQ (!target.existsAsFile(), c.deleted);
            EXPECT_EQ (!orlune::PresetStorage::metaFileFor (target).existsAsFile(), c.deleted);
        }
        EXPECT_TRUE (link.existsAsFile() || juce::String (c.name) == "Link") << "a link into the folder stays";
        if (c.shownAfter != nullptr)
        {
            EXPECT_EQ (header->presetNameButton.getButtonText(), c.shownAfter);
        }
        if (juce::String (c.shownAfter) != "Init")
        {
            EXPECT_EQ (manager->getCurrentPreset().stateFile, before) << "the current entry stays";
        }
        EXPECT_TRUE ((root / "Presets").isDirectory());
    }
    EXPECT_TRUE ((root / "FactoryPresets/X.orlpreset").existsAsFile());
}

TEST_F (HeaderPresetControlsTest, CategoryMenusGroupByTypeTagAndSortByNameCaseSensitively)
{
    juce::PopupMenu empty;
    header->buildCategoryMenu (empty, {});
    EXPECT_EQ (empty.getNumItems(), 0);

    std::vector<orlune::PresetInfo> presets;
    for (int i = 31; i >= 0; --i)
        presets.push_back (entryNamed ("Pad " + juce::String (i).paddedLeft ('0', 2), {"Pad"}));
    for (int i = 30; i >= 0; --i)
        presets.push_back (entryNamed ("Key " + juce::String (i).paddedLeft ('0', 2), {"Keys"}));
    for (const char* name : {"cherry", "apple", "Banana"})
        presets.push_back (entryNamed (name, {"Fruit"}));
    presets.push_back (entryNamed ("Growl", {"Bass", "Lead"}));
    presets.push_back (entryNamed ("Plain"));
    presets.push_back (entryNamed ("Soft", {"ambient"}));

    juce::PopupMenu menu;
    header->buildCategoryMenu (menu, presets);
    EXPECT_EQ (orlune::test::ui::describe (menu),
               (std::vector<std::string>{"0 Bass", "0 Fruit", "0 Keys", "0 Pad", "0 Uncategorized", "0 ambient"}));
    EXPECT_EQ (submenuLines (menu, "Fruit"), (std::vector<std::string>{"-1 Banana", "-1 apple", "-1 cherry"}));
    EXPECT_EQ (submenuLines (menu, "Bass"), (std::vector<std::string>{"-1 Growl"}));
    EXPECT_EQ (submenuLines (menu, "Uncategorized"), (std::vector<std::string>{"-1 Plain"}));

    const auto pads = submenuLines (menu, "Pad");
    ASSERT_EQ (pads.size(), 33u);
    EXPECT_EQ (pads.front(), "-1 Pad 00");
    EXPECT_EQ (pads[30], "-1 Pad 30");
    EXPECT_EQ (pads[31], "---");
    EXPECT_EQ (pads[32], "-1 ... (More in Browser)");
    const auto keys = submenuLines (menu, "Keys");
    ASSERT_EQ (keys.size(), 31u);
    EXPECT_EQ (keys.back(), "-1 Key 30");

    // "More" opens the browser; a preset item loads its preset into the current slot.
    int browser = 0;
    header->onBrowserToggle = [&browser] { ++browser; };
    const auto pad = writePreset ("Presets/Night Pad.orlpreset");
    juce::PopupMenu loadable;
    header->buildCategoryMenu (loadable, {orlune::PresetStorage::loadMeta (pad), entryNamed ("Missing", {"Keys"})});
    runItem (menu, "... (More in Browser)");
    runItem (loadable, "Night Pad");
    runItem (loadable, "Missing");
    EXPECT_EQ (browser, 1);
    EXPECT_EQ (manager->getCurrentPreset().stateFile, pad);
    EXPECT_EQ (header->presetNameButton.getButtonText(), "Night Pad") << "a preset that fails to load changes nothing";
}

TEST_F (HeaderPresetControlsTest, PreviousAndNextStepThroughTheListAndShowTheName)
{
    for (const char* name : {"A Pad", "B Pad", "C Pad"})
        writePreset (juce::String ("Presets/") + name + ".orlpreset");
    ASSERT_TRUE (orlune::test::runFullScan (manager->getIndex()));
    load (userFile ("A Pad"), orlune::PresetSourceType::User);

    struct Step
    {
        juce::Button* button;
        const char* shown;
    };
    for (const auto& step : {Step{&header->nextPresetButton, "B Pad"}, Step{&header->previousPresetButton, "A Pad"},
                             Step{&header->previousPresetButton, "C Pad"}})
    {
        step.button->triggerClick();
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        EXPECT_EQ (header->presetNameButton.getButtonText(), step.shown);
    }
}
