#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "processor/state/undo/UndoHistory.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/presets/BrowserFadeSupport.h"
#include "ui/presets/PresetBrowserOverlay.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using orlune::PresetSourceType;

// The app's processor at its start over a data folder and the build's factory library, with its
// browser as the editor builds it (on the User list) or showing the factory list.
struct AppBrowser
{
    explicit AppBrowser (const juce::File& dataRoot, bool startOnFactory = true)
    {
        browser.setBounds (0, 0, 1340, 832);
        manager.getIndex().useLibraryFolders (dataRoot, juce::File (ORLUNE_FACTORY_PRESETS_DIR));
        EXPECT_TRUE (orlune::test::runFullScan (manager.getIndex(), 60000));
        if (startOnFactory)
        {
            browser.sourceTree.onSourceSelected (PresetSourceType::Factory, "FactoryCore");
            EXPECT_TRUE (orlune::test::pumpMessagesUntil ([this] { return browser.presetList.results.size() > 50; }));
        }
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

    // Loads a factory preset as the header's menu does, whatever the browser shows.
    void loadFactoryPreset (const juce::String& name)
    {
        for (const auto& entry : manager.getIndex().getEntries())
            if (entry.name == name && entry.source == PresetSourceType::Factory)
            {
                juce::String error;
                ASSERT_TRUE (manager.tryLoadPreset (entry, manager.getCurrentSlot(), &error)) << error;
                return;
            }
        FAIL() << "no factory preset " << name;
    }

    void settle()
    {
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([this] { return !processor.isStateLoadInProgress(); }));
    }

    void undoOrRedo (bool undo)
    {
        settle();
        undo ? processor.soundState().undoHistory().undo() : processor.soundState().undoHistory().redo();
        settle();
    }

    juce::MemoryBlock session()
    {
        settle();
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    // The session brought back at a start, as the app restores its last state.
    void restore (const juce::MemoryBlock& state)
    {
        processor.setStateInformation (state.getData(), (int) state.getSize());
        settle();
    }

    // The selected row's name, or empty.
    juce::String selectedName() const
    {
        const auto& list = browser.presetList.listBox;
        if (list.getNumSelectedRows() != 1)
            return {};
        return browser.presetList.results.at ((size_t) list.getSelectedRow()).name;
    }

    MirewhelpAudioProcessor processor;
    PresetManager& manager = processor.getPresetManager();
    orlune::PresetBrowserOverlay browser{manager, "http://127.0.0.1:9/community"};
};
} // namespace

