/*
 * Times the browser's list refresh and the similarity search over preset files written to disk for
 * the run. The fixture writes state and metadata files under a temporary root, opens a manager on
 * it and pumps messages until the index is filled; the benchmarks then call the browser or the
 * query engine directly. The installed-list benchmark starts from an empty user library and puts
 * its packages in the community cache folder.
 */
#include "online/CommunityPresetCache.h"
#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "support/MessagePump.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/support/SmallParameterTree.h"

#include <benchmark/benchmark.h>

namespace
{
// A library of `count` user presets with tags, scanned and queried by the browser.
struct QueryBenchLibrary
{
    explicit QueryBenchLibrary (int count)
    {
        const auto presets = root.getChildFile ("Presets");
        presets.createDirectory();
        const char* types[] = { "bass", "pad", "lead", "pluck", "fx" };
        for (int i = 0; i < count; ++i)
        {
            const auto file = presets.getChildFile ("Preset " + juce::String (i) + ".orlpreset");
            orlune::test::writeStateFile (file);
            orlune::PresetInfo info;
            info.stateFile = file;
            info.metaFile = orlune::PresetStorage::metaFileFor (file);
            info.name = "Preset " + juce::String (i);
            // Types repeat every five presets and characters every two, so each pairing comes back
            // every ten. Preset 7 is a bright lead, and 5,000 presets give 500 of each pairing.
            info.tags.type = { types[i % 5] };
            info.tags.character = { i % 2 == 0 ? "warm" : "bright" };
            orlune::PresetStorage::saveMeta (info);
        }
        // Built after the files are written, so that its scan finds them; this is why the member
        // is optional.
        manager.emplace (tree.parameters, root);
        // A count of 0 meets the condition at once, so an empty library does not wait for entries.
        orlune::test::pumpMessagesUntil ([this, count] { return manager->getIndex().getEntries().size() >= (size_t) count; },
                                         60000);
    }
    ~QueryBenchLibrary()
    {
        // The manager goes before its folder is deleted and while the tree it refers to is still
        // alive.
        manager.reset();
        root.deleteRecursively();
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("orlune-query-bench", {}, false);
    orlune::test::ui::SmallParameterTree tree;
    std::optional<PresetManager> manager;
};

// One keystroke's refresh of the User list over 5,000 indexed presets.
void BM_BrowserRefreshOverIndexedPresets (benchmark::State& state)
{
    QueryBenchLibrary library (5000);
    orlune::PresetBrowserOverlay browser (*library.manager, "http://127.0.0.1:9/community");
    // Ignoring case, 1,111 of the 5,000 names begin with this text: 1, 10 to 19, 100 to 199 and
    // 1000 to 1999.
    browser.currentQuery.text = "preset 1";
    for (auto _ : state)
    {
        browser.refreshQueryResults();
        benchmark::DoNotOptimize (browser.presetList.results.data());
    }
}
BENCHMARK (BM_BrowserRefreshOverIndexedPresets)->Unit (benchmark::kMillisecond);

// "More like this" over 5,000 indexed presets.
void BM_BrowserSimilarPresets (benchmark::State& state)
{
    QueryBenchLibrary library (5000);
    // Taken as a copy, so the search does not depend on a reference into the index.
    const auto reference = library.manager->getIndex().getEntries().front();
    for (auto _ : state)
        benchmark::DoNotOptimize (library.manager->getQueryEngine().similarTo (reference, 200));
}
BENCHMARK (BM_BrowserSimilarPresets)->Unit (benchmark::kMillisecond);

// One refresh of the Installed list, which reads 200 installed packages from the disk.
void BM_BrowserRefreshOverInstalledPackages (benchmark::State& state)
{
    QueryBenchLibrary library (0);
    // This folder comes from a static call and not from the library's temporary root, so the
    // fixture's destructor does not remove what is written here.
    const auto cache = orlune::online::CommunityPresetCache::getOrluneDataRoot().getChildFile ("Community Presets");
    for (int i = 0; i < 200; ++i)
    {
        const auto dir = cache.getChildFile ("bench-package-" + juce::String (i));
        const auto file = dir.getChildFile ("preset.orlpreset");
        dir.createDirectory();
        orlune::test::writeStateFile (file);
        orlune::PresetStorage::metaFileFor (file).replaceWithText ("{\"name\": \"Installed " + juce::String (i) + "\"}");
        dir.getChildFile ("manifest.json").replaceWithText ("{}");
        dir.getChildFile ("install_state.json").replaceWithText ("{\"source\": \"community\"}");
    }
    orlune::PresetBrowserOverlay browser (*library.manager, "http://127.0.0.1:9/community");
    browser.currentQuery.source = orlune::PresetSourceType::Installed;
    for (auto _ : state)
    {
        browser.refreshQueryResults();
        benchmark::DoNotOptimize (browser.presetList.results.data());
    }
    // The prefix and count must match the loop that made the packages, or some would stay in the
    // cache and be listed in later runs.
    for (int i = 0; i < 200; ++i)
        cache.getChildFile ("bench-package-" + juce::String (i)).deleteRecursively();
}
BENCHMARK (BM_BrowserRefreshOverInstalledPackages)->Unit (benchmark::kMillisecond);
} // namespace
