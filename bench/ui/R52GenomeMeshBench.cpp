#include "ui/performance/R52GenomeMesh.h"

#include <benchmark/benchmark.h>

namespace
{
// One helix mesh build and its validation for a quality tier (first argument) and detail
// level (second, scale 1.0 / 1.6 / 2.4 / 3.0 / 3.6), with ten semantic rungs. Built on the
// GL thread only when tier, seed, window size or a confirmed detail level change; the
// project's budget for the top tier is 100 ms.
void BM_R52GenomeBuildMesh (benchmark::State& state)
{
    namespace r52 = orlune::performance::r52_detail;
    constexpr float scales[] = {1.0f, 1.6f, 2.4f, 3.0f, 3.6f};
    const auto settings = r52::settingsFor ((int)state.range (0), 1337, scales[state.range (1)], 10);
    size_t vertices = 0;
    for (auto _ : state)
    {
        auto mesh = r52::buildMesh (settings);
        const auto result = r52::validateTopology (mesh, settings);
        benchmark::DoNotOptimize (result.pass);
        vertices = mesh.backboneVertices.size() + mesh.rungVertices.size();
    }
    state.counters["vertices"] = (double)vertices;
}
BENCHMARK (BM_R52GenomeBuildMesh)
    ->ArgsProduct ({{0, 1, 2, 3}, {0, 1, 2, 3, 4}})
    ->Unit (benchmark::kMillisecond);
} // namespace
