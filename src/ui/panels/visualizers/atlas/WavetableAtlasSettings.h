#pragma once

#include <cstdint>

namespace orlune::ui
{
// The atlas's frame and point budgets: Performance 24 frames of 128 points, HighDPI 48 of 192
// (guard mode replaces both by 16 of 96). Any value other than HighDPI counts as Performance.
enum class WavetableAtlasQuality : int32_t
{
    Performance = 0,
    HighDPI = 1
};

// Auto lets the atlas choose its camera; TrueIsometric forces the isometric one. Any value
// other than TrueIsometric counts as Auto.
enum class WavetableAtlasCameraOverride : int32_t
{
    Auto = 0,
    TrueIsometric = 1
};
} // namespace orlune::ui
