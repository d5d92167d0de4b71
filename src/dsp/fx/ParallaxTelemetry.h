#pragma once

namespace ORLUNE::Visualization
{
// What the Parallax field scope shows of one 512-sample window: the settings of its last
// sample, normalised, and the stereo picture of the window's output. Written by the audio
// thread into a ring slot before the slot is published, read by the panel's timer.
struct ParallaxTelemetry
{
    float width = 0.0f;       // (width - 0.5) / 1.5, 0..1
    float depth = 0.0f;       // 0..1
    float bloom = 0.0f;       // 0..1
    float centerLock = 0.0f;  // 0..1
    float correlation = 0.0f; // -1..1
    float midEnergy = 0.0f;   // share of the energy in mid, 0..1
    float sideEnergy = 0.0f;  // share of the energy in side, 0..1
    float anchor = 0.0f;      // (anchor Hz - 60) / 240, 0..1
    float precedence = 0.0f;  // precedence ms / 25, 0..1
    float skew = 0.0f;        // -1..1
    float air = 0.0f;         // 0..1
    float mix = 0.0f;         // 0..1
};
} // namespace ORLUNE::Visualization
