#pragma once

#include "presets/PresetFixtures.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// A library of 5,000 user presets with sidecars in a temporary folder, shared by the preset
// and the seed-search benchmarks. Each preset is a whole sound as the processor saves it
// (2,139 parameters and the rest of the state, about 117 KB), with a few values varied.
namespace orlune::bench
{
inline constexpr int presetCount = 5000;
// A scan reads about 600 MB of preset files: minutes on a loaded machine.
inline constexpr int scanWaitMs = 30 * 60 * 1000;

// Made once, on first use, and removed at exit. The JUCE message loop lives on the benchmark thread.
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

    // Runs one full scan and waits for its results on the message loop: false when they did not
    // arrive within scanWaitMs or miss presets.
    bool scan()
    {
        return orlune::test::runFullScan (index, scanWaitMs) && index.getEntries().size() >= (size_t) presetCount;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("orlune-preset-bench", {}, false) };
    orlune::PresetIndex index;
};

inline BenchLibrary& library()
{
    static BenchLibrary instance;
    return instance;
}

// The library with its entries, scanned on first use; null, with the benchmark ended with an
// error, when the scan does not finish (a benchmark over an empty index would measure nothing).
inline BenchLibrary* scannedLibrary (benchmark::State& state)
{
    auto& lib = library();
    if (lib.index.getEntries().size() >= (size_t) presetCount || lib.scan())
        return &lib;
    state.SkipWithError ("the preset library scan did not finish");
    return nullptr;
}
} // namespace orlune::bench
