#include "online/CommunityPresetCache.h"
#include "presets/PresetManagerRig.h"
#include "processor/state/undo/UndoHistory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace
{
using orlune::ABSlot;
using orlune::PresetInfo;
using orlune::PresetSourceType;
using orlune::QuerySpec;
using orlune::test::PresetManagerRig;

// A library of factory presets (named to show the order ignores case) and one pack.
struct NavigationRig : PresetManagerRig
{
    NavigationRig()
    {
        for (const auto* name : {"charlie", "Alpha", "Bravo"})
            writePreset (juce::String ("FactoryPresets/") + name + ".orlpreset", soundWith ({}), PresetSourceType::Factory);
        for (const auto* name : {"Pack One", "Pack Two"})
            writePreset (juce::String ("Packs/Dusk/") + name + ".orlpreset", soundWith ({}), PresetSourceType::Pack);
        writePreset ("Packs/Dawn/Other Pack.orlpreset", soundWith ({}), PresetSourceType::Pack);
        manager.getIndex().useLibraryFolders (root.get());
        EXPECT_TRUE (rescan (6));
    }

    const PresetInfo& entry (const juce::String& name)
    {
        for (const auto& e : manager.getIndex().getEntries())
            if (e.name == name)
                return e;
        throw std::runtime_error ("no preset " + name.toStdString());
    }

    void load (const juce::String& name) { ASSERT_TRUE (manager.tryLoadPreset (entry (name), ABSlot::A, nullptr)); }

    juce::String current() const { return manager.getCurrentPreset().name; }
};
} // namespace

TEST (PresetManagerNavigation, StepsThroughTheCurrentSourceByNameAndWrapsAround)
{
    NavigationRig rig;
    rig.load ("Bravo");

    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "charlie");
    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "Alpha") << "after the last comes the first";
    rig.manager.loadPreviousPreset();
    EXPECT_EQ (rig.current(), "charlie") << "before the first comes the last";
}

TEST (PresetManagerNavigation, PassesOverPresetsThatFailToLoad)
{
    NavigationRig rig;
    rig.load ("Alpha");
    rig.entry ("Bravo").stateFile.replaceWithText ("<PARAMS_V2 <<");

    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "charlie");
    rig.manager.loadPreviousPreset();
    EXPECT_EQ (rig.current(), "Alpha");

    // Every other entry broken: nothing loads, the current preset stays and the last error
    // tells why the last attempted load failed.
    rig.entry ("charlie").stateFile.deleteFile();
    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "Alpha");
    EXPECT_EQ (rig.manager.getLastError(), "The selected preset file could not be loaded.");
}

// A sidecar with an empty name sorts first; the preset is still a candidate and loads under
// its file's name, and the step after it finds it in the list by its file.
TEST (PresetManagerNavigation, APresetWhoseSidecarHasNoNameIsStillVisited)
{
    NavigationRig rig;
    rig.writePreset ("FactoryPresets/Delta.orlpreset", rig.soundWith ({}), PresetSourceType::Factory, "");
    ASSERT_TRUE (rig.rescan (7));
    rig.load ("charlie");

    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "Delta");
    EXPECT_EQ (rig.manager.getCurrentPreset().stateFile, rig.root / "FactoryPresets/Delta.orlpreset");
    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "Alpha");
}

// Where file names tell case apart, "Pad" and "pad" are two presets: stepping visits each
// of them once, finding the current one by its exact file.
TEST (PresetManagerNavigation, FilesWhoseNamesDifferOnlyInCaseAreBothVisited)
{
    if (!juce::File::areFileNamesCaseSensitive())
        GTEST_SKIP() << "this file system does not tell case apart";

    NavigationRig rig;
    rig.writePreset ("FactoryPresets/Pad.orlpreset", rig.soundWith ({}), PresetSourceType::Factory);
    rig.writePreset ("FactoryPresets/pad.orlpreset", rig.soundWith ({}), PresetSourceType::Factory);
    ASSERT_TRUE (rig.rescan (8));
    rig.load ("Alpha");

    std::set<juce::String> visited;
    for (int i = 0; i < 4; ++i)
    {
        rig.manager.loadNextPreset();
        visited.insert (rig.manager.getCurrentPreset().stateFile.getFileName());
    }
    EXPECT_EQ (visited, (std::set<juce::String>{"Bravo.orlpreset", "charlie.orlpreset", "Pad.orlpreset",
                                                "pad.orlpreset"}));
    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "Alpha");
}

TEST (PresetManagerNavigation, FromOutsideTheListNextTakesTheFirstAndPreviousTheLast)
{
    NavigationRig rig;
    QuerySpec factory;
    factory.source = PresetSourceType::Factory;
    rig.manager.setNavigationContext (factory, {});
    rig.manager.loadInitPreset();
    ASSERT_EQ (rig.current(), "Init");

    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "Alpha");

    rig.manager.loadInitPreset();
    rig.manager.loadPreviousPreset();
    EXPECT_EQ (rig.current(), "charlie");
}

