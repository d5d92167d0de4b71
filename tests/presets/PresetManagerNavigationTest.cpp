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

    juce::String current() { return manager.getCurrentPreset().name; }
};

// A fresh start of the app over an empty data folder, the build's factory library found and
// scanned.
std::unique_ptr<MirewhelpAudioProcessor> startTheApp (const juce::File& dataRoot)
{
    auto processor = std::make_unique<MirewhelpAudioProcessor>();
    processor->getPresetManager().getIndex().useLibraryFolders (dataRoot, juce::File (ORLUNE_FACTORY_PRESETS_DIR));
    EXPECT_TRUE (orlune::test::runFullScan (processor->getPresetManager().getIndex(), 60000));
    return processor;
}

// The factory presets in the order the arrows walk them.
std::vector<juce::String> factoryNames (MirewhelpAudioProcessor& processor)
{
    QuerySpec query;
    query.source = PresetSourceType::Factory;
    return orlune::test::namesOf (processor.getPresetManager().buildNavigationResults (query, {}));
}

void loadFactoryPreset (MirewhelpAudioProcessor& processor, const juce::String& name)
{
    auto& manager = processor.getPresetManager();
    for (const auto& entry : manager.getIndex().getEntries())
        if (entry.name == name && entry.source == PresetSourceType::Factory)
        {
            ASSERT_TRUE (manager.tryLoadPreset (entry, ABSlot::A, nullptr));
            return;
        }
    FAIL() << "no factory preset " << name;
}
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

    // Every other entry broken: nothing loads, the current preset stays, and the last error
    // and the refusal name each preset passed over with its reason.
    rig.entry ("charlie").stateFile.deleteFile();
    juce::StringArray refusals;
    rig.manager.onStepRefused = [&refusals] (const juce::String& message) { refusals.add (message); };
    rig.manager.loadNextPreset();
    EXPECT_EQ (rig.current(), "Alpha");
    const juce::String said ("None of the other presets of the list could be loaded.\n"
                             "'Bravo': The selected preset file could not be loaded. Preset XML could not be parsed.\n"
                             "'charlie': The selected preset file is missing or invalid.");
    EXPECT_EQ (rig.manager.getLastError(), said);
    EXPECT_EQ (refusals, juce::StringArray (said));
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
// arrows walk the factory presets on from the factory preset that plays: the INIT at a fresh
// start and after Initialize Preset, the sound the session restored by its name.
TEST (PresetManagerNavigation, WithNothingToStepThroughTheArrowsWalkTheFactoryLibrary)
{
    orlune::test::TempFolder data;
    const auto start = [&data] { return startTheApp (data.get()); };
    const auto factory = factoryNames (*start());
    ASSERT_GE (factory.size(), 50u);
    const auto init = (size_t) (std::find (factory.begin(), factory.end(), "INIT") - factory.begin());
    ASSERT_LT (init, factory.size());
    const auto& afterInit = factory[(init + 1) % factory.size()];
    const auto& beforeInit = factory[(init + factory.size() - 1) % factory.size()];

    struct Case
    {
        const char* what;
        std::function<void (MirewhelpAudioProcessor&)> before;
        int direction;
        juce::String expected;
    };
    const auto underEmptyUserList = [&] (MirewhelpAudioProcessor& p)
    {
        loadFactoryPreset (p, factory[4]);
        QuerySpec user;
        user.source = PresetSourceType::User;
        p.getPresetManager().setNavigationContext (user, {});
    };
    const Case cases[] = {
        {"a fresh start, >", nullptr, 1, afterInit},
        {"a fresh start, <", nullptr, -1, beforeInit},
        {"after Initialize Preset, >", [] (auto& p) { p.getPresetManager().loadInitPreset(); }, 1, afterInit},
        {"after Initialize Preset, <", [] (auto& p) { p.getPresetManager().loadInitPreset(); }, -1, beforeInit},
        {"a factory preset plays and the browser shows the empty User list, >", underEmptyUserList, 1, factory[5]},
        {"a factory preset plays and the browser shows the empty User list, <", underEmptyUserList, -1, factory[3]},
        {"the session restored a factory sound",
         [&] (auto& p)
         {
             auto played = start();
             loadFactoryPreset (*played, factory[7]);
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

// What the arrows step on from is the preset that plays: after an undo of a load the preset
// the undone load replaced, after a redo the one it loaded again, after an undo back to the
// first-run sound, a host restore or a sound made and named here none of the presets loaded
// before (the arrows then go on from the factory preset of the sound's name, the INIT for the
// first-run sound, or start the factory list afresh); an undo of an edit keeps the preset whose
// sound it edits.
TEST (PresetManagerNavigation, AfterUndoRedoAndRestoreTheArrowsStepOnFromThePresetThatPlays)
{
    orlune::test::TempFolder data;
    std::vector<juce::String> factory;
    {
        const auto probe = startTheApp (data.get());
        factory = factoryNames (*probe);
    }
    ASSERT_GE (factory.size(), 20u);
    const auto init = (size_t) (std::find (factory.begin(), factory.end(), "INIT") - factory.begin());
    ASSERT_LT (init, factory.size());

    const auto restoreSessionOf = [&] (const juce::String& name)
    {
        return [&data, name] (MirewhelpAudioProcessor& p)
        {
            auto played = startTheApp (data.get());
            loadFactoryPreset (*played, name);
            juce::MemoryBlock session;
            played->getStateInformation (session);
            p.setStateInformation (session.getData(), (int)session.getSize());
        };
    };
    struct Case
    {
        const char* what;
        std::vector<juce::String> loads;
        bool editAfterFirstLoad;
        std::vector<bool> steps; // true undo, false redo
        std::function<void (MirewhelpAudioProcessor&)> then;
        int direction;
        juce::String playing;
        bool playingHasFile;
        juce::String expected;
    };
    const Case cases[] = {
        {"undo of a load, >", {factory[3], factory[10]}, false, {true}, {}, 1, factory[3], true, factory[4]},
        {"undo of a load, <", {factory[3], factory[10]}, false, {true}, {}, -1, factory[3], true, factory[2]},
        {"undo of a load over an edited sound", {factory[3], factory[10]}, true, {true}, {}, 1, factory[3], true, factory[4]},
        {"undo and redo of a load", {factory[3], factory[10]}, false, {true, false}, {}, 1, factory[10], true, factory[11]},
        {"undo of two loads", {factory[3], factory[10], factory[15]}, false, {true, true}, {}, 1, factory[3], true, factory[4]},
        {"undo of the first load, >", {factory[3]}, false, {true}, {}, 1, "Init", false, factory[init + 1]},
        {"undo of the first load, <", {factory[3]}, false, {true}, {}, -1, "Init", false, factory[init - 1]},
        {"undo of an edit", {factory[3]}, true, {true}, {}, 1, factory[3], true, factory[4]},
        {"a host restore over a loaded preset", {factory[3]}, false, {}, restoreSessionOf (factory[7]), 1, factory[7], false, factory[8]},
        {"a sound made and named over a loaded preset", {factory[3]}, false, {},
         [] (auto& p) { p.getPresetManager().nameCurrentSound ("Made Pad"); }, 1, "Made Pad", false, factory.front()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto processor = startTheApp (data.get());
        auto& manager = processor->getPresetManager();
        auto& history = processor->soundState().undoHistory();
        const auto settle = [&] { return orlune::test::pumpMessagesUntil ([&] { return !processor->isStateLoadInProgress(); }); };

        for (size_t i = 0; i < c.loads.size(); ++i)
        {
            loadFactoryPreset (*processor, c.loads[i]);
            ASSERT_TRUE (settle());
            if (i == 0 && c.editAfterFirstLoad)
            {
                auto* cutoff = processor->getValueTreeState().getParameter ("FILTER1_CUTOFF");
                processor->beginNonParameterUndoTransaction ("Cutoff");
                cutoff->setValueNotifyingHost (cutoff->getValue() > 0.5f ? 0.2f : 0.8f);
                processor->endNonParameterUndoTransaction();
            }
        }
        for (const bool undo : c.steps)
        {
            undo ? history.undo() : history.redo();
            ASSERT_TRUE (settle());
        }
        if (c.then)
            c.then (*processor);

        const auto& current = manager.getCurrentPreset();
        EXPECT_EQ (current.name, c.playing);
        EXPECT_EQ (current.stateFile != juce::File(), c.playingHasFile);
        EXPECT_EQ (manager.getCurrentPresetName(), c.playing) << "the header names the same sound";

        c.direction > 0 ? manager.loadNextPreset() : manager.loadPreviousPreset();
        EXPECT_EQ (manager.getCurrentPreset().name, c.expected);
        EXPECT_EQ (manager.getCurrentPresetName(), c.expected);
    }
}
