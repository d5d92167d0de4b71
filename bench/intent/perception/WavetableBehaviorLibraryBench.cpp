#include "intent/perception/WavetableBehaviorFixtures.h"
#include "intent/perception/WavetableBehaviorLibrary.h"

#include <benchmark/benchmark.h>

// Reading and writing the behaviour document in the shipped size (42 models, about 150 KB):
// the prompt-to-patch panel loads it while it is built. Budget: under 20 ms each.

namespace
{
using ORLUNE::Perception::WavetableBehaviorLibrary;

void loadShippedShape (benchmark::State& state)
{
    const auto text = WavetableBehaviorLibrary::serializeModels (orlune::test::makeShippedShapeModels(), "1.0.0");
    for (auto _ : state)
    {
        WavetableBehaviorLibrary library;
        benchmark::DoNotOptimize (library.loadFromJson (text));
    }
    state.SetLabel (std::to_string (text.getNumBytesAsUTF8()) + " bytes");
}

void serializeShippedShape (benchmark::State& state)
{
    const auto models = orlune::test::makeShippedShapeModels();
    for (auto _ : state)
        benchmark::DoNotOptimize (WavetableBehaviorLibrary::serializeModels (models, "1.0.0"));
}
} // namespace

BENCHMARK (loadShippedShape)->Unit (benchmark::kMillisecond);
BENCHMARK (serializeShippedShape)->Unit (benchmark::kMillisecond);
