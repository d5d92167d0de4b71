#pragma once

#include <array>

namespace orlune::layout
{
// The fourteen grain parameters of an oscillator, in creation order: enable, position,
// scan rate, size, density, spray, pitch spread, coherence, stereo field, anchor, seed,
// direction, window, freeze.
using GrainParameterIds = std::array<const char*, 14>;

inline constexpr std::array<GrainParameterIds, 2> kGrainParameterIds{{
    {"OSC1_GRAINFIELD_ENABLE", "OSC1_GRAIN_POSITION", "OSC1_GRAIN_SCAN_RATE", "OSC1_GRAIN_SIZE_MS",
     "OSC1_GRAIN_DENSITY", "OSC1_GRAIN_SPRAY", "OSC1_GRAIN_PITCH_SPREAD", "OSC1_GRAIN_COHERENCE",
     "OSC1_GRAIN_STEREO_FIELD", "OSC1_GRAIN_ANCHOR", "OSC1_GRAIN_SEED", "OSC1_GRAIN_DIRECTION", "OSC1_GRAIN_WINDOW",
     "OSC1_GRAIN_FREEZE"},
    {"OSC2_GRAINFIELD_ENABLE", "OSC2_GRAIN_POSITION", "OSC2_GRAIN_SCAN_RATE", "OSC2_GRAIN_SIZE_MS",
     "OSC2_GRAIN_DENSITY", "OSC2_GRAIN_SPRAY", "OSC2_GRAIN_PITCH_SPREAD", "OSC2_GRAIN_COHERENCE",
     "OSC2_GRAIN_STEREO_FIELD", "OSC2_GRAIN_ANCHOR", "OSC2_GRAIN_SEED", "OSC2_GRAIN_DIRECTION", "OSC2_GRAIN_WINDOW",
     "OSC2_GRAIN_FREEZE"},
}};
} // namespace orlune::layout
