#include "presets/PresetIndex.h"
#include "presets/PresetQueryEngine.h"
#include "presets/PresetStorage.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
constexpr int presetCount = 5000;

// A library of 5,000 user presets with sidecars in a temporary folder, made once and
// removed at exit. Each preset is a whole sound as the processor saves it (2,139 parameters
// and the rest of the state, about 117 KB), with a few values varied. The JUCE message loop
// lives on the benchmark thread.
struct BenchLibrary
{
    BenchLibrary()
    {
        const juce::StringArray types { "Pad", "Bass", "Lead", "Keys", "Pluck" };
        const juce::StringArray genres { "Ambient", "Techno", "Cinematic", "House" };
        const auto userDir = root.getChildFile ("Presets");
        userDir.createDirectory();

        MirewhelpAudioProcessor processor;
        const auto sound = processor.createCanonicalFullSoundState();
        for (int i = 0; i < presetCount; ++i)
        {
            auto state = sound.createCopy();
            for (int p = 0; p < 8; ++p)
                state.getChild ((i * 37 + p * 101) % state.getNumChildren())
                    .setProperty ("value", (i * 31 + p) % 100 / 100.0, nullptr);
            state.setProperty ("uiPresetName", types[i % 5] + " " + juce::String (i), nullptr);

            const auto file = userDir.getChildFile (types[i % 5] + " " + juce::String (i) + ".orlpreset");
            state.createXml()->writeTo (file);

            orlune::PresetInfo entry = orlune::PresetStorage::makeMinimalMeta (file);
            entry.name = types[i % 5] + " " + juce::String (i);
            entry.author = "Bench";
            entry.tags.type = { types[i % 5] };
            entry.tags.genre = { genres[i % 4] };
            entry.tags.character = { i % 2 == 0 ? "Dark" : "Warm" };
            entry.analysis.brightness = static_cast<float> (i % 17) / 17.0f;
            entry.rating = i % 6;
            entry.usageCount = i % 50;
            orlune::PresetStorage::saveMeta (entry);
        }

        index.useLibraryFolders (root);
    }

    ~BenchLibrary() { root.deleteRecursively(); }

    // Runs one full scan and waits for its results on the message loop.
    void scan()
    {
        struct Done : juce::ChangeListener
        {
            void changeListenerCallback (juce::ChangeBroadcaster*) override { done = true; }
            bool done = false;
        } listener;

        index.addChangeListener (&listener);
        index.startFullScan();
        orlune::test::pumpMessagesUntil ([&] { return listener.done; }, 120000);
        index.removeChangeListener (&listener);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("orlune-preset-bench", {}, false) };
    orlune::PresetIndex index;
};

BenchLibrary& library()
{
    static BenchLibrary instance;
    return instance;
}

void BM_PresetScan5000 (benchmark::State& state)
{
    auto& lib = library();
    for (auto _ : state)
    {
        lib.scan();
        benchmark::DoNotOptimize (lib.index.getEntries().data());
    }
    state.counters["presets"] = static_cast<double> (lib.index.getEntries().size());
    state.SetItemsProcessed (state.iterations() * presetCount);
}
BENCHMARK (BM_PresetScan5000)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);

void BM_PresetQuery5000 (benchmark::State& state)
{
    auto& lib = library();
    if (lib.index.getEntries().empty())
        lib.scan();

    const orlune::PresetQueryEngine engine (lib.index.getEntries());
    orlune::QuerySpec spec;
    spec.text = state.range (0) == 0 ? "" : "pad";
    if (state.range (0) == 2)
        spec.tags.genre = { "ambient", "techno" };
    spec.sort = orlune::QuerySort::Rating;

    size_t matches = 0;
    for (auto _ : state)
    {
        auto results = engine.query (spec);
        matches = results.size();
        benchmark::DoNotOptimize (results.data());
    }
    state.counters["matches"] = static_cast<double> (matches);
    state.SetItemsProcessed (state.iterations() * presetCount);
}
// 0: every user preset sorted by rating; 1: text "pad"; 2: text "pad" and two genre tags.
BENCHMARK (BM_PresetQuery5000)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void BM_PresetSimilarTo5000 (benchmark::State& state)
{
    auto& lib = library();
    if (lib.index.getEntries().empty())
        lib.scan();

    const orlune::PresetQueryEngine engine (lib.index.getEntries());
    const auto reference = lib.index.getEntries().front();
    for (auto _ : state)
    {
        auto results = engine.similarTo (reference, 200);
        benchmark::DoNotOptimize (results.data());
    }
}
BENCHMARK (BM_PresetSimilarTo5000)->Unit (benchmark::kMicrosecond);
} // namespace
