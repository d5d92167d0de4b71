#pragma once

#include <juce_core/juce_core.h>

// Signed travel inside a parameter range: the one way ORLUNE puts a signed amount (a
// relative lock, a modulation offset) on top of a base value. Used by the voices, the
// FX modules, the audio block, the modulation readouts and the Key Seal model.
namespace OrluneParameterTravel
{
// Moves baseValue inside range by signedTravel (clamped to -1..1): a positive travel
// covers that fraction of the distance from the base's normalised position to the top
// of the range, a negative travel that fraction of the distance to the bottom. The base
// is clamped into the range first; the result stays inside [start, end] and is not
// snapped to the range's interval. A NaN base counts as the start, a NaN travel as 0.
// Pure, allocation-free; any thread.
float applySignedNormalisedTravel (float baseValue, float signedTravel,
                                   const juce::NormalisableRange<float>& range) noexcept;
} // namespace OrluneParameterTravel
