#pragma once

#include <cstdint>

namespace orlune::ui
{
// What the visualizer host reports about its runtime to the atlas it hosts; the atlas copies
// it into its metrics.
struct WavetableAtlasHostRecord
{
    bool hostOwnsAtlas = false;
    bool hostRuntimeActive = false;
    bool atlasRuntimeActive = false;
    bool hostSkipped = false;
    int32_t hiddenOrreryFrames = 0;
    int32_t hiddenMandalaFrames = 0;
    int32_t hostSkipCount = 0;
};
} // namespace orlune::ui