TEST (PresetManagerNavigation, TheContextPickOfPackKeepsStepsInsideItAndInTheCurrentSlot)
{
    NavigationRig rig;
    ASSERT_TRUE (rig.manager.tryLoadPreset (rig.entry ("Pack One"), ABSlot::B, nullptr));
    QuerySpec query;
    query.source = PresetSourceType::Pack;
    rig.manager.setNavigationContext (query, "Dusk");

    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "Pack Two");
    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "Pack One") << "Dawn's preset is not in the list";
    EXPECT_EQ (rig.manager.getCurrentSlot(), ABSlot::B);
    EXPECT_EQ (rig.manager.getABState().getSlot (ABSlot::B).name, "Pack One");
    EXPECT_FALSE (rig.manager.getABState().getSlot (ABSlot::A).hasState);

    // Without the context the pack of the current preset is walked too.
    rig.manager.clearNavigationContext();
    rig.manager.loadPreviousPreset();
    EXPECT_EQ (rig.current(), "Pack Two");
}

TEST (PresetManagerNavigation, AListHoldingOnlyTheCurrentPresetLoadsNothing)
{
    NavigationRig rig;
    rig.load ("Other Pack");
    const auto undoSteps = rig.processor.soundState().undoHistory().getUndoStack().size();

    rig.manager.loadNextPreset();
    rig.manager.loadPreviousPreset();
    EXPECT_EQ (rig.current(), "Other Pack");
    EXPECT_EQ (rig.processor.soundState().undoHistory().getUndoStack().size(), undoSteps);
    EXPECT_TRUE (rig.manager.getLastError().isEmpty());
}

TEST (PresetManagerNavigation, InstalledPackagesNeedEveryFilterTagAndSkippedOnesAreReported)
{
    PresetManagerRig rig;
    // The processor's own manager reads the packages through the online layer, as this one does.
    ASSERT_TRUE (rig.processor.getPresetManager().scanInstalledPackages);
    rig.manager.scanInstalledPackages = &orlune::online::CommunityPresetCache::scanInstalledPresetInfosIn;
    const auto package = [&] (const char* key, const char* title, const char* tags)
    {
        const auto folder = rig.root / ("Community Presets/" + juce::String (key));
        orlune::test::writeStateFile (folder.getChildFile ("preset.orlpreset"), rig.soundWith ({}));
        orlune::test::writeSidecar (folder.getChildFile ("preset.orlpreset"),
                                    juce::String ("{\"name\": \"") + title + "\"}");
        folder.getChildFile ("manifest.json").replaceWithText (juce::String ("{\"tags\": ") + tags + "}");
        folder.getChildFile ("install_state.json")
            .replaceWithText (juce::String ("{\"source\": \"community\", \"title\": \"") + title + "\"}");
        return folder;
    };
    package ("both", "Zeta Both", R"(["Warm", "PAD", "slow"])");
    package ("also-both", "Beta Both", R"(["warm", "pad"])");
    package ("one", "Only Warm", R"(["warm"])");
    const auto broken = package ("broken", "Broken", "[]");
    broken.getChildFile ("manifest.json").deleteFile();

    QuerySpec query;
    query.source = PresetSourceType::Installed;
    query.tags.character = {" warm "};
    query.tags.type = {"Pad"};

    testing::internal::CaptureStderr();
    const auto results = rig.manager.buildNavigationResults (query, {});
    const auto errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ (orlune::test::namesOf (results), (std::vector<juce::String>{"Beta Both", "Zeta Both"}));
    EXPECT_EQ (errors, "Installed Community navigation skipped: broken: missing manifest.json\n");
    broken.deleteRecursively();

    query.sort = orlune::QuerySort::NameDescending;
    query.text = "  ZETA ";
    EXPECT_EQ (orlune::test::namesOf (rig.manager.buildNavigationResults (query, {})),
               (std::vector<juce::String>{"Zeta Both"}));

    // Steps walk the installed list too.
    query.text = {};
    rig.manager.setNavigationContext (query, {});
    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.manager.getCurrentPreset().name, "Zeta Both");
    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.manager.getCurrentPreset().name, "Beta Both");
}

TEST (PresetManagerNavigation, CurrentNameFallsBackToTheCurrentPresetThenInit)
{
    PresetManagerRig rig;
    auto& live = rig.processor.getValueTreeState().state;
    EXPECT_EQ (rig.manager.getCurrentPresetName(), "Init");

    const auto preset = rig.writePreset ("Presets/Named.orlpreset", rig.soundWith ({}));
    ASSERT_TRUE (rig.manager.tryLoadPreset (preset, ABSlot::A, nullptr));
    live.setProperty ("uiPresetName", "", nullptr);
    EXPECT_EQ (rig.manager.getCurrentPresetName(), "Named");
    live.setProperty ("uiPresetName", "Renamed", nullptr);
    EXPECT_EQ (rig.manager.getCurrentPresetName(), "Renamed");
}

