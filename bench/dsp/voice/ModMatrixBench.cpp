#include "dsp/voice/ModMatrix.h"

#include <benchmark/benchmark.h>

namespace
{
// One evaluation of a full matrix: 32 routes of every kind (ordinary, lane-bound, grain,
// route depth), as a voice runs it once per control chunk.
void BM_ModMatrixApply (benchmark::State& state)
{
    ModMatrix matrix;
    matrix.osc1GrainActive = true;
    for (int i = 0; i < ModMatrix::kRouteCount; ++i)
    {
        ModRoute& r = matrix.routes[(size_t)i];
        r.source = 1 + i % 25;
        r.depth = 0.1f + 0.02f * (float)i;
        switch (i % 4)
        {
        case 0:
            r.destination = 1 + (i * 7) % 40;
            break;
        case 1:
            r.destination = 134 + i;
            r.lane = i % 8;
            break;
        case 2:
            r.grainDestination = 1 + i % 9;
            break;
        default:
            r.destination = ModRoute::kRouteDepthFirst + (i + 1) % 32;
            break;
        }
    }

    ModSources sources;
    for (size_t i = 0; i < 8; ++i)
    {
        sources.lfo[i] = 0.1f * (float)i;
        sources.macro[i] = 0.05f * (float)i;
    }
    sources.velocity = 0.8f;

    for (auto _ : state)
    {
        benchmark::DoNotOptimize (sources);
        ModTargets targets = matrix.apply (sources);
        benchmark::DoNotOptimize (targets);
    }
}
BENCHMARK (BM_ModMatrixApply);
} // namespace
