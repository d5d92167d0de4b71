#pragma once

#include <array>

namespace ORLUNE::UI
{
// One grain-engine target of an oscillator, as the knobs and the sample editor's grain
// controls address it.
struct GrainUiTarget
{
    const char* suffix; // parameter-id suffix, after "OSC<n>_GRAIN_"
    const char* label;
    int index;
    float span; // how far a route of depth 1 moves the target value
};

// The nine grain targets of one oscillator. Grain selector s (1..18) addresses row
// (s - 1) mod 9: selectors 1..9 belong to oscillator 1, 10..18 to oscillator 2.
inline constexpr std::array<GrainUiTarget, 9> kGrainUiTargets{{
    {"POSITION", "Position", 0, 1.0f},
    {"SCAN_RATE", "Scan", 1, 4.0f},
    {"SIZE_MS", "Size", 2, 495.0f},
    {"DENSITY", "Density", 3, 119.75f},
    {"SPRAY", "Spray", 4, 1.0f},
    {"PITCH_SPREAD", "Pitch Spread", 5, 24.0f},
    {"COHERENCE", "Coherence", 6, 1.0f},
    {"STEREO_FIELD", "Stereo Field", 7, 1.0f},
    {"ANCHOR", "Anchor", 8, 1.0f},
}};
} // namespace ORLUNE::UI
