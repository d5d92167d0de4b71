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

// The inverse, for writers of relative values: the signed travel that moves the normalised
// position `fromPosition` to `toPosition` (both clamped to 0..1), clamped to -1..1. 0 when
// the distance it is a fraction of is at most 0.000001; a NaN position counts as 0.
float signedTravelBetween (float fromPosition, float toPosition) noexcept;
} // namespace OrluneParameterTravel