// Load two factory presets in the browser, close it, Undo (or Redo) and open it again: the row
// selected and the details shown are the preset that plays, so LOAD loads what is heard; back at
// the first-run sound that is the factory's INIT.
TEST (BrowserSelectionAfterUndo, TheBrowserOpensWithThePresetThatPlaysAfterUndoAndRedo)
{
    orlune::test::TempFolder data;
    AppBrowser app (data.get());
    auto& browser = app.browser;
    app.open();
    app.loadRow ("Acid Line");
    app.loadRow ("Bell Cascade");
    app.close();

    struct Step
    {
        const char* what;
        bool undo;
        const char* playing; // the name the header shows
        const char* selected;
    };
    const Step steps[] = {
        {"undo of the second load", true, "Acid Line", "Acid Line"},
        {"redo of it", false, "Bell Cascade", "Bell Cascade"},
        {"undo of it again", true, "Acid Line", "Acid Line"},
        {"back at the first-run sound", true, "Init", "INIT"},
        {"redo of the first load", false, "Acid Line", "Acid Line"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        app.undoOrRedo (step.undo);
        app.open();
        EXPECT_EQ (app.manager.getCurrentPresetName(), juce::String (step.playing));
        EXPECT_EQ (app.selectedName(), juce::String (step.selected));
        EXPECT_EQ (browser.detailsPane.preset.name, juce::String (step.selected));
        EXPECT_EQ (browser.currentQuery.source, PresetSourceType::Factory);
        app.close();
    }

    // LOAD in the details loads the preset that plays, not the one whose load was undone.
    app.open();
    ASSERT_EQ (app.selectedName(), "Acid Line");
    browser.detailsPane.buttonClicked (&browser.detailsPane.loadButton);
    EXPECT_EQ (app.manager.getCurrentPresetName(), juce::String ("Acid Line"));
    EXPECT_EQ (app.manager.getCurrentPreset().name, juce::String ("Acid Line"));
}

// Click the preset name in the app's own states: the browser opens on the list that holds the
// sound that plays, its row selected and its details shown, so its LOAD loads what is heard. A
// factory sound is found in the factory list: the INIT at a fresh start and after Initialize
// Preset, the sound a restart brought back by its name. With nothing found, the browser shows
// the factory library rather than the empty User list of a new user.
TEST (BrowserSelectionAfterUndo, TheBrowserOpensOnThePresetThatPlaysInTheAppsOwnStates)
{
    orlune::test::TempFolder data;
    // The session of an earlier run that played the factory's "Wobble Table", and one that saved
    // and played a sound of the user's own.
    juce::MemoryBlock wobbleSession, ownSession;
    {
        AppBrowser earlier (data.get());
        earlier.loadFactoryPreset ("Wobble Table");
        wobbleSession = earlier.session();
        earlier.loadFactoryPreset ("Velvet Pad");
        earlier.manager.savePreset ("My Velvet", nullptr);
        ASSERT_TRUE ((data / "Presets/My Velvet.orlpreset").existsAsFile());
        ownSession = earlier.session();
    }
    orlune::test::TempFolder emptyData;

    struct Case
    {
        const char* what;
        const juce::File& dataRoot;
        std::function<void (AppBrowser&)> before;
        PresetSourceType shownSource;
        juce::String selected; // empty: no row
    };
    const Case cases[] = {
        {"a fresh start", emptyData.get(), nullptr, PresetSourceType::Factory, "INIT"},
        {"after Initialize Preset",
         emptyData.get(),
         [] (AppBrowser& app)
         {
             app.loadFactoryPreset ("Acid Line");
             app.manager.loadInitPreset();
         },
         PresetSourceType::Factory, "INIT"},
        {"after Undo of the first load",
         emptyData.get(),
         [] (AppBrowser& app)
         {
             app.loadFactoryPreset ("Acid Line");
             app.undoOrRedo (true);
         },
         PresetSourceType::Factory, "INIT"},
        {"after Undo of a second load",
         emptyData.get(),
         [] (AppBrowser& app)
         {
             app.loadFactoryPreset ("Acid Line");
             app.loadFactoryPreset ("Bell Cascade");
             app.undoOrRedo (true);
         },
         PresetSourceType::Factory, "Acid Line"},
        {"a restart that restored a factory sound", data.get(), [&] (AppBrowser& app) { app.restore (wobbleSession); },
         PresetSourceType::Factory, "Wobble Table"},
        {"a restart that restored the user's own sound", data.get(), [&] (AppBrowser& app) { app.restore (ownSession); },
         PresetSourceType::User, "My Velvet"},
        {"a sound made and named here, nothing holds it", emptyData.get(),
         [] (AppBrowser& app) { app.manager.nameCurrentSound ("Made Here"); }, PresetSourceType::Factory, {}},
        {"a sound made and named here, the User list holds others", data.get(),
         [] (AppBrowser& app) { app.manager.nameCurrentSound ("Made Here"); }, PresetSourceType::User, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AppBrowser app (c.dataRoot, false);
        if (c.before)
            c.before (app);
        app.open();
        EXPECT_EQ (app.browser.currentQuery.source, c.shownSource);
        EXPECT_FALSE (app.browser.presetList.results.empty()) << "an empty list with a library beside it";
        EXPECT_EQ (app.selectedName(), c.selected);
        if (c.selected.isNotEmpty())
        {
            EXPECT_TRUE (app.browser.detailsPane.hasValidPreset());
            EXPECT_EQ (app.browser.detailsPane.preset.name, c.selected);
        }
        else
        {
            EXPECT_FALSE (app.browser.detailsPane.hasValidPreset());
        }
    }
}
