#pragma once

#include "processor/feeds/VisualizerTelemetry.h"

// What the oscillator pictures take in, made safe to draw: a wavetable file can carry NaN or
// infinities into the visualizer waveform and from there into the telemetry, and a picture
// must never turn those into path coordinates or integer conversions. Any thread.
namespace OrluneUI::VisualizerInputs
{
// The sample, or 0 when it is not finite.
float finiteSample (float sample) noexcept;

// The record with every non-finite field replaced by that field's initial value (cutoffHz
// 20000, every other float 0).
ORLUNE::Visualization::VisualizerTelemetry
finiteTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& record) noexcept;

// Resamples n input samples to `points` outputs by linear interpolation: output i reads the
// input at i · (n - 1) / (points - 1), between the truncated index and the next one (at most
// n - 1). Non-finite samples count as 0. n >= 1, points >= 2.
void resampleLinear (const float* input, int n, float* output, int points) noexcept;
} // namespace OrluneUI::VisualizerInputs
