#include <benchmark/benchmark.h>

#include "dsp/generators/WavetableGenerator.h"
#include "processor/PluginProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdlib>

namespace
{
// Points HOME and the XDG data and config folders at an empty temporary folder for one
// scope, so the processor sees empty libraries and the real home is left alone.
class ScopedEmptyHome
{
public:
    ScopedEmptyHome()
    {
        for (const char* name : kVariables)
            saved.add (juce::SystemStats::getEnvironmentVariable (name, {}));
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedEmptyHome()
    {
        for (int k = 0; k < (int)std::size (kVariables); ++k)
            ::setenv (kVariables[k], saved[k].toRawUTF8(), 1);
        home.deleteRecursively();
    }

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    juce::StringArray saved;
    juce::File home{juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getNonexistentChildFile ("orlune-bank-bench", {}, false)};
};

// The 34 built-in tables with their mip levels, on 1 or more threads.
void BM_BuiltInWavetableBank (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (WavetableGenerator::buildBuiltInBank ((int)state.range (0)));
}
BENCHMARK (BM_BuiltInWavetableBank)->Arg (1)->Arg (8)->Unit (benchmark::kMillisecond)->UseRealTime();

// One processor built and destroyed, with empty library folders.
void BM_ProcessorConstruction (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const ScopedEmptyHome home;
    for (auto _ : state)
    {
        MirewhelpAudioProcessor processor;
        benchmark::DoNotOptimize (&processor);
    }
}
BENCHMARK (BM_ProcessorConstruction)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (5);
} // namespace
