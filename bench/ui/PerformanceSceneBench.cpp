#include "ui/performance/PerformanceScene.h"

#include <benchmark/benchmark.h>

namespace
{
// One rendered frame's CPU work on the performance page's scene: a busy telemetry frame
// applied (a Rerarera event every fourth frame), then one 33 ms step, on the 80 x 45 field
// (tier 1) and the 128 x 72 field (tier 3). The project's budget is 0.2 ms per frame.
void BM_PerformanceSceneFrame (benchmark::State& state)
{
    PerformanceScene scene;
    scene.setQualityTier ((int)state.range (0));
    PerformanceVisualTelemetryFrame frame;
    frame.rmsLevel = 0.6f;
    frame.peakLevel = 0.8f;
    frame.modWheel = 0.4f;
    frame.hasParallax = true;
    frame.parallaxUnipolar = {0.5f, 0.4f, 0.3f, 0.2f};
    frame.hasRerarera = true;
    frame.rerarera.modeFlags[0] = 1;
    frame.rerarera.level = 0.7f;
    for (auto* osc : {&frame.osc1, &frame.osc2})
        for (size_t k = 0; k < osc->size(); ++k)
            (*osc)[k] = 0.03f * (float)k;
    std::uint32_t step = 0;
    for (auto _ : state)
    {
        ++step;
        frame.rerarera.eventCounter = step / 4;
        frame.macros[(size_t)(step % 8)] = (float)(step % 100) / 100.0f;
        scene.applyTelemetryFrame (frame);
        scene.advance (0.033);
        benchmark::DoNotOptimize (scene.energyField.data());
    }
}
BENCHMARK (BM_PerformanceSceneFrame)->Arg (1)->Arg (3)->Unit (benchmark::kMicrosecond);
} // namespace
