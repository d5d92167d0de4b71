#include "ui/foundation/theme/ThemeMaterialBuilder.h"

#include <benchmark/benchmark.h>

namespace
{
// One material build per iteration for a registry row: the cost every panel pays when it
// rebuilds the record in its paint or theme-change handler. Row 1 is palette-derived, row 5
// a hand-tuned dark set, row 9 the light set.
void BM_BuildMaterialsForDescriptor (benchmark::State& state)
{
    const auto& descriptor = registry().at ((size_t)state.range (0) - 1);
    for (auto _ : state)
    {
        auto materials = buildMaterialsForDescriptor (descriptor);
        benchmark::DoNotOptimize (materials);
    }
    state.SetLabel (descriptor.key.toStdString());
}
BENCHMARK (BM_BuildMaterialsForDescriptor)->DenseRange (1, 9)->Unit (benchmark::kMicrosecond);
} // namespace
