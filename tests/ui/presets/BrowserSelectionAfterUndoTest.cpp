#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/presets/BrowserFadeSupport.h"
#include "ui/presets/PresetBrowserOverlay.h"

#include <gtest/gtest.h>

namespace
{
using orlune::PresetSourceType;

// The app's processor at its start over an empty data folder and the build's factory library,
// with its browser showing the factory list.
struct AppBrowser
{
    AppBrowser()
    {
        browser.setBounds (0, 0, 1340, 832);
        manager.getIndex().useLibraryFolders (data.get(), juce::File (ORLUNE_FACTORY_PRESETS_DIR));
        EXPECT_TRUE (orlune::test::runFullScan (manager.getIndex(), 60000));
        browser.sourceTree.onSourceSelected (PresetSourceType::Factory, "FactoryCore");
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([this] { return browser.presetList.results.size() > 50; }));
    }

    void open()
    {
        browser.show();
        finishBrowserFade (browser);
    }

    void close()
    {
        browser.hide();
        finishBrowserFade (browser);
    }

    // Loads a listed preset as a double click on its row does.
    void loadRow (const juce::String& name)
    {
        for (const auto& row : browser.presetList.results)
            if (row.name == name)
            {
                browser.presetList.onPresetActivated (row);
                ASSERT_EQ (manager.getCurrentPresetName(), name);
                return;
            }
        FAIL() << "no row " << name;
    }

    void undoOrRedo (bool undo)
    {
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([this] { return !processor.isStateLoadInProgress(); }));
        undo ? processor.soundState().undoHistory().undo() : processor.soundState().undoHistory().redo();
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([this] { return !processor.isStateLoadInProgress(); }));
    }

    orlune::test::TempFolder data;
    MirewhelpAudioProcessor processor;
    PresetManager& manager = processor.getPresetManager();
    orlune::PresetBrowserOverlay browser{manager, "http://127.0.0.1:9/community"};
};
} // namespace

// Load two factory presets in the browser, close it, Undo (or Redo) and open it again: the row
// selected and the details shown are the preset that plays, so LOAD loads what is heard; back at
// the first-run sound no row is selected and the details are empty.
TEST (BrowserSelectionAfterUndo, TheBrowserOpensWithThePresetThatPlaysAfterUndoAndRedo)
{
    AppBrowser app;
    auto& browser = app.browser;
    auto& list = browser.presetList.listBox;
    app.open();
    app.loadRow ("Acid Line");
    app.loadRow ("Bell Cascade");
    app.close();

    struct Step
    {
        const char* what;
        bool undo;
        const char* selected; // nullptr: no row
    };
    const Step steps[] = {
        {"undo of the second load", true, "Acid Line"},
        {"redo of it", false, "Bell Cascade"},
        {"undo of it again", true, "Acid Line"},
        {"back at the first-run sound", true, nullptr},
        {"redo of the first load", false, "Acid Line"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        app.undoOrRedo (step.undo);
        app.open();
        if (step.selected == nullptr)
        {
            EXPECT_EQ (app.manager.getCurrentPresetName(), "Init");
            EXPECT_EQ (list.getNumSelectedRows(), 0);
            EXPECT_FALSE (browser.detailsPane.hasValidPreset());
        }
        else
        {
            const juce::String selected (step.selected);
            EXPECT_EQ (app.manager.getCurrentPresetName(), selected);
            ASSERT_EQ (list.getNumSelectedRows(), 1);
            EXPECT_EQ (browser.presetList.results.at ((size_t) list.getSelectedRow()).name, selected);
            EXPECT_EQ (browser.detailsPane.preset.name, selected);
        }
        app.close();
    }

    // LOAD in the details loads the preset that plays, not the one whose load was undone.
    app.open();
    browser.detailsPane.buttonClicked (&browser.detailsPane.loadButton);
    EXPECT_EQ (app.manager.getCurrentPresetName(), juce::String ("Acid Line"));
    EXPECT_EQ (app.manager.getCurrentPreset().name, juce::String ("Acid Line"));
}
