#include "processor/PluginProcessor.h"
#include "ui/performance/GenomeSemanticModelBridge.h"

#include <OrluneAddressingMapData.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
using Bridge = orlune::performance::GenomeSemanticModelBridge;

MirewhelpAudioProcessor& genomeBenchProcessor()
{
    static MirewhelpAudioProcessor processor;
    return processor;
}

// A built model of the full layout with eight rack modules on lanes 0..7 (the types with
// the most lane parameters), one of them routed.
std::unique_ptr<Bridge> fullModel()
{
    auto& processor = genomeBenchProcessor();
    processor.getValueTreeState().getParameter ("MOD1_DST")->setValueNotifyingHost (0.5f);
    auto model = std::make_unique<Bridge> (processor.getValueTreeState());
    static const std::vector<Bridge::RackModule> rack = {
        {"OrluneEQ", "OrluneEQ_0", 0}, {"Dynamics", "Dynamics_1", 1}, {"Delay", "Delay_2", 2},   {"Reverb", "Reverb_3", 3},
        {"Prism", "Prism_4", 4},       {"Rerarera", "Rerarera_5", 5}, {"Parallax", "Parallax_6", 6}, {"OrluneEQ", "OrluneEQ_7", 7}};
    model->rackModuleCount = [] { return (int)rack.size(); };
    model->rackModuleAt = [] (int i) { return rack[(size_t)i]; };
    model->enabled = true;
    model->capture();
    return model;
}

// The strand of the current sound, as every tick and pointer move computes it. The budget
// is 1 ms.
void BM_GenomeComputeEngagedTopology (benchmark::State& state)
{
    auto model = fullModel();
    for (auto _ : state)
        benchmark::DoNotOptimize (model->computeEngagedTopology().signature.size());
    state.counters["rungs"] = (double)model->snapshot.strandOrder.size();
}
BENCHMARK (BM_GenomeComputeEngagedTopology)->Unit (benchmark::kMicrosecond);

// The live values of the 48 visible rungs, republished every tick. The budget is 0.3 ms.
void BM_GenomePublishVisibleValues (benchmark::State& state)
{
    auto model = fullModel();
    for (auto _ : state)
    {
        model->publishVisibleValueSnapshot();
        benchmark::DoNotOptimize (model->valueSnapshot.cells.size());
    }
}
BENCHMARK (BM_GenomePublishVisibleValues)->Unit (benchmark::kMicrosecond);

// One read of the full catalog from a replacement file (the embedded one is read once per
// process). The budget is 50 ms.
void BM_GenomeCatalogParse (benchmark::State& state)
{
    int size = 0;
    const auto* data = OrluneAddressingMapData::getNamedResource ("ADDRESSING_MAP_json", size);
    const auto file = juce::File::createTempFile ("json");
    file.replaceWithData (data, (size_t)size);
    ::setenv ("ORLUNE_ADDRESSING_MAP_JSON", file.getFullPathName().toRawUTF8(), 1);
    Bridge model (genomeBenchProcessor().getValueTreeState());
    for (auto _ : state)
        benchmark::DoNotOptimize (model.loadAddressingMap());
    ::unsetenv ("ORLUNE_ADDRESSING_MAP_JSON");
    file.deleteFile();
}
BENCHMARK (BM_GenomeCatalogParse)->Unit (benchmark::kMillisecond);
} // namespace