// The app's processor over the build's factory library and an empty User folder: with no list
// to step through (a fresh start, the init patch, a browser list that shows nothing) the
// arrows walk the factory presets, from the first or the last, or on from the factory preset
// that plays, also when that is a sound the session restored by its name.
TEST (PresetManagerNavigation, WithNothingToStepThroughTheArrowsWalkTheFactoryLibrary)
{
    orlune::test::TempFolder data;
    // A fresh start of the app, its library found.
    const auto start = [&data]
    {
        auto processor = std::make_unique<MirewhelpAudioProcessor>();
        processor->getPresetManager().getIndex().useLibraryFolders (data.get(), juce::File (ORLUNE_FACTORY_PRESETS_DIR));
        EXPECT_TRUE (orlune::test::runFullScan (processor->getPresetManager().getIndex(), 60000));
        return processor;
    };

    std::vector<juce::String> factory;
    {
        auto probe = start();
        QuerySpec query;
        query.source = PresetSourceType::Factory;
        factory = orlune::test::namesOf (probe->getPresetManager().buildNavigationResults (query, {}));
        ASSERT_GE (factory.size(), 50u);
    }
    const auto& first = factory.front();
    const auto& last = factory.back();

    struct Case
    {
        const char* what;
        std::function<void (MirewhelpAudioProcessor&)> before;
        int direction;
        juce::String expected;
    };
    const auto loadFactory = [] (MirewhelpAudioProcessor& processor, const juce::String& name)
    {
        auto& manager = processor.getPresetManager();
        for (const auto& entry : manager.getIndex().getEntries())
        {
            if (entry.name == name && entry.source == PresetSourceType::Factory)
            {
                ASSERT_TRUE (manager.tryLoadPreset (entry, ABSlot::A, nullptr));
            }
        }
    };
    const auto underEmptyUserList = [&] (MirewhelpAudioProcessor& p)
    {
        loadFactory (p, factory[4]);
        QuerySpec user;
        user.source = PresetSourceType::User;
        p.getPresetManager().setNavigationContext (user, {});
    };
    const Case cases[] = {
        {"a fresh start, >", nullptr, 1, first},
        {"a fresh start, <", nullptr, -1, last},
        {"after Initialize Preset, >", [] (auto& p) { p.getPresetManager().loadInitPreset(); }, 1, first},
        {"after Initialize Preset, <", [] (auto& p) { p.getPresetManager().loadInitPreset(); }, -1, last},
        {"a factory preset plays and the browser shows the empty User list, >", underEmptyUserList, 1, factory[5]},
        {"a factory preset plays and the browser shows the empty User list, <", underEmptyUserList, -1, factory[3]},
        {"the session restored a factory sound",
         [&] (auto& p)
         {
             auto played = start();
             loadFactory (*played, factory[7]);
             juce::MemoryBlock session;
             played->getStateInformation (session);
             p.setStateInformation (session.getData(), (int)session.getSize());
             ASSERT_EQ (p.getPresetManager().getCurrentPresetName(), factory[7]);
             ASSERT_TRUE (p.getPresetManager().getCurrentPreset().stateFile == juce::File());
         },
         1, factory[8]},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto processor = start();
        if (c.before)
            c.before (*processor);
        auto& manager = processor->getPresetManager();
        c.direction > 0 ? manager.loadNextPreset() : manager.loadPreviousPreset();
        EXPECT_EQ (manager.getCurrentPreset().name, c.expected);
        EXPECT_EQ (manager.getCurrentPreset().source, PresetSourceType::Factory);
        EXPECT_EQ (manager.getCurrentPresetName(), c.expected);

        // From there on the arrows walk on through the factory presets.
        const auto at = std::find (factory.begin(), factory.end(), c.expected) - factory.begin();
        manager.loadNextPreset();
        EXPECT_EQ (manager.getCurrentPreset().name, factory[(size_t)(at + 1) % factory.size()]);
    }
}

// The name is the sound's: an undo back to a sound that carries none (the first-run sound)
// names it "Init", not the preset whose load it undid, and a redo names the preset again.
TEST (PresetManagerNavigation, TheNameAfterUndoAndRedoIsTheSoundsThatPlays)
{
    PresetManagerRig rig;
    auto& history = rig.processor.soundState().undoHistory();
    ASSERT_FALSE (rig.processor.getValueTreeState().state.hasProperty ("uiPresetName"));
    const auto preset = rig.writePreset ("Presets/Named.orlpreset", rig.soundWith ({{"FILTER1_CUTOFF", 700.0f}}));
    ASSERT_TRUE (rig.manager.tryLoadPreset (preset, ABSlot::A, nullptr));
    ASSERT_EQ (rig.manager.getCurrentPresetName(), "Named");

    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !rig.processor.isStateLoadInProgress(); }));
    history.undo();
    EXPECT_EQ (rig.manager.getCurrentPresetName(), "Init");
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !rig.processor.isStateLoadInProgress(); }));
    history.redo();
    EXPECT_EQ (rig.manager.getCurrentPresetName(), "Named");
}
